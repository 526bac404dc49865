#pragma once

#include <halvane/ThumbnailSizeBaseImpl.h>

namespace VaskelUnified {

/// The library's own `ThumbnailSize`.
class ThumbnailSizeImpl : public ThumbnailSizeBaseImpl {
public:
    ThumbnailSizeImpl() : ThumbnailSizeBaseImpl(nullptr, true) {}
};

}  // namespace VaskelUnified
