#pragma once

#include <halvane/GeneratedBaseImpl.h>
#include <halvane/ThumbnailSize.h>

namespace VaskelUnified {

/// The notifier set of a `ThumbnailSize`.
class HALVANE_API ThumbnailSizeNotifiersImpl
    : public GeneratedNotifiersImpl<ThumbnailSizeNotifiersImpl, ThumbnailSizeNotifiers,
                                    ThumbnailSizeObserver> {
public:
    std::shared_ptr<PropertyNotifier> getWidthNotifier() override { return obtain(width); }
    std::shared_ptr<PropertyNotifier> getHeightNotifier() override { return obtain(height); }

    void OnWidthChanged() override { fireIfCreated(width); }
    void OnHeightChanged() override { fireIfCreated(height); }
    void OnInfoChanged() override;

private:
    LazyNotifier width;
    LazyNotifier height;
};

/// A complete `ThumbnailSize`. A setter tells the observers only when the value is a new one.
class HALVANE_API ThumbnailSizeBaseImpl
    : public GeneratedBaseImpl<ThumbnailSize, ThumbnailSizeObserver, ThumbnailSizeNotifiersImpl> {
public:
    /// The class's own name, which the framework's base keeps. Defined in the library, which therefore
    /// exports it.
    static const char className[];

    explicit ThumbnailSizeBaseImpl(std::shared_ptr<UnifiedFactory> factory);
    ThumbnailSizeBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded);

    std::shared_ptr<ThumbnailSizeNotifiers> getThumbnailSizeNotifiers() override;

    std::uint32_t getWidth() const override { return getProperty(width); }
    void setWidth(std::uint32_t value) override;
    std::uint32_t getHeight() const override { return getProperty(height); }
    void setHeight(std::uint32_t value) override;

    /// Tell the observers that a property changed. Defined in the library, which therefore exports
    /// them: an inline member would exist only where some code of the library happened to call it.
    void fireWidth();
    void fireHeight();

private:
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace VaskelUnified
