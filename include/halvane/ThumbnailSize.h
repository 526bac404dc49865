#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <cstdint>

namespace VaskelUnified {

/// Told of each property of a `ThumbnailSize` that takes a new value, on the thread that set it. The
/// object holds its observers weakly; whoever adds one keeps it alive.
class HALVANE_INTERFACE ThumbnailSizeObserver : public virtual UnifiedBusinessObjectObserver {
public:
    std::string getInterfaceName() const override { return "ThumbnailSizeObserver"; }

    virtual void OnWidthChanged() = 0;
    virtual void OnHeightChanged() = 0;
};

/// A `PropertyNotifier` for each property of a `ThumbnailSize`, fired when it takes a new value. The set
/// owns its notifiers; a listener keeps the shared pointer for as long as it listens.
class HALVANE_INTERFACE ThumbnailSizeNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<PropertyNotifier> getWidthNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getHeightNotifier() = 0;
};

/// The size of a thumbnail in pixels, 0 by 0 at first. One thread at a time.
class HALVANE_INTERFACE ThumbnailSize : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "ThumbnailSize"; }

    virtual void addObserver(std::weak_ptr<ThumbnailSizeObserver> observer) = 0;
    virtual void removeObserver(std::weak_ptr<ThumbnailSizeObserver> observer) = 0;
    virtual std::shared_ptr<ThumbnailSizeNotifiers> getThumbnailSizeNotifiers() = 0;

    virtual std::uint32_t getWidth() const = 0;
    virtual void setWidth(std::uint32_t value) = 0;
    virtual std::uint32_t getHeight() const = 0;
    virtual void setHeight(std::uint32_t value) = 0;
};

}  // namespace VaskelUnified
