#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VaskelUnified {

/// "#" and the number in upper-case hexadecimal, at least six digits of it.
std::string formatHtmlColor(std::uint32_t color);

/// The word by which the page's style sheet knows a presence code; "unknown" for any other number.
std::string_view presenceCssClass(std::int32_t presenceCode);

}  // namespace VaskelUnified
