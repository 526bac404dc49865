#include "utils/TextProcess/EmoticonReplacer.h"

#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>
#include <coreutils/XmlUtils.h>
#include "frame/LogHelper.h"
#include "frame/Table.h"
#include "utils/TextProcess/CostlyMarkup.h"
#include "utils/TextProcess/HtmlFragment.h"
#include "utils/TextProcess/TemplateFiller.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

/// In this order, each on the outcome of the one before. The outcome is both the key's form in escaped
/// text and an expression that matches exactly that.
constexpr Row<std::string_view, std::string_view> kKeyEscapes[] = {
    {"\\<", "&lt;"}, {"\\>", "&gt;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\\", "\\\\"}, {"[", "\\["},
    {"^", "\\^"},    {"$", "\\$"},    {".", "\\."},  {"|", "\\|"},  {"?", "\\?"},   {"*", "\\*"},
    {"+", "\\+"},    {"(", "\\("},    {")", "\\)"},  {"{", "\\{"},  {"}", "\\}"}};

/// Where the apostrophe of a key may stand as an entity.
constexpr std::string_view kApostropheEntities[] = {"&#39;", "&apos;"};

/// The scripts whose words are not separated by spaces: kana, CJK ideographs, Hangul.
constexpr Row<char32_t, char32_t> kCjkRanges[] = {
    {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x4E00, 0x62FF}, {0x6300, 0x77FF}, {0x7800, 0x8CFF},
    {0x8D00, 0x9FCC}, {0x3400, 0x4DB5}, {0xAC00, 0xD7AF}, {0x1100, 0x11FF}, {0x3130, 0x318F}};

/// A key after one of these would be the end of a word, or of a face of its own such as "(y)".
bool isWordCharacter(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte == '(' || byte == '|';
}

bool isAsciiAlphanumeric(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9');
}

/// Where "^" and "$" see the end of a line.
bool isLineSeparator(char character) {
    return character == '\n' || character == '\r' || character == '\f';
}

bool isWhiteSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

bool isAnimatedEmoticon(const EmoticonInfo& info) {
    return endsWith(toLowercase(info.image), ".gif");
}

/// The expression back to the text it matches.
std::string literalOf(std::string_view escapedKey) {
    std::string literal;
    for (std::size_t at = 0; at < escapedKey.size(); ++at) {
        if (escapedKey[at] == '\\' && at + 1 < escapedKey.size()) {
            ++at;
        }
        literal += escapedKey[at];
    }
    return literal;
}

/// Which boundaries between bytes lie inside an entity or a tag, where no key may begin or end.
class Boundaries {
public:
    explicit Boundaries(std::string_view text) {
        if (text.find_first_of("&<") == text.npos) {
            return;
        }
        forbidden.assign(text.size() + 1, false);
        const std::vector<TagEnd> tagEnds = findTagEnds(text);
        auto nextTag = tagEnds.begin();
        for (std::size_t at = 0; at < text.size();) {
            if (text[at] == '&') {
                at = markEntity(text, at);
            } else if (text[at] == '<') {
                while (nextTag->open < at) {
                    ++nextTag;
                }
                at = nextTag->end == text.npos ? at + 1 : markInside(at, nextTag->end + 1);
            } else {
                ++at;
            }
        }
    }

    bool allows(std::size_t boundary) const { return forbidden.empty() || !forbidden[boundary]; }

private:
    struct TagEnd {
        std::size_t open;
        std::size_t end;  ///< of the first ">" outside quotes after `open`; npos for none
    };

    /// For every "<", in order. Found from the back in one pass, since a tag that is never closed
    /// would otherwise be looked for again from each "<" inside it.
    static std::vector<TagEnd> findTagEnds(std::string_view text) {
        std::vector<TagEnd> ends;
        // Where the first ">" outside quotes lies, from the byte after the current one on, in each state.
        std::size_t outside = text.npos;
        std::size_t inSingle = text.npos;
        std::size_t inDouble = text.npos;
        for (std::size_t at = text.size(); at-- > 0;) {
            const char character = text[at];
            if (character == '<') {
                ends.push_back({at, outside});
            }
            const std::size_t nextOutside = character == '>'    ? at
                                            : character == '\'' ? inSingle
                                            : character == '"'  ? inDouble
                                                                : outside;
            inSingle = character == '\'' ? outside : inSingle;
            inDouble = character == '"' ? outside : inDouble;
            outside = nextOutside;
        }
        std::ranges::reverse(ends);
        return ends;
    }

    std::size_t markEntity(std::string_view text, std::size_t ampersand) {
        std::size_t end = ampersand + 1;
        while (end < text.size() && (isAsciiAlphanumeric(text[end]) || text[end] == '#')) {
            ++end;
        }
        if (end < text.size() && text[end] == ';' && end > ampersand + 1) {
            markInside(ampersand, end + 1);
        }
        return end;
    }

    /// Returns `end`.
    std::size_t markInside(std::size_t begin, std::size_t end) {
        std::fill(forbidden.begin() + static_cast<std::ptrdiff_t>(begin) + 1,
                  forbidden.begin() + static_cast<std::ptrdiff_t>(end), true);
        return end;
    }

    std::vector<bool> forbidden;
};

}  // namespace

/// All keys of the table at one moment, searched as one expression would search the alternation of
/// them: at each position the longest key that fits wins. Written out rather than compiled, since an
/// expression of some hundred alternatives looks at every character once for each of them.
class EmoticonReplacer::Matcher {
public:
    struct Key {
        std::string literal;
        bool animated = false;
        /// So that the "://" of a web address is no face.
        bool notBeforeSlash = false;
        EmoticonInfo info;
    };

    struct Found {
        std::size_t keyBegin;
        std::size_t keyEnd;
        const Key* key;
    };

    Matcher(const std::map<std::string, EmoticonInfo>& emoticons, bool cjk) : cjk(cjk) {
        for (const auto& [escapedKey, info] : emoticons) {
            Key key{.literal = literalOf(escapedKey),
                    .animated = escapedKey != ":/" && isAnimatedEmoticon(info),
                    .notBeforeSlash = escapedKey == ":/",
                    .info = info};
            if (!key.literal.empty()) {  // an empty key would match everywhere
                byFirstByte[static_cast<unsigned char>(key.literal.front())].push_back(std::move(key));
            }
        }
        for (auto& keys : byFirstByte) {
            std::ranges::stable_sort(keys, std::greater<>(),
                                     [](const Key& key) { return key.literal.size(); });
        }
    }

    /// False for text in which no key can begin, which is most of it.
    bool mayHoldKey(std::string_view text) const {
        return std::ranges::any_of(text, [&](char character) {
            return !byFirstByte[static_cast<unsigned char>(character)].empty();
        });
    }

    /// The first key from `start` on. Each search treats `start` as the beginning of the text: a line
    /// starts there, and nothing before it is seen.
    std::optional<Found> search(std::string_view text, std::size_t start,
                                const Boundaries& boundaries) const {
        const Scope scope{text, start, boundaries};
        for (std::size_t at = start; at < text.size(); ++at) {
            // First the character before the key, then the start of a line with none.
            const char before = text[at];
            if ((cjk || !isWordCharacter(before)) && before != ':' && before != ';') {
                if (const Key* key = keyAt(scope, at + 1)) {
                    return Found{at + 1, at + 1 + key->literal.size(), key};
                }
            }
            const bool afterFace = at > start && (text[at - 1] == ':' || text[at - 1] == ';');
            if (scope.startsLine(at) && !afterFace) {
                if (const Key* key = keyAt(scope, at)) {
                    return Found{at, at + key->literal.size(), key};
                }
            }
        }
        return std::nullopt;
    }

private:
    struct Scope {
        std::string_view text;
        std::size_t start;
        const Boundaries& boundaries;

        bool startsLine(std::size_t at) const {
            return at == start || (isLineSeparator(text[at - 1]) &&
                                   !(text[at - 1] == '\r' && at < text.size() && text[at] == '\n'));
        }
        bool endsLine(std::size_t at) const {
            return at == text.size() ||
                   (isLineSeparator(text[at]) && !(text[at] == '\n' && at > start && text[at - 1] == '\r'));
        }
    };

    const Key* keyAt(const Scope& scope, std::size_t at) const {
        const std::string_view text = scope.text;
        if (at >= text.size() || !scope.boundaries.allows(at)) {
            return nullptr;
        }
        for (const Key& key : byFirstByte[static_cast<unsigned char>(text[at])]) {
            const std::size_t end = at + key.literal.size();
            if (!text.substr(at).starts_with(key.literal) || !scope.boundaries.allows(end)) {
                continue;
            }
            if (key.animated && !(scope.startsLine(at) && scope.endsLine(end))) {
                continue;
            }
            if (key.notBeforeSlash && end < text.size() && text[end] == '/') {
                continue;
            }
            return &key;
        }
        return nullptr;
    }

    bool cjk;
    std::array<std::vector<Key>, 256> byFirstByte;
};

namespace {

/// `&`, `<`, `>` and `"` as entities: the form of text in which keys are looked for.
std::string escapeForKeys(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

/// Whether the HTML parser could make an anchor of the text.
bool mayHoldAnchor(std::string_view text) {
    for (std::size_t at = text.find('<'); at != text.npos; at = text.find('<', at + 1)) {
        if (at + 1 < text.size() && toAsciiLowercase(text[at + 1]) == 'a') {
            return true;
        }
    }
    return false;
}

}  // namespace

void FaceLayout::addText(std::string_view text) {
    const auto space = std::ranges::find_if_not(text, isWhiteSpace);
    hasOtherText = hasOtherText || space != text.end();
    spaces += text.size();
}

void FaceLayout::addFace() {
    // At most one character of white space after a face, and one before the next.
    hasOtherText = hasOtherText || spaces > (faces == 0 ? 1 : 2);
    spaces = 0;
    ++faces;
}

bool FaceLayout::isOnlyFaces() const {
    return !hasOtherText && faces >= 1 && faces <= 3 && spaces <= 1;
}

std::string escapeEmoticonKey(std::string_view key) {
    std::string escaped(key);
    for (const auto& [from, to] : kKeyEscapes) {
        replaceAll(escaped, from, to);
    }
    return escaped;
}

bool containsCjk(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        if (static_cast<unsigned char>(text[position]) < 0x80) {  // most of it, and never of those scripts
            ++position;
            continue;
        }
        const char32_t character = readUtf8(text, position);
        if (std::ranges::any_of(kCjkRanges, [&](const auto& range) {
                return character >= range.key && character <= range.value;
            })) {
            return true;
        }
    }
    return false;
}

std::string generateUUId() {
    boost::uuids::random_generator generate;
    std::string identifier = to_string(generate());
    HALVANE_LOG_INFO("non android generate uuid is " << identifier);
    return identifier;
}

EmoticonReplacer::EmoticonReplacer() : emoticons(std::make_shared<std::map<std::string, EmoticonInfo>>()) {}

EmoticonReplacer::~EmoticonReplacer() = default;

void EmoticonReplacer::addEmoticon(const std::string& key, const std::string& image,
                                   const std::string& extraAttributes) {
    addEmoticon(key, "", image, extraAttributes);
}

void EmoticonReplacer::addEmoticon(const std::string& key, const std::string& text, const std::string& image,
                                   const std::string& extraAttributes) {
    const EmoticonInfo info{.image = image, .text = text, .extraAttributes = extraAttributes};
    store(key, info);
    if (key.find('\'') != key.npos) {
        for (const std::string_view entity : kApostropheEntities) {
            std::string variant = key;
            replaceAll(variant, "'", entity);
            store(variant, info);
        }
    }
}

void EmoticonReplacer::store(const std::string& key, const EmoticonInfo& info) {
    emoticons->try_emplace(escapeEmoticonKey(key), info);
}

void EmoticonReplacer::setStaticEmoticonTemplate(std::string markupTemplate) {
    staticTemplate = std::move(markupTemplate);
}

void EmoticonReplacer::setAnimatedEmoticonTemplate(std::string markupTemplate) {
    animatedTemplate = std::move(markupTemplate);
}

const EmoticonReplacer::Matcher& EmoticonReplacer::matcherFor(bool cjk) {
    auto& matcher = cjk ? cjkExpression : expression;
    if (!matcher) {
        matcher = std::make_shared<const Matcher>(*emoticons, cjk);
    }
    return *matcher;
}

std::string EmoticonReplacer::replace(std::string text) {
    const ScopedLock locked(lock);
    if (emoticons->empty()) {
        return text;
    }
    const Matcher& matcher = matcherFor(containsCjk(text));
    // libxml2 would read the attributes of a crowded element in time in the square of their number.
    // Read as it stands, the text keeps its markup all the same.
    FaceLayout layout;
    return mayHoldAnchor(text) && findCostlyHtmlMarkup(text) != CostlyMarkup::ManyAttributes
               ? replaceInTree(text, matcher)
               : replacePlainText(text, matcher, std::nullopt, layout);
}

std::string EmoticonReplacer::replaceInMessage(std::string_view text, bool large, FaceLayout& layout) {
    const ScopedLock locked(lock);
    if (emoticons->empty()) {
        layout.addText(text);
        return std::string(text);
    }
    return replacePlainText(text, matcherFor(containsCjk(text)), large, layout);
}

std::string EmoticonReplacer::replaceInTree(const std::string& text, const Matcher& matcher) const {
    HtmlFragment fragment(text);
    xmlNode* const first = fragment.firstNode();
    // Text beside the wrapping span, where a stray end tag left it, is nobody's content.
    const xmlNode* const body = first ? first->parent : nullptr;
    // In document order, which is the order of the serialisation.
    std::vector<std::pair<std::string, std::string>> replacements;
    bool metAnchor = false;
    // No recursion: the HTML parser sets no limit on nesting.
    std::vector<xmlNode*> pending{first};
    while (!pending.empty()) {
        xmlNode* const node = pending.back();
        pending.pop_back();
        if (!node) {
            continue;
        }
        pending.push_back(node->next);
        if (node->type == XML_TEXT_NODE && node->parent != body) {
            const std::string escaped = escapeForKeys(asStringView(node->content));
            FaceLayout layout;
            std::string replaced = replacePlainText(escaped, matcher, std::nullopt, layout);
            if (replaced != escaped) {
                std::string identifier = generateUUId();
                xmlNodeSetContent(node, asXmlChars(identifier));
                replacements.emplace_back(std::move(identifier), std::move(replaced));
            }
        } else if (node->type == XML_ELEMENT_NODE) {
            if (asStringView(node->name) == "a") {
                metAnchor = true;
            } else {
                pending.push_back(node->children);
            }
        }
    }
    if (!metAnchor) {
        FaceLayout layout;
        return replacePlainText(text, matcher, std::nullopt, layout);
    }

    // Each identifier stands once, after the one before: one pass puts them all in.
    const std::string serialized = fragment.serialize();
    std::string result;
    std::size_t copied = 0;
    for (const auto& [identifier, replaced] : replacements) {
        if (const std::size_t at = serialized.find(identifier, copied); at != serialized.npos) {
            result.append(serialized, copied, at - copied).append(replaced);
            copied = at + identifier.size();
        }
    }
    return result.append(serialized, copied);
}

std::string EmoticonReplacer::replacePlainText(std::string_view text, const Matcher& matcher,
                                               std::optional<bool> large, FaceLayout& layout) const {
    if (!matcher.mayHoldKey(text)) {
        layout.addText(text);
        return std::string(text);
    }
    const Boundaries boundaries(text);
    std::vector<Matcher::Found> faces;
    std::size_t previousEnd = 0;
    for (auto found = matcher.search(text, 0, boundaries); found;
         found = matcher.search(text, found->keyEnd, boundaries)) {
        faces.push_back(*found);
        layout.addText(text.substr(previousEnd, found->keyBegin - previousEnd));
        layout.addFace();
        previousEnd = found->keyEnd;
    }
    layout.addText(text.substr(previousEnd));
    if (faces.empty()) {
        return std::string(text);
    }

    const std::string_view size = large.value_or(layout.isOnlyFaces()) ? "60" : "22";
    const bool useTemplates = !staticTemplate.empty() && !animatedTemplate.empty();
    std::string result;
    std::size_t copied = 0;
    for (const auto& [keyBegin, keyEnd, key] : faces) {
        result.append(text, copied, keyBegin - copied);
        copied = keyEnd;
        const EmoticonInfo& info = key->info;
        const bool animated = isAnimatedEmoticon(info);
        const std::string escapedKey = escapeXmlChars(key->literal);
        const std::string image = escapeXmlChars(info.image);
        const std::string name = escapeXmlChars(info.text);
        if (useTemplates) {
            result += fillTemplate(animated ? animatedTemplate : staticTemplate,
                                   {escapedKey, image, name, escapedKey, size});
            continue;
        }
        result.append(R"(<img class=")").append(animated ? "emoticonAnimated" : "emoticonStatic");
        result.append(R"(" title=")").append(escapedKey);
        result.append(R"(" name=")").append(name);
        result.append(R"(" alt=")").append(escapedKey);
        result.append(R"(" src=")").append(image);
        result.append(R"(" width=")").append(size);
        result.append(R"(" height=")").append(size);
        result.append(R"(" draggable="false")").append(info.extraAttributes).append("/>");
    }
    return result.append(text.substr(copied));
}

}  // namespace VaskelUnified::TextProcessUtil
