#pragma once

#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

/// Cuts text into the pieces in which links are looked for.
class StringTokenizer {
public:
    /// Views of the unescaped `text` that together make up all of it, up to a NUL. Each is one of these,
    /// with the Unicode white space after it: from a "<" to the next ">"; from a "<" that is never closed to
    /// the next white space; a word without "<"; or, at the very start, nothing.
    static std::vector<std::string_view> tokenize(std::string_view text);
};

}  // namespace VaskelUnified::TextProcessUtil
