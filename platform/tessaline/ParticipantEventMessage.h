#pragma once

#include <tessaline/ConversationMessage.h>

namespace VaskelUnified {

enum class ParticipantEventType : std::int32_t {
    Joined,
    Left,
    JoinedShare,
    LeftShare,
    DeclinedShare,
    ShareInviteSent,
    MessageDeleted,
};

/// Something that the sender did to a participant, who may be the sender.
class HALVANE_INTERFACE ParticipantEventMessage : public ConversationMessage {
public:
    std::string getInterfaceName() const override { return "ParticipantEventMessage"; }

    virtual ParticipantEventType getEventType() const = 0;
    virtual std::shared_ptr<InstantMessageParticipant> getParticipant() const = 0;
};
TESSALINE_PLAIN_FAMILY(ParticipantEventMessage);

}  // namespace VaskelUnified
