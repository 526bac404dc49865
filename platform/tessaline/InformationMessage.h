#pragma once

#include <tessaline/ConversationMessage.h>

namespace VaskelUnified {

enum class InformationType : std::int32_t {
    SendingFailure,
    SendingGroupChatFailure,
    SendIMPolicyFailure,
    RemotePolicyFailure,
    RemotePolicyFailureForDomain,
    RemotePolicyFailureForSecuritySelf,
    RemotePolicyFailureForSecurityPeer,
    GroupChatInviteDeclined,
    IMToBlockedUser,
    SendingFailure_InvalidContent,
    GroupChatSessionConflict,
    GroupChatRoomExpired,
    IMServerLoggingEnabled,
    RoomCreated,
    NoMoreMessages,
    RoomAvatarUpdated,
    AnnouncementSet,
    AnnouncementUnset,
    ConversationTitleUpdatedMessage,
    Unsupported,
};

/// A notice that the conversation itself gives.
class HALVANE_INTERFACE InformationMessage : public ConversationMessage {
public:
    std::string getInterfaceName() const override { return "InformationMessage"; }

    virtual InformationType getInformationType() const = 0;
    /// Plain text whose meaning depends on the type, such as a space's new name.
    virtual std::string getParameter() const = 0;
};
TESSALINE_PLAIN_FAMILY(InformationMessage);

}  // namespace VaskelUnified
