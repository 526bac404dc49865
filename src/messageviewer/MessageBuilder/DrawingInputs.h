#pragma once

#include <tessaline/InstantMessageConversation.h>

#include <cstdint>

namespace VaskelUnified {

/// What a message's HTML takes from beyond the changes that the framework reports of the message: from
/// its thread, whether it is a reply and whether its replies give it another form, as they give a
/// participant event the frame of an ordinary message; from the user's role, whether its action bar
/// offers to delete it; and its time, which may come with a new id. The viewer compares them to tell
/// which shown message to draw again.
struct DrawingInputs {
    bool reply = false;
    bool withReplies = false;
    bool deletable = false;
    std::int64_t time = 0;

    bool operator==(const DrawingInputs&) const = default;
};

/// As the message stands now in the conversation, drawn with action bars or, as outside cloud mode,
/// without.
DrawingInputs drawingInputsOf(const ConversationMessage& message,
                              const InstantMessageConversation& conversation, bool withActionBars);

}  // namespace VaskelUnified
