#include "utils/TextProcess/CostlyMarkup.h"

#include <algorithm>

namespace VaskelUnified::TextProcessUtil {
namespace {

/// Markup within which no other markup starts.
struct LiteralSection {
    std::string_view open;
    std::string_view close;
};
constexpr LiteralSection kCdataSection{"<![CDATA[", "]]>"};
constexpr LiteralSection kProcessingInstruction{"<?", "?>"};
constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";

/// Where the tag that starts at `open` ends, or the end of the text; and how many attributes it has.
struct Tag {
    std::size_t end;
    std::size_t attributes;
};

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
           character == '\f';
}

/// Counts the names of attributes, with or without values, as the HTML parser reads them too. A "<" ends
/// the tag, also inside a quoted value: XML allows none there, and libxml2 reads on from it as markup.
Tag readTag(std::string_view text, std::size_t open) {
    Tag tag{.end = text.size(), .attributes = 0};
    char quote = 0;
    bool mayStartName = false;
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        const char character = text[at];
        if (character == '<') {
            tag.end = at;
            break;
        }
        if (quote != 0) {
            quote = character == quote ? 0 : quote;
            mayStartName = quote == 0;
            continue;
        }
        if (character == '>') {
            tag.end = at + 1;
            break;
        }
        if (character == '"' || character == '\'') {
            quote = character;
        } else if (mayStartName && !isSpace(character) && character != '=' && character != '/') {
            ++tag.attributes;
        }
        mayStartName = isSpace(character);
    }
    return tag;
}

bool isHtmlBlank(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

bool startsHtmlName(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           character == '_' || character == ':' || character == '.';
}

bool isInHtmlName(char character) {
    return startsHtmlName(character) || (character >= '0' && character <= '9') || character == '-';
}

/// The HTML parser reads a name of at most so many characters, and the rest of a longer one as the
/// names that follow; a rest that starts with a digit or "-" it skips as no attribute, up to a blank.
constexpr std::size_t kHtmlNameLength = 100;

/// How many attributes the HTML parser reads from a place in a start tag to the tag's end, at most, for
/// each thing that it may be reading there.
struct TagRest {
    std::size_t betweenAttributes = 0;
    std::size_t afterName = 0;  ///< of an attribute, where "=" may follow
    std::size_t afterEquals = 0;
    std::size_t inDoubleQuotes = 0;
    std::size_t inSingleQuotes = 0;
    std::size_t unquotedValue = 0;
    std::size_t skipped = 0;  ///< what is no attribute, up to a blank or the tag's end
};

/// The attributes that a run of name characters from `start` to `end` begins, read as the tag's name or
/// as an attribute's, with `rest` what follows the run.
std::size_t readRun(std::string_view text, std::size_t start, std::size_t end, const TagRest& rest,
                    bool isTagName) {
    std::size_t names = isTagName ? 0 : 1;
    for (std::size_t at = start + kHtmlNameLength; at < end; at += kHtmlNameLength) {
        if (!startsHtmlName(text[at])) {
            return names + rest.skipped;
        }
        ++names;
    }
    const std::size_t cut = names + (names > 0 ? rest.afterName : rest.betweenAttributes);
    // A parser that reads long names whole reads on as after a short one.
    const std::size_t whole = isTagName ? rest.betweenAttributes : 1 + rest.afterName;
    return std::max(cut, whole);
}

}  // namespace

CostlyMarkup findCostlyHtmlMarkup(std::string_view text) {
    return mostAttributesOfAnHtmlElement(text) > kMostAttributesOfAnElement ? CostlyMarkup::ManyAttributes
                                                                            : CostlyMarkup::None;
}

std::size_t mostAttributesOfAnHtmlElement(std::string_view text) {
    // From the end back: what follows a place decides what is read from there on, so one pass counts for
    // every "<" at once.
    TagRest next;    // at the place after this one
    TagRest runEnd;  // after the run of name characters that this place is in
    std::size_t runEndAt = text.size();
    std::size_t tagAfter = 0;  // of a tag whose name starts at the place after this one
    std::size_t most = 0;
    for (std::size_t at = text.size(); at-- > 0;) {
        const char character = text[at];
        const bool isBlank = isHtmlBlank(character);
        const bool endsTag = character == '>' || (character == '/' && text.substr(at + 1, 1) == ">");
        const bool inName = isInHtmlName(character);
        if (inName && (at + 1 == text.size() || !isInHtmlName(text[at + 1]))) {
            runEnd = next;
            runEndAt = at + 1;
        }
        const bool startsRun = inName && (at == 0 || !isInHtmlName(text[at - 1]));

        TagRest here;
        here.inDoubleQuotes = character == '"' ? next.betweenAttributes : next.inDoubleQuotes;
        here.inSingleQuotes = character == '\'' ? next.betweenAttributes : next.inSingleQuotes;
        std::size_t tagHere = 0;
        if (isBlank) {
            here.betweenAttributes = next.betweenAttributes;
        } else if (endsTag) {
            here.betweenAttributes = 0;
        } else if (startsRun && startsHtmlName(character)) {
            here.betweenAttributes = readRun(text, at, runEndAt, runEnd, false);
            tagHere = readRun(text, at, runEndAt, runEnd, true);
        } else if (!inName || startsRun) {
            here.betweenAttributes = next.skipped;
        }  // Nothing is read from the middle of a name.
        here.skipped = isBlank || endsTag ? here.betweenAttributes : next.skipped;
        here.unquotedValue = isBlank || character == '>' ? here.betweenAttributes : next.unquotedValue;
        here.afterEquals = isBlank             ? next.afterEquals
                           : character == '"'  ? next.inDoubleQuotes
                           : character == '\'' ? next.inSingleQuotes
                                               : here.unquotedValue;
        here.afterName = isBlank            ? next.afterName
                         : character == '=' ? next.afterEquals
                                            : here.betweenAttributes;

        if (character == '<') {
            most = std::max(most, tagAfter);
        }
        tagAfter = tagHere;
        next = here;
    }
    return most;
}

CostlyMarkup findCostlyMarkup(std::string_view text) {
    bool hasManyAttributes = false;
    for (std::size_t at = text.find('<'); at != text.npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with(kCommentOpen)) {
            const std::size_t dashes = text.find("--", at + kCommentOpen.size());
            if (dashes == text.npos) {
                break;  // never closed: no parser reads further
            }
            if (!text.substr(dashes).starts_with(kCommentClose)) {
                return CostlyMarkup::DashesInComment;
            }
            at = dashes + kCommentClose.size();
        } else if (const LiteralSection* section = rest.starts_with(kCdataSection.open) ? &kCdataSection
                                                   : rest.starts_with(kProcessingInstruction.open)
                                                       ? &kProcessingInstruction
                                                       : nullptr) {
            const std::size_t close = text.find(section->close, at + section->open.size());
            if (close == text.npos) {
                break;
            }
            at = close + section->close.size();
        } else if (rest.starts_with("</") || rest.starts_with("<!")) {
            at += 2;
        } else {
            const Tag tag = readTag(text, at);
            hasManyAttributes = hasManyAttributes || tag.attributes > kMostAttributesOfAnElement;
            at = tag.end;
        }
    }
    return hasManyAttributes ? CostlyMarkup::ManyAttributes : CostlyMarkup::None;
}

}  // namespace VaskelUnified::TextProcessUtil
