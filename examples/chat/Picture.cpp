/*
 * Decodes a picture from memory into RGBA pixels, scales it and encodes it as PNG or JPEG.
 * Whatever channels the source has, the pixels are held as four bytes each, row after row without
 * padding, and the scaling and both encoders rely on that layout.
 */
#include "Picture.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace Chat {
namespace {

constexpr int kChannels = 4;
constexpr int kAlphaChannel = 3;
constexpr int kJpegQuality = 90;
constexpr PictureSize kThumbnailBox{320, 240};
/// A few compressed bytes can claim to be a picture of any size.
constexpr std::size_t kMaxPixels = 64'000'000;

// Widened before multiplying, because 50000 by 50000 would overflow an int.
std::size_t pixelCount(PictureSize size) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

// Callback for the stb writers. It appends, since an encoder may deliver its output in several
// pieces.
void appendTo(void* target, void* data, int size) {
    auto& bytes = *static_cast<Picture::Bytes*>(target);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

}  // namespace

Picture::Picture(PictureSize size, Bytes pixels) : size(size), pixels(std::move(pixels)) {}

std::optional<Picture> Picture::decode(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so a larger count is capped rather than wrapped to a
    // negative one.
    const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    PictureSize size;
    // Reads just the header, so that a picture with too many pixels is turned down before memory
    // for them is allocated.
    if (stbi_info_from_memory(bytes.data(), length, &size.width, &size.height, nullptr) == 0 ||
        pixelCount(size) == 0 || pixelCount(size) > kMaxPixels) {
        return std::nullopt;
    }
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(bytes.data(), length, &size.width, &size.height, nullptr, kChannels),
        stbi_image_free);
    if (!decoded) {
        return std::nullopt;
    }
    return Picture(size, Bytes(decoded.get(), decoded.get() + pixelCount(size) * kChannels));
}

PictureSize Picture::getThumbnailSize() const {
    // The tighter side decides, and 1.0 keeps small pictures from growing. 1600 by 900 gives
    // min(1, 0.2, 0.267) = 0.2, hence 320 by 180. Decoding refuses empty pictures, so no side is
    // zero here.
    const double factor = std::min({1.0, static_cast<double>(kThumbnailBox.width) / size.width,
                                    static_cast<double>(kThumbnailBox.height) / size.height});
    const auto scale = [factor](int length) {
        // A very flat picture would round to nothing: 4000 by 3 has a factor of 0.08, and its
        // height of 0.24 becomes 1.
        return std::max(1, static_cast<int>(std::lround(length * factor)));
    };
    return {scale(size.width), scale(size.height)};
}

Picture Picture::scaledTo(PictureSize target) const {
    Bytes scaled(pixelCount(target) * kChannels);
    // The zeros after the sizes are row strides and mean tightly packed rows. Naming the alpha
    // channel keeps it out of the sRGB conversion.
    stbir_resize_uint8_srgb(pixels.data(), size.width, size.height, 0, scaled.data(), target.width,
                            target.height, 0, kChannels, kAlphaChannel, 0);
    return {target, std::move(scaled)};
}

Picture::Bytes Picture::encodePng() const {
    Bytes png;
    stbi_write_png_to_func(appendTo, &png, size.width, size.height, kChannels, pixels.data(), 0);
    return png;
}

Picture::Bytes Picture::encodeJpeg() const {
    // JPEG has no transparency, so the colours are blended onto white in a copy first.
    Bytes onWhite = pixels;
    for (std::size_t pixel = 0; pixel < onWhite.size(); pixel += kChannels) {
        const int alpha = onWhite[pixel + kAlphaChannel];
        // Alpha is the last channel, so its index is also the number of colour values before it.
        for (std::uint8_t& value : std::span(onWhite).subspan(pixel, kAlphaChannel)) {
            // Alpha 255 keeps the value and alpha 0 gives 255; black at alpha 128 becomes 255 -
            // 128 = 127.
            value = static_cast<std::uint8_t>(255 - (255 - value) * alpha / 255);
        }
    }
    Bytes jpeg;
    stbi_write_jpg_to_func(appendTo, &jpeg, size.width, size.height, kChannels, onWhite.data(), kJpegQuality);
    return jpeg;
}

}  // namespace Chat
