#pragma once

#include <tessaline/ConversationMessage.h>

#include "messageviewer/MessageBuilder/DrawingInputs.h"

#include <string>
#include <vector>

namespace VaskelUnified {

/// What the view state remembers of one message.
struct ViewableMessage {
    ViewableMessage() = default;
    explicit ViewableMessage(const ConversationMessage& message);

    bool isReply() const;
    /// The id of the thread's root, which is the record's own unless it is a reply.
    const std::string& getRootId() const { return isReply() ? parentMessageId : messageId; }

    bool operator==(const ViewableMessage& other) const { return messageId == other.messageId; }

    /// What the page's drawing of the message took beyond its reported changes, once it is in view.
    DrawingInputs getDrawnWith() const { return {drawnAsReply, drawnWithReplies, drawnDeletable, drawnTime}; }
    void setDrawnWith(const DrawingInputs& inputs);

    std::string messageId;
    std::string parentMessageId;
    /// Whether the message was still being sent when the record was made.
    bool sending = false;
    /// Whether the message has been handed to the page.
    bool inView = false;
    // The drawing's inputs lie flat, so that its flags share a word with the two above.
    bool drawnAsReply = false;
    bool drawnWithReplies = false;
    bool drawnDeletable = false;
    std::int64_t drawnTime = 0;
    /// The message's time when the record was made, which only an id change may move.
    std::int64_t time = 0;
};

using ViewableMessages = std::vector<ViewableMessage>;

/// A record that two lists share, by its position in each.
struct RecordMatch {
    std::size_t fresh;
    std::size_t old;
};

/// As many records as stand in the same order in both lists, in that order. A record of either list
/// that is not among them has come, has gone or has changed its place.
std::vector<RecordMatch> matchRecords(const ViewableMessages& fresh, const ViewableMessages& old);

}  // namespace VaskelUnified
