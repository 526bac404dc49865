#pragma once

#include <tessaline/ConversationMessage.h>

namespace VaskelUnified {

/// What a message's HTML takes from its thread rather than from the message itself: whether it is a
/// reply, and whether its replies give it another form, as they give a participant event the frame of
/// an ordinary message. The framework reports a change of these as a change of other messages, so the
/// viewer compares them to tell which shown message to draw again.
struct ThreadInputs {
    bool reply = false;
    bool withReplies = false;

    bool operator==(const ThreadInputs&) const = default;
};

/// As the message stands now.
ThreadInputs threadInputsOf(const ConversationMessage& message);

}  // namespace VaskelUnified
