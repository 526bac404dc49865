#pragma once

#include <tessaline/SystemService.h>

#include "frame/ServiceLookup.h"

namespace VaskelUnified {

/// What the framework's system service says now; false when there is none.
inline bool isCloudMode() {
    const auto systemService = getService<SystemService>();
    return systemService && systemService->isCloudMode();
}

}  // namespace VaskelUnified
