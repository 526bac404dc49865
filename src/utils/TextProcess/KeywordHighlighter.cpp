/*
 * Marks keywords in a text by filling a template around them. Text and keywords are both
 * XML-escaped first and compared as wide characters, with line breaks turned into newlines
 * meanwhile. `Highlighter` then walks the text from front to back, gathering words in a buffer for
 * as long as they may still form a keyword of several words, and appends one segment after another
 * to `result`. A segment ends at the first match, so each holds at most one mark.
 */
#include "utils/TextProcess/KeywordHighlighter.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "utils/TextProcess/TemplateFiller.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

using WideText = std::wstring;
using WideView = std::wstring_view;
using Keywords = std::vector<WideText>;

bool isWordSeparator(wchar_t character) {
    return (character >= 0x09 && character <= 0x0D) || character == 0x20 || character == 0xA0;
}

/// Only these break a word into parts; a backslash, "^" and "|" do not.
bool isKeywordPunctuation(std::uint32_t character) {
    return (character >= 0x21 && character <= 0x2F) || (character >= 0x3A && character <= 0x40) ||
           character == 0x5B || character == 0x5D || character == 0x5F || character == 0x60 ||
           character == 0x7B || character == 0x7D || character == 0x7E;
}

// The "#" lets numeric references such as "&#39;" count as entities.
bool isEntityNameCharacter(wchar_t character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '#';
}

// Maps one character to one, so a match has the keyword's own length and offsets stay valid.
wchar_t upper(wchar_t character) {
    return static_cast<wchar_t>(u_toupper(static_cast<UChar32>(character)));
}

bool equalsIgnoringCase(WideView a, WideView b) {
    return std::ranges::equal(a, b, {}, upper, upper);
}

bool containsIgnoringCase(WideView text, WideView part) {
    const auto equal = [](wchar_t a, wchar_t b) { return upper(a) == upper(b); };
    // A search for nothing in an empty text returns its end, which looks like a miss; hence the
    // extra test.
    return std::search(text.begin(), text.end(), part.begin(), part.end(), equal) != text.end() ||
           part.empty();
}

WideText trimmed(WideView text) {
    const auto first = std::ranges::find_if_not(text, isWordSeparator);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isWordSeparator).base();
    // For white space alone `first` ends up behind `last`, which gives an empty string.
    return first < last ? WideText(first, last) : WideText();
}

std::string removePunctuation(std::string text) {
    std::erase_if(text,
                  [](char character) { return isKeywordPunctuation(static_cast<unsigned char>(character)); });
    return text;
}

/// Whether a cut before `boundary` would fall inside an entity such as "&amp;".
bool cutsEntity(WideView text, std::size_t boundary) {
    // In "a&amp;b" a cut at 4 walks back to 2, right after the "&", and forward to the ";" at 5,
    // so it falls inside. A cut at 1 or 6 leaves the entity whole.
    std::size_t begin = boundary;
    while (begin > 0 && isEntityNameCharacter(text[begin - 1])) {
        --begin;
    }
    if (begin == 0 || text[begin - 1] != '&') {
        return false;
    }
    std::size_t end = boundary;
    while (end < text.size() && isEntityNameCharacter(text[end])) {
        ++end;
    }
    return end < text.size() && text[end] == ';' && end > begin;
}

/// Some words at the end of a segment.
struct Region {
    WideView segment;
    std::size_t begin;
    std::size_t end;
};

class Highlighter {
public:
    Highlighter(const Keywords& keywords, std::string_view highlightTemplate, bool partialLastWord)
        : keywords(keywords), highlightTemplate(highlightTemplate), partialLastWord(partialLastWord) {}

    /// The text cut into segments, each ending at a marked word or at the end of the text.
    std::string run(WideView text) {
        bool found = false;
        // The white space that ends a segment opens the next one. A match needs a non-empty word,
        // so each call moves `position` on.
        for (std::size_t position = 0; position < text.size();) {
            // Every segment is appended, also after the first mark.
            found = highlightNextSegment(text, position) || found;
        }
        return found ? result : toString(text);
    }

private:
    bool highlightNextSegment(WideView text, std::size_t& position) {
        const std::size_t segmentStart = position;
        const auto segmentUpTo = [&](std::size_t end) {
            return text.substr(segmentStart, end - segmentStart);
        };
        // The words gathered so far, without the white space before them, and where the last one
        // ends: trimming it anew at every space would take time in the square of a run of spaces.
        WideText buffer;
        std::size_t wordEnd = 0;
        const auto word = [&] { return WideView(buffer).substr(0, wordEnd); };
        // Where the gathered words, and the last of them, begin in the segment. A mark goes inside them,
        // never into a word that came before.
        std::size_t wordsBegin = 0;
        std::size_t lastWordBegin = 0;
        const auto gathered = [&](std::size_t end) {
            return Region{.segment = segmentUpTo(end), .begin = wordsBegin, .end = wordsBegin + wordEnd};
        };
        bool answer = false;
        for (; position < text.size(); ++position) {
            const wchar_t character = text[position];
            if (isWordSeparator(character)) {
                if (const WideText* keyword = findEqualKeyword(word())) {
                    // The keyword is marked rather than the word, so "(foo)" keeps its brackets
                    // outside the mark.
                    result += highlightLastOccurrence(gathered(position), *keyword);
                    return true;
                }
                if (matchesPunctuationPart(word())) {
                    // Here all the gathered words are marked: the keyword "foo" marks the whole of
                    // "foo-bar".
                    result += highlightLastOccurrence(gathered(position), word());
                    return true;
                }
                // With the keyword "red car", "red" is kept at the space and "red car" then
                // matches, while after "red bus" both words are dropped.
                if (!continuesPhrase(word())) {
                    buffer.clear();
                    wordEnd = 0;
                } else if (!buffer.empty()) {
                    // White space goes in unchanged: `gathered` adds `wordEnd` to `wordsBegin`, so
                    // the buffer must match the segment character for character.
                    buffer += character;
                }
            } else {
                if (buffer.empty()) {
                    wordsBegin = position - segmentStart;
                }
                // A buffer longer than `wordEnd` ends in white space, so a new word begins here.
                if (buffer.empty() || buffer.size() != wordEnd) {
                    lastWordBegin = position - segmentStart;
                }
                buffer += character;
                wordEnd = buffer.size();
            }
            // The rest of the text is appended here, matched or not; without this step the tail
            // would be lost.
            if (position + 1 == text.size()) {
                answer = highlightLastWord(gathered(text.size()), word(), lastWordBegin);
            }
        }
        return answer;
    }

    /// Only the last word may merely contain a keyword, so an occurrence found that way ends in it.
    bool highlightLastWord(const Region& words, WideView word, std::size_t lastWordBegin) {
        if (const WideText* keyword = findEqualKeyword(word)) {
            result += highlightLastOccurrence(words, *keyword);
            return true;
        }
        const auto contained = std::ranges::find_if(
            keywords, [&](const WideText& each) { return partialLastWord && keywordInWord(each, word); });
        if (contained == keywords.end()) {
            result += toString(words.segment);
            return false;
        }
        // The mark must reach at least one character into the last word. In "my cart" with the
        // keyword "car", that word begins at 3, so an end at 6 passes the bound of 4 and "car" is
        // marked.
        result += highlightLastOccurrence(words, *contained, lastWordBegin + 1);
        return true;
    }

    const WideText* findEqualKeyword(WideView word) const {
        const auto keyword = std::ranges::find_if(
            keywords, [&](const WideText& each) { return keywordEqualsWord(each, word); });
        return keyword != keywords.end() ? &*keyword : nullptr;
    }

    static bool keywordEqualsWord(WideView keyword, WideView word) {
        // A blank keyword trims to nothing and would equal the empty word at a space.
        // `highlightNextSegment` would then return without moving on, and `run` would never end.
        if (word.empty()) {
            return false;
        }
        if (equalsIgnoringCase(keyword, word)) {
            return true;
        }
        // Unescaping comes first, or "&amp;" would leave "amp" behind. Punctuation goes from the
        // word alone, so a keyword that holds some can match just through the comparison above.
        return equalsIgnoringAsciiCase(unescapeXmlChars(toString(keyword)),
                                       removePunctuation(unescapeXmlChars(toString(word))));
    }

    static bool keywordInWord(WideView keyword, WideView word) {
        if (word.empty()) {
            return false;
        }
        if (containsIgnoringCase(word, keyword)) {
            return true;
        }
        return containsIgnoringCase(toWideString(removePunctuation(unescapeXmlChars(toString(word)))),
                                    toWideString(unescapeXmlChars(toString(keyword))));
    }

    bool matchesPunctuationPart(WideView word) const {
        for (std::size_t begin = 0; begin <= word.size();) {
            std::size_t end = begin;
            while (end < word.size() && !isKeywordPunctuation(static_cast<std::uint32_t>(word[end]))) {
                ++end;
            }
            // Punctuation side by side gives empty parts, which are skipped.
            if (end > begin && findEqualKeyword(word.substr(begin, end - begin))) {
                return true;
            }
            begin = end + 1;
        }
        return false;
    }

    bool continuesPhrase(WideView word) const {
        return std::ranges::any_of(keywords, [&](const WideText& keyword) {
            return keyword.find(L' ') != keyword.npos && containsIgnoringCase(keyword, word);
        });
    }

    /// The segment with the last occurrence of the keyword inside the region marked, unless the region
    /// has none that ends at `earliestEnd` or later and leaves every entity whole.
    std::string highlightLastOccurrence(const Region& region, WideView keyword,
                                        std::size_t earliestEnd = 0) const {
        const WideView segment = region.segment;
        // Also keeps the unsigned subtraction below from wrapping.
        if (keyword.empty() || keyword.size() > region.end - region.begin) {
            return toString(segment);
        }
        // `at` is compared before it is lowered, so it runs from the last place where the keyword
        // fits down to `region.begin`. For "foo" in "(foo)" it tries 2, then matches at 1.
        for (std::size_t at = region.end - keyword.size() + 1; at-- > region.begin;) {
            // Ends get smaller with each step to the left, so no later try can pass.
            if (at + keyword.size() < earliestEnd) {
                break;
            }
            if (equalsIgnoringCase(segment.substr(at, keyword.size()), keyword) && !cutsEntity(segment, at) &&
                !cutsEntity(segment, at + keyword.size())) {
                // Taken from the text, so it keeps its own case, and it is escaped already.
                const std::string occurrence = toString(segment.substr(at, keyword.size()));
                return toString(segment.substr(0, at)) + fillTemplate(highlightTemplate, {occurrence}) +
                       toString(segment.substr(at + keyword.size()));
            }
        }
        return toString(segment);
    }

    const Keywords& keywords;
    std::string_view highlightTemplate;
    bool partialLastWord;
    std::string result;
};

Keywords prepareKeywords(const std::vector<std::string>& keywords) {
    Keywords prepared;
    prepared.reserve(keywords.size());
    for (const std::string& keyword : keywords) {
        // Escaped like the text, so that "R&D" is compared as "R&amp;D".
        prepared.push_back(toWideString(escapeXmlChars(toString(trimmed(toWideString(keyword))))));
    }
    return prepared;
}

}  // namespace

std::string highlightKeywords(const SharedList<std::string>& keywords, std::string_view text,
                              std::string_view highlightTemplate, bool partialLastWord) {
    std::string escaped = escapeXmlChars(text);
    if (highlightTemplate.empty()) {
        return escaped;
    }
    // As a newline the break separates words, and its letters cannot match a keyword.
    replaceAll(escaped, "<br />", "\n");
    if (keywords && !keywords->empty() && !escaped.empty()) {
        // The highlighter refers to the keywords without copying them; the temporary list lasts
        // until this whole statement is done.
        escaped = Highlighter(prepareKeywords(*keywords), highlightTemplate, partialLastWord)
                      .run(toWideString(escaped));
    }
    replaceAll(escaped, "\n", "<br />");
    return escaped;
}

}  // namespace VaskelUnified::TextProcessUtil
