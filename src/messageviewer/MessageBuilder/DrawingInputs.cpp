#include "messageviewer/MessageBuilder/DrawingInputs.h"

#include <tessaline/ParticipantEventMessage.h>

namespace VaskelUnified {

DrawingInputs drawingInputsOf(const ConversationMessage& message) {
    // Only a participant event takes another form for having replies; every kind marks a reply.
    const bool formFollowsReplies = dynamic_cast<const ParticipantEventMessage*>(&message) != nullptr;
    return {.reply = message.isReply(),
            .withReplies = formFollowsReplies && message.hasReplies(),
            .time = message.getTimestamp()};
}

}  // namespace VaskelUnified
