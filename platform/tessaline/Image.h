#pragma once

#include <cstdint>
#include <vector>

namespace VaskelUnified {

/// The bytes of an encoded picture, such as a PNG file's. Not changed once it is shared.
struct Image {
    std::vector<std::uint8_t> bytes;
};

}  // namespace VaskelUnified
