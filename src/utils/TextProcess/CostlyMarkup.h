#pragma once

#include <cstddef>
#include <string_view>

/// \file
/// Markup that libxml2 would take more than linear time to read, found in one pass without reading it.

namespace VaskelUnified::TextProcessUtil {

/// More than peers ever send, and few enough that reading them costs little.
inline constexpr std::size_t kMostAttributesOfAnElement = 256;

enum class CostlyMarkup {
    None,
    /// An element with more than `kMostAttributesOfAnElement` attributes: libxml2 compares each
    /// attribute with all those before it.
    ManyAttributes,
    /// A comment that holds "--" before its end, which XML forbids: libxml2 reports each such "--" and
    /// copies the comment read so far every time.
    DashesInComment,
};

/// Whether the text holds either, taking markup as libxml2 reads it: inside a comment, a CDATA section or
/// a processing instruction nothing else starts, nor inside a quoted attribute value but at a "<", which
/// ends it. Dashes in a comment, which make the text ill-formed, win.
CostlyMarkup findCostlyMarkup(std::string_view text);

/// The same for libxml2's HTML parser, which reads dashes in a comment in linear time: `ManyAttributes`
/// or `None`.
CostlyMarkup findCostlyHtmlMarkup(std::string_view text);

/// At least as many attributes as the HTML parser reads for any one element of the text. Every "<" that
/// may start a tag counts, whatever the parser takes the text around it for, so that no comment, quoted
/// value or script can hide a tag; the count may then be higher than what the parser reads.
std::size_t mostAttributesOfAnHtmlElement(std::string_view text);

}  // namespace VaskelUnified::TextProcessUtil
