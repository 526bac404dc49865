#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Chat {

struct PictureSize {
    int width = 0;
    int height = 0;
};

/// A picture as pixels. It reads PNG, JPEG, BMP and the first frame of a GIF. Usable on any thread.
class Picture {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// Empty for bytes that are no picture, or one too large to unpack.
    static std::optional<Picture> decode(std::span<const std::uint8_t> bytes);

    PictureSize getSize() const { return size; }

    /// The size of this picture's thumbnail: the same shape, no larger than the page's box.
    PictureSize getThumbnailSize() const;

    Picture scaledTo(PictureSize target) const;

    Bytes encodePng() const;

    /// JPEG has no transparency; white shows through in its place.
    Bytes encodeJpeg() const;

private:
    Picture(PictureSize size, Bytes pixels);

    PictureSize size;
    Bytes pixels;  ///< red, green, blue and alpha, row by row
};

}  // namespace Chat
