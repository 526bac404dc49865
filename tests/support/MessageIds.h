#pragma once

#include <tessaline/ConversationMessage.h>

#include <string>

namespace VaskelUnified::Testing {

/// The ids of a list of messages in their order, separated by blanks, such as "m1 m2".
inline std::string idsOf(const MessageList& messages) {
    std::string ids;
    for (const auto& message : *messages) {
        ids += (ids.empty() ? "" : " ") + message->getMessageId();
    }
    return ids;
}

}  // namespace VaskelUnified::Testing
