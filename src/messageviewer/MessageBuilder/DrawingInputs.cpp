#include "messageviewer/MessageBuilder/DrawingInputs.h"

#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/InstantMessage.h>
#include <tessaline/ParticipantEventMessage.h>

namespace VaskelUnified {

DrawingInputs drawingInputsOf(const ConversationMessage& message,
                              const InstantMessageConversation& conversation, bool withActionBars) {
    // Only a participant event takes another form for having replies; every kind marks a reply. Texts
    // and files alone have an action bar.
    const bool formFollowsReplies = dynamic_cast<const ParticipantEventMessage*>(&message) != nullptr;
    const bool hasActionBar =
        withActionBars && (dynamic_cast<const InstantMessage*>(&message) != nullptr ||
                           dynamic_cast<const AdvancedFileMessage*>(&message) != nullptr);
    return {.reply = message.isReply(),
            .withReplies = formFollowsReplies && message.hasReplies(),
            .deletable = hasActionBar && conversation.canDeleteMessage(message.getMessageId()) &&
                         !conversation.isActionsDisabled(),
            .time = message.getTimestamp()};
}

}  // namespace VaskelUnified
