#pragma once

#include <string_view>

/// \file
/// The names by which incoming XHTML is judged, all in lower case. Look them up with `setContainsName`.

namespace VaskelUnified::TextProcessUtil {

/// The elements that the filter keeps.
inline constexpr std::string_view allowedTagNames[] = {
    "span", "font", "a",  "br", "strong", "em", "u", "div",        "table", "tbody", "tr", "td",  "h1",  "h2",
    "h3",   "h4",   "h5", "h6", "b",      "p",  "i", "blockquote", "ol",    "li",    "ul", "pre", "code"};

/// Written as `<br/>`. Any other empty element needs an end tag, or a browser leaves it open.
inline constexpr std::string_view selfClosingTagNames[] = {"br", "img"};

/// Their style may hold nothing but `stylePropertyNames`.
inline constexpr std::string_view textStyleTagNames[] = {"div", "span", "font"};

/// The tags that give way to the incoming chat font.
inline constexpr std::string_view reformatDroppedTagNames[] = {"strong", "em", "u", "font", "i"};

/// Text inside these keeps its emoticon keys.
inline constexpr std::string_view noEmoticonTagNames[] = {"blockquote", "pre", "code", "a"};

inline constexpr std::string_view allowedAttributeNames[] = {"style", "href"};

/// An attribute whose value holds one of these is dropped.
inline constexpr std::string_view forbiddenValueTexts[] = {"javascript:"};

inline constexpr std::string_view stylePropertyNames[] = {
    "font", "text-decoration", "color", "font-weight", "font-size", "font-family", "font-style"};

}  // namespace VaskelUnified::TextProcessUtil
