#include <coreutils/XmlUtils.h>

#include <unordered_map>
#include <vector>

#include "frame/Escaping.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/MessageBody.h"
#include "messageviewer/MessageBuilder/Messages/CConversationMessage.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;

constexpr std::string_view kMentionStart = "<mention";
constexpr std::string_view kMentionEnd = "</mention>";

/// The mentions of a body and what each becomes, found by the element's exact text.
class MentionReplacements {
public:
    void add(std::string_view element, std::string replacement) {
        auto& sameLength = byLength[element.size()];
        if (find(sameLength, element) == nullptr) {
            sameLength.emplace_back(element, std::move(replacement));
        }
    }

    bool empty() const { return byLength.empty(); }

    const std::string* find(std::string_view element) const {
        const auto sameLength = byLength.find(element.size());
        return sameLength != byLength.end() ? find(sameLength->second, element) : nullptr;
    }

private:
    using Entries = std::vector<std::pair<std::string_view, std::string>>;

    static const std::string* find(const Entries& entries, std::string_view element) {
        for (const auto& [text, replacement] : entries) {
            if (text == element) {
                return &replacement;
            }
        }
        return nullptr;
    }

    // Comparing lengths first keeps a long element from being read once per mention inside it.
    std::unordered_map<std::size_t, Entries> byLength;
};

/// Puts each replacement in place of every occurrence of its element in `text`, as a replace-all per
/// element would, in one pass. No replacement holds a mention, so none creates a new occurrence.
std::string replaceElements(const std::string& text, const MentionReplacements& replacements) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    // The first ">" and "</mention>" behind a place serve every later place before them.
    std::size_t tagEnd = 0;
    std::size_t elementEnd = 0;
    bool tagEndKnown = false;
    bool elementEndKnown = false;
    for (std::size_t start = text.find(kMentionStart); start != std::string::npos;) {
        if (!tagEndKnown || tagEnd < start) {
            tagEnd = text.find('>', start);
            tagEndKnown = true;
            elementEndKnown = false;
        }
        if (tagEnd == std::string::npos) {
            break;
        }
        if (!elementEndKnown) {
            elementEnd = text.find(kMentionEnd, tagEnd);
            elementEndKnown = true;
        }
        if (elementEnd == std::string::npos) {
            break;
        }
        const std::size_t end = elementEnd + kMentionEnd.size();
        if (const std::string* replacement =
                replacements.find(std::string_view(text).substr(start, end - start))) {
            result.append(text, copied, start - copied).append(*replacement);
            copied = end;
            start = text.find(kMentionStart, end);
        } else {
            start = text.find(kMentionStart, start + 1);
        }
    }
    return result.append(text, copied);
}

}  // namespace

std::string CConversationMessage::formatMessageBody(const std::string& body) {
    return replaceMentions(body);
}

std::string CConversationMessage::replaceMentions(const std::string& body) {
    std::string result = isCloudMode() ? replaceQuoteContacts(body) : body;
    // The body as it came in is scanned, the result rewritten: a mention that has become a quote's
    // contact is not found again, while the same element elsewhere is.
    MentionReplacements replacements;
    std::string_view scan = body;
    while (!scan.empty()) {
        consumeUntil(scan, kMentionStart);
        const std::string_view startTag = consumeUntil(scan, ">");
        const std::string_view innerText = consumeUntil(scan, kMentionEnd);
        if (startTag.empty() || innerText.empty() || scan.empty()) {
            break;
        }
        const std::string_view element(startTag.data(),
                                       startTag.size() + innerText.size() + kMentionEnd.size());
        if (replacements.find(element) == nullptr) {
            if (auto mention = buildMention(startTag, innerText); !mention.empty()) {
                replacements.add(element, std::move(mention));
            }
        }
    }
    return replacements.empty() ? result : replaceElements(result, replacements);
}

std::string CConversationMessage::buildMention(std::string_view startTag, std::string_view innerText) {
    const std::string displayType = extractAttributeValue("displayType", startTag);
    if (displayType != "contactCard" && displayType != "mention") {
        return {};
    }
    const std::string uri = extractAttributeValue("uri", startTag);
    const std::string_view displayText = innerText.substr(1);
    const std::string name = encodeHtml(displayText);
    const std::string uriInMarkup = encodeHtml(uri);
    if (displayType == "contactCard") {
        const std::string avatar =
            buildAvatar(false, OstrimCoreUtils::XmlUtils::unescapeXmlChars(uri),
                        OstrimCoreUtils::XmlUtils::unescapeXmlChars(displayText), uriInMarkup, name);
        return fillTemplate(kContactCard, {{"CONTACT_ID", uriInMarkup, {}},
                                           {"CONTACT_DISPLAY_NAME", name, {}},
                                           {"CONTACT_CARD_AVATAR", avatar, {}}});
    }
    const std::string type = extractAttributeValue("type", startTag);
    std::string mentionType;
    if (type == "groupMention") {
        mentionType = getBuiltInTemplate(kGroupMentionType);
    } else if (type == "person") {
        mentionType = fillTemplate(uri == selfUri ? kSelfMentionType : kOtherContactMentionType,
                                   {{"CONTACT_ID", uriInMarkup, {}}, {"CONTACT_DISPLAY_NAME", name, {}}});
    }
    return fillTemplate(kContactMention,
                        {{"MENTION_TYPE", mentionType, {}}, {"CONTACT_DISPLAY_NAME", name, {}}});
}

}  // namespace VaskelUnified
