#pragma once

#include "messageviewer/ConvContext.h"

/// \file
/// What the new-message banner and the new-reply banner have in common.

namespace VaskelUnified {

/// Where the page puts a banner's button.
inline constexpr char kButtonAtTop[] = "top";
inline constexpr char kButtonAtBottom[] = "bottom";
inline constexpr char kNoButton[] = "none";

/// False when the message, its sender or the user's own participant is missing.
bool isMessageFromSelf(const std::shared_ptr<ConversationMessage>& message,
                       const std::shared_ptr<InstantMessageParticipant>& self);

/// Whether this is a text or a file that somebody else sent. Nothing else is worth a banner.
bool isNewsForUser(const std::shared_ptr<ConversationMessage>& message,
                   const std::shared_ptr<InstantMessageParticipant>& self);

/// The edge of the page behind which the user will find the message.
const char* getButtonPosition(const ConvContext& context, const std::string& messageId);

}  // namespace VaskelUnified
