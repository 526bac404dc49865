#include "messageviewer/MessageBuilder/MessageBody.h"

#include <coreutils/StringUtils.h>

#include <vector>

namespace VaskelUnified {
namespace {

constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isQuote(char c) {
    return c == '"' || c == '\'';
}

/// What the dot of an expression does not match.
constexpr bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

/// Answers, for every place of a tag, whether the expression's stop `["']?\s+(?:\S+)=|[>"']` matches
/// there: at a quote or ">", and at a run of blanks whose next word has an "=" after its first
/// character.
class ValueStops {
public:
    explicit ValueStops(std::string_view tag) : stops(tag.size() + 1, false) {
        const std::size_t size = tag.size();
        std::vector<bool> equalsFrom(size + 1, false);  // the word from here reaches an "="
        for (std::size_t place = size; place-- > 0;) {
            const char c = tag[place];
            equalsFrom[place] = !isSpace(c) && (c == '=' || equalsFrom[place + 1]);
        }
        for (std::size_t place = size; place-- > 0;) {
            const char c = tag[place];
            if (c == '>' || isQuote(c)) {
                stops[place] = true;
            } else if (isSpace(c)) {
                const std::size_t next = place + 1;
                if (next < size && isSpace(tag[next])) {
                    stops[place] = stops[next];
                } else {
                    stops[place] = next + 1 < size && !isSpace(tag[next + 1]) && equalsFrom[next + 1];
                }
            }
        }
    }

    bool at(std::size_t place) const { return stops[place]; }

private:
    std::vector<bool> stops;
};

/// The value group of the expression when it starts at `start`: each character but the last must not
/// be followed by a stop. Returns where the group ends, or `npos` when it cannot match there.
std::size_t matchValue(std::string_view tag, const ValueStops& stops, std::size_t start) {
    // The repetition takes what it can; the last character is the one before a stop.
    std::size_t end = start;
    while (end < tag.size() && !isLineBreak(tag[end]) && !stops.at(end + 1)) {
        ++end;
    }
    if (end < tag.size() && !isLineBreak(tag[end]) && end > start) {
        return end + 1;
    }
    // Without a character for the final dot the repetition gives its last one back.
    return end >= start + 2 ? end : std::string_view::npos;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           OstrimCoreUtils::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string extractAttributeValue(std::string_view name, std::string_view tag) {
    const ValueStops stops(tag);
    std::string value;
    std::size_t place = 0;
    while (place < tag.size()) {
        if (tag[place] != ' ' || !startsWithIgnoringCase(tag.substr(place + 1), name)) {
            ++place;
            continue;
        }
        std::size_t equals = place + 1 + name.size();
        while (equals < tag.size() && tag[equals] == ' ') {
            ++equals;
        }
        if (equals >= tag.size() || tag[equals] != '=') {
            ++place;
            continue;
        }
        std::size_t blanksEnd = equals + 1;
        while (blanksEnd < tag.size() && tag[blanksEnd] == ' ') {
            ++blanksEnd;
        }
        // The expression tries its choices in this order: every blank and the quote, every blank
        // without the quote, then one blank fewer at a time.
        std::size_t start = std::string_view::npos;
        std::size_t end = std::string_view::npos;
        for (std::size_t afterBlanks = blanksEnd + 1;
             afterBlanks-- > equals + 1 && end == std::string_view::npos;) {
            if (afterBlanks < tag.size() && isQuote(tag[afterBlanks])) {
                end = matchValue(tag, stops, afterBlanks + 1);
                start = afterBlanks + 1;
                if (end != std::string_view::npos) {
                    break;
                }
            }
            start = afterBlanks;
            end = matchValue(tag, stops, afterBlanks);
        }
        if (end == std::string_view::npos) {
            ++place;
            continue;
        }
        value.assign(tag.substr(start, end - start));
        place = end < tag.size() && isQuote(tag[end]) ? end + 1 : end;
    }
    return value;
}

std::string_view consumeUntil(std::string_view& text, std::string_view delimiter) {
    const std::size_t found = text.find(delimiter);
    const std::string_view before = text.substr(0, found);
    text.remove_prefix(before.size());
    return before;
}

std::string replaceQuoteContacts(std::string_view body) {
    const std::size_t quoteEnd = body.find("</blockquote>");
    if (quoteEnd == std::string_view::npos) {
        return std::string(body);
    }
    std::string quoted(body.substr(0, quoteEnd));
    OstrimCoreUtils::replaceAll(quoted, R"(<span class="tolda-contact">)",
                                R"(<contact contacttype="QUOTE_SENDER">)");
    OstrimCoreUtils::replaceAll(quoted, "</span>", "</contact>");
    OstrimCoreUtils::replaceAll(quoted, R"(<mention displaytype="mention" type="person" uri="">)",
                                R"(<contact contacttype="QUOTE_MENTION">)");
    OstrimCoreUtils::replaceAll(quoted, "</mention>", "</contact>");
    return quoted.append(body.substr(quoteEnd));
}

bool hasTextOutsideQuotes(std::string_view body) {
    constexpr std::string_view kOpen = "<blockquote";
    constexpr std::string_view kClose = "</blockquote>";
    // Lower case, so that both searches ignore case.
    const std::string lower = OstrimCoreUtils::toAsciiLowercase(body);
    const std::string_view text = lower;
    std::size_t lineStart = 0;
    bool inTag = false;
    // Whether a character outside the quotes is outside every tag too. A "<" without a ">" after it is
    // no tag, and what follows it stays.
    auto textBetween = [&](std::size_t from, std::size_t to) {
        for (std::size_t place = from; place < to; ++place) {
            if (inTag) {
                inTag = text[place] != '>';
            } else if (text[place] == '<') {
                inTag = true;
            } else {
                return true;
            }
        }
        return false;
    };
    while (lineStart <= text.size()) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < text.size() && !isLineBreak(text[lineEnd])) {
            ++lineEnd;
        }
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const std::size_t open = line.find(kOpen);
        const std::size_t close = line.rfind(kClose);
        const bool quoted =
            open != std::string_view::npos && close != std::string_view::npos && close >= open + kOpen.size();
        const std::size_t lineStop = lineEnd < text.size() ? lineEnd + 1 : lineEnd;
        if (quoted) {
            if (textBetween(lineStart, lineStart + open)) {
                return true;
            }
            // The quote is cut out before the tags are, so a tag may span it.
            if (textBetween(lineStart + close + kClose.size(), lineStop)) {
                return true;
            }
        } else if (textBetween(lineStart, lineStop)) {
            return true;
        }
        if (lineEnd >= text.size()) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    // A "<" that no ">" follows opens no tag: it and what follows it stay as text.
    return inTag;
}

}  // namespace VaskelUnified
