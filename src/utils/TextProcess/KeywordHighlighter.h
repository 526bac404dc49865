#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <string>
#include <string_view>

namespace VaskelUnified::TextProcessUtil {

/// Escapes plain text and marks the keywords in it with the client's template, in which "$1" stands for
/// the occurrence as the escaped text holds it. Line breaks come back as "<br />".
///
/// A word is marked when it equals a keyword, ignoring case, or does so once its punctuation is taken
/// out; a hyphenated word is marked whole when one of its parts equals a keyword; a keyword of several
/// words is found where those words follow one another. With `partialLastWord`, the last word need only
/// contain a keyword. A mark never cuts an entity in two.
///
/// An empty template gives the escaped text. Keeps no state.
std::string highlightKeywords(const SharedList<std::string>& keywords, std::string_view text,
                              std::string_view highlightTemplate, bool partialLastWord);

}  // namespace VaskelUnified::TextProcessUtil
