/*
 * Looks up the page's texts by number and re-encodes images at a new size. Both image methods take
 * one path: decode the bytes, scale the pixels, encode them into a new Image. The caller chooses
 * the size for scaleImage; compressImage takes it from the picture and reports it through its
 * second argument.
 */
#include "ResourceLoader.h"

#include "Picture.h"

#include <halvane/ThumbnailSize.h>

#include <utility>

namespace Chat {
namespace {

/// The page's own words. For every other text the library has an English default.
constexpr std::pair<std::int32_t, const char*> kWords[] = {
    {1, "New messages"},
    {6, "Today"},
    {7, "Yesterday"},
    {8, "Monday"},
    {9, "Tuesday"},
    {10, "Wednesday"},
    {11, "Thursday"},
    {12, "Friday"},
    {13, "Saturday"},
    {14, "Sunday"},
    {45, "New replies"},
    {50, "Delete message"},
    {51, "More messages could not be loaded."},
    {52, "Try again"},
    {54, "Last reply"},
};

// A null image and unreadable bytes both end as nullopt, so callers need one check.
std::optional<Picture> decode(const std::shared_ptr<Image>& image) {
    return image ? Picture::decode(image->bytes) : std::nullopt;
}

std::shared_ptr<Image> toImage(Picture::Bytes bytes) {
    return std::make_shared<Image>(Image{std::move(bytes)});
}

}  // namespace

// Id 6 gives "Today"; an id outside the table, such as 2, gives an empty string.
std::string ResourceLoader::loadString(std::int32_t textId) {
    for (const auto& [id, word] : kWords) {
        if (id == textId) {
            return word;
        }
    }
    return {};
}

std::shared_ptr<Image> ResourceLoader::scaleImage(std::shared_ptr<Image> image, std::int32_t width,
                                                  std::int32_t height) {
    // The library asks for avatars of 64 by 64; a size that no picture can have fails, as decoding does.
    constexpr std::int32_t kLargestSide = 4096;
    // Checked before decoding, so a bad size costs no work. At 4096 by 4096, four bytes a pixel
    // make 64 MiB.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        return nullptr;
    }
    const std::optional<Picture> picture = decode(image);
    // PNG keeps the transparency that JPEG would lose.
    return picture ? toImage(picture->scaledTo({width, height}).encodePng()) : nullptr;
}

// The size is output only: its old values are not read, and on failure it stays untouched.
std::shared_ptr<Image> ResourceLoader::compressImage(std::shared_ptr<Image> image,
                                                     std::shared_ptr<ThumbnailSize> size) {
    const std::optional<Picture> picture = decode(image);
    if (!picture || !size) {
        return nullptr;
    }
    const PictureSize target = picture->getThumbnailSize();
    size->setWidth(target.width);
    size->setHeight(target.height);
    return toImage(picture->scaledTo(target).encodeJpeg());
}

}  // namespace Chat
