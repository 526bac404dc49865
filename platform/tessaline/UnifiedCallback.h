#pragma once

#include <halvane/Export.h>

#include <string>

namespace VaskelUnified {

/// The root of every interface through which the framework or the library calls back.
class HALVANE_INTERFACE UnifiedCallback {
public:
    virtual ~UnifiedCallback() = default;

    /// The unqualified name of the callback interface.
    virtual std::string getInterfaceName() const { return "UnifiedCallback"; }
};

}  // namespace VaskelUnified
