#pragma once

#include <tessaline/ConversationMessage.h>

#include <cstdint>

namespace VaskelUnified {

/// What a message's HTML takes from beyond the changes that the framework reports of the message: from
/// its thread, whether it is a reply and whether its replies give it another form, as they give a
/// participant event the frame of an ordinary message; and its time, which may come with a new id. The
/// viewer compares them to tell which shown message to draw again.
struct DrawingInputs {
    bool reply = false;
    bool withReplies = false;
    std::int64_t time = 0;

    bool operator==(const DrawingInputs&) const = default;
};

/// As the message stands now.
DrawingInputs drawingInputsOf(const ConversationMessage& message);

}  // namespace VaskelUnified
