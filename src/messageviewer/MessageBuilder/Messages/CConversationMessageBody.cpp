#include <coreutils/XmlUtils.h>

#include <algorithm>
#include <map>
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

/// The mentions of a body and what each becomes, found by the element's exact text, in the order in
/// which the body's scan met them.
class MentionReplacements {
public:
    struct Entry {
        std::string replacement;
        std::size_t order;
    };

    /// Keeps the first replacement of an element. The body that `element` views must outlive this.
    void add(std::string_view element, std::string replacement) {
        const std::size_t order = byElement.size();
        byElement.try_emplace(element, Entry{std::move(replacement), order});
    }

    bool empty() const { return byElement.empty(); }

    const Entry* find(std::string_view element) const {
        const auto entry = byElement.find(element);
        return entry != byElement.end() ? &entry->second : nullptr;
    }

private:
    /// Shorter first, then byte by byte: a lookup reads the element's bytes only against entries of
    /// its length, so a long element is not read once for every mention that starts inside it. A
    /// sender chooses these texts, so there is no hash whose collisions they could arrange either.
    struct ShorterFirst {
        bool operator()(std::string_view a, std::string_view b) const {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };

    std::map<std::string_view, Entry, ShorterFirst> byElement;
};

/// Where one of the elements stands in a text.
struct Occurrence {
    std::size_t start;
    std::size_t end;
    const MentionReplacements::Entry* entry;
};

/// Every place in `text` where one of the elements stands, overlapping places included. A mention
/// element runs from its "<mention" to the first ">" and on to the first "</mention>" after that, so
/// each "<mention" starts at most one of them.
std::vector<Occurrence> findOccurrences(std::string_view text, const MentionReplacements& replacements) {
    std::vector<Occurrence> occurrences;
    // The first ">" and "</mention>" behind a place serve every later place before them.
    std::size_t tagEnd = 0;
    std::size_t elementEnd = 0;
    bool tagEndKnown = false;
    bool elementEndKnown = false;
    for (std::size_t start = text.find(kMentionStart); start != std::string::npos;
         start = text.find(kMentionStart, start + 1)) {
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
        if (const auto* entry = replacements.find(text.substr(start, end - start))) {
            occurrences.push_back({start, end, entry});
        }
    }
    return occurrences;
}

/// `text` as replacing every occurrence of each element in turn, in the order of the scan, leaves it:
/// an element replaced earlier takes away the places of later ones that overlap it, as when a mention
/// met first stands again inside the text of another. No replacement holds a mention, so none makes
/// a new place.
std::string replaceElements(const std::string& text, const MentionReplacements& replacements) {
    std::vector<Occurrence> occurrences = findOccurrences(text, replacements);
    std::ranges::sort(occurrences, [](const Occurrence& a, const Occurrence& b) {
        return a.entry->order != b.entry->order ? a.entry->order < b.entry->order : a.start < b.start;
    });
    std::map<std::size_t, const Occurrence*> replaced;  // by start; none overlap
    for (const Occurrence& occurrence : occurrences) {
        const auto next = replaced.lower_bound(occurrence.start);
        const bool overlapsNext = next != replaced.end() && next->first < occurrence.end;
        const bool overlapsPrevious =
            next != replaced.begin() && std::prev(next)->second->end > occurrence.start;
        if (!overlapsNext && !overlapsPrevious) {
            replaced.emplace_hint(next, occurrence.start, &occurrence);
        }
    }
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const auto& [start, occurrence] : replaced) {
        result.append(text, copied, start - copied).append(occurrence->entry->replacement);
        copied = occurrence->end;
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
    // The body is markup: the uri and name it holds are what its references stand for.
    const std::string uriInBody = extractAttributeValue("uri", startTag);
    const std::string uri = OstrimCoreUtils::XmlUtils::unescapeXmlChars(uriInBody);
    const std::string_view displayText = innerText.substr(1);
    const std::string name = encodeHtml(displayText);
    const std::string uriInMarkup = encodeHtml(uriInBody);
    if (displayType == "contactCard") {
        const std::string avatar = buildAvatar(
            false, uri, OstrimCoreUtils::XmlUtils::unescapeXmlChars(displayText), uriInMarkup, name);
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
