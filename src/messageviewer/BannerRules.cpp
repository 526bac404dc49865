#include "messageviewer/BannerRules.h"

#include <algorithm>

namespace VaskelUnified {

bool isMessageFromSelf(const std::shared_ptr<ConversationMessage>& message,
                       const std::shared_ptr<InstantMessageParticipant>& self) {
    const auto sender = message ? message->getSender() : nullptr;
    return sender && self && sender->getUri() == self->getUri();
}

bool isNewsForUser(const std::shared_ptr<ConversationMessage>& message,
                   const std::shared_ptr<InstantMessageParticipant>& self) {
    const MessageKind kind = message->getMessageKind();
    return (kind == MessageKind::Text || kind == MessageKind::File) && !isMessageFromSelf(message, self);
}

const char* getButtonPosition(const ConvContext& context, const std::string& messageId) {
    const auto conversation = context.getConversation();
    const auto messages = conversation ? conversation->getMessages() : nullptr;
    if (!messages) {
        return kButtonAtBottom;
    }
    const auto find = [&](const std::string& id) {
        return std::ranges::find_if(*messages,
                                    [&](const auto& each) { return each && each->getMessageId() == id; });
    };
    const auto scrolledTo = context.getTopLevelMessage(context.getScrollPosition().messageId);
    const auto pagePosition = scrolledTo ? find(scrolledTo->getMessageId()) : messages->end();
    return find(messageId) < pagePosition ? kButtonAtTop : kButtonAtBottom;
}

}  // namespace VaskelUnified
