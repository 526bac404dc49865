#include "utils/TextProcess/CostlyMarkup.h"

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

}  // namespace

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
