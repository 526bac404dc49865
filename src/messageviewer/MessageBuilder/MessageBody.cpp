#include "messageviewer/MessageBuilder/MessageBody.h"

#include <coreutils/StringUtils.h>

#include <algorithm>
#include <optional>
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

/// The quote's markup that becomes the page's contact elements: the quote's sender and the mentions in it.
struct QuoteContact {
    std::string_view startTag;
    std::string_view contactStartTag;
};
constexpr QuoteContact kQuoteContacts[] = {
    {R"(<span class="tolda-contact">)", R"(<contact contacttype="QUOTE_SENDER">)"},
    {R"(<mention displaytype="mention" type="person" uri="">)", R"(<contact contacttype="QUOTE_MENTION">)"},
};
constexpr std::string_view kContactEndTag = "</contact>";

constexpr bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// What a browser's tokenizer reads at a "<": a start or end tag with its name, or markup that is no
/// element, such as a comment. Either runs to `end`, just after its ">".
struct Tag {
    std::size_t end;
    std::string_view name;  ///< empty for what is no element
    bool isEnd;
};

/// From `at`, past the ">" that closes a tag, reading quoted attribute values whole as a browser does,
/// so that a ">" inside one ends nothing. Npos when the text ends first.
std::size_t findTagEnd(std::string_view text, std::size_t at) {
    char quote = 0;
    bool afterEquals = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '>') {
            return at + 1;
        } else if (afterEquals && isQuote(c)) {
            quote = c;
        }
        if (quote == 0 && !isSpace(c)) {
            afterEquals = c == '=';
        }
    }
    return std::string_view::npos;
}

/// The tag that starts at the "<" at `at`; a "<" that starts none gives a tag without a name that ends
/// right after it. Nothing when the text ends inside the tag, which a browser then drops with all that
/// follows.
std::optional<Tag> readTag(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    std::size_t end = std::string_view::npos;
    if (rest.starts_with("<!--")) {
        // "<!-->" and "<!--->" are whole comments too.
        const std::size_t close = text.find("-->", at + 2);
        end = close == std::string_view::npos ? close : close + 3;
    } else if (rest.starts_with("<!") || rest.starts_with("<?") ||
               (rest.starts_with("</") && (rest.size() < 3 || !isAsciiLetter(rest[2])))) {
        const std::size_t close = text.find('>', at);
        end = close == std::string_view::npos ? close : close + 1;
    } else if (rest.size() < 2 || !(isAsciiLetter(rest[1]) || rest[1] == '/')) {
        return Tag{at + 1, {}, false};
    } else {
        const bool isEnd = rest[1] == '/';
        const std::size_t nameStart = at + (isEnd ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && !isSpace(text[nameEnd]) && text[nameEnd] != '/' &&
               text[nameEnd] != '>') {
            ++nameEnd;
        }
        end = findTagEnd(text, nameEnd);
        if (end != std::string_view::npos) {
            return Tag{end, text.substr(nameStart, nameEnd - nameStart), isEnd};
        }
    }
    return end == std::string_view::npos ? std::nullopt : std::optional(Tag{end, {}, false});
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
    // Each open span and mention, innermost last, and whether it became a contact: only the end tag of
    // such an element becomes the contact's, wherever it stands, and every other end tag stays.
    std::vector<bool> spans;
    std::vector<bool> mentions;
    std::size_t openContacts = 0;
    std::string result;
    result.reserve(body.size());
    std::size_t copied = 0;
    for (std::size_t at = body.find('<'); at != std::string_view::npos; at = body.find('<', at + 1)) {
        if (at >= quoteEnd && openContacts == 0) {
            break;
        }
        const std::optional<Tag> tag = readTag(body, at);
        if (!tag) {
            break;  // the rest is one tag that never closes
        }
        using OstrimCoreUtils::equalsIgnoringAsciiCase;
        std::vector<bool>* open = nullptr;
        if (equalsIgnoringAsciiCase(tag->name, "span")) {
            open = &spans;
        } else if (equalsIgnoringAsciiCase(tag->name, "mention")) {
            open = &mentions;
        }
        std::string_view replacement;
        if (open && !tag->isEnd) {
            const std::string_view text = body.substr(at, tag->end - at);
            const auto rule = std::ranges::find(kQuoteContacts, text, &QuoteContact::startTag);
            const bool becomesContact = at < quoteEnd && rule != std::end(kQuoteContacts);
            open->push_back(becomesContact);
            if (becomesContact) {
                replacement = rule->contactStartTag;
                ++openContacts;
            }
        } else if (open && !open->empty()) {
            if (open->back()) {
                replacement = kContactEndTag;
                --openContacts;
            }
            open->pop_back();
        }
        if (!replacement.empty()) {
            result.append(body, copied, at - copied).append(replacement);
            copied = tag->end;
        }
        at = tag->end - 1;
    }
    return result.append(body, copied);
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
