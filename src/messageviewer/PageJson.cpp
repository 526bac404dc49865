#include "messageviewer/PageJson.h"

#include <coreutils/Utf8.h>

#include "frame/LogHelper.h"
#include "frame/Table.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"
#include "utils/Json.h"

namespace VaskelUnified {
namespace {

// clang-format off
constexpr Row<const char*, std::int32_t> kPageWordIds[] = {
    {"today", 6}, {"yesterday", 7},
    {"monday", 8}, {"tuesday", 9}, {"wednesday", 10}, {"thursday", 11}, {"friday", 12},
    {"saturday", 13}, {"sunday", 14},
    {"newMessages", 1}, {"newReplies", 45}, {"lastReply", 54},
    {"fetchFailed", 51}, {"retry", 52}, {"deleteMessage", 50},
};
// clang-format on

std::optional<std::string> serialise(const Json& value) {
    // Into a buffer of ours: on Windows, jansson's memory may belong to another runtime's heap.
    std::string text(json_dumpb(value.get(), nullptr, 0, 0), '\0');
    if (text.empty() || json_dumpb(value.get(), text.data(), text.size(), 0) != text.size()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> replyEntriesJson(const std::vector<NewReplyEntry>& entries) {
    const Json array(json_array());
    for (const NewReplyEntry& entry : entries) {
        const std::string time = std::to_string(toPageTimestamp(entry.lastChangeTimestamp));
        // An object that cannot be packed is null, which the array refuses.
        json_array_append_new(array.get(),
                              json_pack("{s:s, s:s, s:b}", "firstReplyID", entry.firstReplyId.c_str(),
                                        "lastChangeTimestamp", time.c_str(), "isRead", entry.isRead ? 1 : 0));
    }
    return serialise(array);
}

std::optional<std::string> localizedWordsJson(IResourceLoader* loader) {
    const Json words(json_object());
    bool complete = true;
    for (const auto& [member, textId] : kPageWordIds) {
        std::string word = loader ? loader->loadString(textId) : std::string();
        // One bad translation must not cost the page the other words.
        if (!OstrimCoreUtils::isWellFormedUtf8(word)) {
            HALVANE_LOG_WARNING("localized text " << textId << " for " << member
                                                  << " is not UTF-8; its ill-formed bytes become U+FFFD");
            word = OstrimCoreUtils::toWellFormedUtf8(word);
        }
        complete &= json_object_set_new(words.get(), member, json_stringn(word.data(), word.size())) == 0;
    }
    return complete ? serialise(words) : std::nullopt;
}

}  // namespace VaskelUnified
