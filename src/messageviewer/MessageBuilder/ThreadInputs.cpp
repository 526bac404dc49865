#include "messageviewer/MessageBuilder/ThreadInputs.h"

#include <tessaline/ParticipantEventMessage.h>

namespace VaskelUnified {

ThreadInputs threadInputsOf(const ConversationMessage& message) {
    // Only a participant event takes another form for having replies; every kind marks a reply.
    const bool formFollowsReplies = dynamic_cast<const ParticipantEventMessage*>(&message) != nullptr;
    return {.reply = message.isReply(), .withReplies = formFollowsReplies && message.hasReplies()};
}

}  // namespace VaskelUnified
