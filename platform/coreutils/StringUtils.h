#pragma once

#include <halvane/Export.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// \file
/// Operations on text. Narrow text is UTF-8; wide text is UTF-16 or UTF-32, as `wchar_t` allows.
/// Nothing here depends on the process's locale, keeps state, or fails on ill-formed text.

namespace OstrimCoreUtils {

/// Conversions between the two forms. Whatever is ill-formed becomes U+FFFD.
HALVANE_PLATFORM_API std::wstring toWideString(std::string_view text);
HALVANE_PLATFORM_API std::string toString(std::wstring_view text);

/// The number in decimal digits.
HALVANE_PLATFORM_API std::string toString(std::int64_t number);

/// Unicode's full case mappings, so the length may change.
HALVANE_PLATFORM_API std::string toUppercase(std::string_view text);
HALVANE_PLATFORM_API std::string toLowercase(std::string_view text);

/// Whether the texts are equal under Unicode's case folding.
HALVANE_PLATFORM_API bool caseInsensitiveStringEquals(std::string_view a, std::string_view b);

/// Where the last occurrence of `needle` starts, ignoring case character by character; `npos` when
/// there is none or the needle is empty.
HALVANE_PLATFORM_API std::size_t caseInsensitiveRFind(std::wstring_view text, std::wstring_view needle);

/// Case as markup knows it, for names of elements, attributes and schemes: only A to Z have one.
constexpr char toAsciiLowercase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
HALVANE_PLATFORM_API std::string toAsciiLowercase(std::string_view text);
constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](char x, char y) { return toAsciiLowercase(x) == toAsciiLowercase(y); });
}

/// Space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The text without the ASCII white space at both ends.
[[nodiscard]] HALVANE_PLATFORM_API std::string trim(std::string_view text);

/// Replaces `pieces` by the text cut at every `delimiter`. Empty pieces are kept: there is always one
/// more than there are delimiters.
HALVANE_PLATFORM_API void split(std::string_view text, std::vector<std::string>& pieces,
                                std::string_view delimiter);

constexpr bool startsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
constexpr bool endsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

/// Replaces every `from` in one pass from left to right. An empty `from` occurs nowhere.
HALVANE_PLATFORM_API void replaceAll(std::string& text, std::string_view from, std::string_view to);

/// True for "true", "yes", "on" and "1", in any case and with any white space around.
HALVANE_PLATFORM_API bool toBool(std::string_view text);
HALVANE_PLATFORM_API bool toBool(std::wstring_view text);

/// The decimal number with which the trimmed text starts; 0 when there is none or it is too large.
HALVANE_PLATFORM_API std::uint32_t toUnsignedLong(std::wstring_view text);

}  // namespace OstrimCoreUtils
