#pragma once

#include <tessaline/ParticipantEventMessage.h>

#include "messageviewer/MessageBuilder/Messages/CConversationMessage.h"

namespace VaskelUnified {

/// Somebody joined, left, added, removed or deleted: one line, or a message with a header when the
/// event takes part in a thread.
class CParticipantEventMessage final : public CConversationMessage {
public:
    using CConversationMessage::CConversationMessage;

    std::string buildHtml() override;

    /// Names the actor and the participant concerned; knows additions, removals and deletions.
    std::string buildSpaceEventText();
    /// Names only the actor; knows the share events.
    std::string buildGroupChatEventText();

private:
    struct Person {
        std::string uri;
        std::string contact;  ///< the contact element
    };
    Person resolve(const std::shared_ptr<InstantMessageParticipant>& participant) const;
};

}  // namespace VaskelUnified
