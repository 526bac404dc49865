#include <halvane/ThumbnailSizeBaseImpl.h>

namespace VaskelUnified {

const char ThumbnailSizeBaseImpl::className[] = "ThumbnailSizeBaseImpl";

void ThumbnailSizeNotifiersImpl::OnInfoChanged() {
    fireIfCreated(width);
    fireIfCreated(height);
}

ThumbnailSizeBaseImpl::ThumbnailSizeBaseImpl(std::shared_ptr<UnifiedFactory> factory)
    : GeneratedBaseImpl(std::move(factory), className) {}

ThumbnailSizeBaseImpl::ThumbnailSizeBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded)
    : GeneratedBaseImpl(std::move(factory), freeThreaded, className) {}

std::shared_ptr<ThumbnailSizeNotifiers> ThumbnailSizeBaseImpl::getThumbnailSizeNotifiers() {
    return getNotifiersAs<ThumbnailSizeNotifiers>();
}

void ThumbnailSizeBaseImpl::setWidth(std::uint32_t value) {
    if (setProperty(width, value)) {
        fireWidth();
    }
}

void ThumbnailSizeBaseImpl::setHeight(std::uint32_t value) {
    if (setProperty(height, value)) {
        fireHeight();
    }
}

void ThumbnailSizeBaseImpl::fireWidth() {
    fireChange(&ThumbnailSizeObserver::OnWidthChanged);
}

void ThumbnailSizeBaseImpl::fireHeight() {
    fireChange(&ThumbnailSizeObserver::OnHeightChanged);
}

}  // namespace VaskelUnified
