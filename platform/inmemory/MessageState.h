#pragma once

#include <inmemory/Message.h>

#include <algorithm>
#include <compare>
#include <limits>

namespace VaskelUnified::InMemory {

/// The time, in microseconds, one second later, or the latest there is.
constexpr std::int64_t secondAfter(std::int64_t time) {
    constexpr std::int64_t kSecond = 1'000'000;
    return std::min(time, std::numeric_limits<std::int64_t>::max() - kSecond) + kSecond;
}

/// A message's place in its conversation.
struct Position {
    /// In microseconds.
    std::int64_t time = 0;
    /// Orders messages of equal time.
    std::uint64_t sequence = 0;

    auto operator<=>(const Position&) const = default;
};

/// The side of a message that its conversation changes. The same object is the `ConversationMessage`.
class MessageState : public std::enable_shared_from_this<MessageState> {
public:
    /// The object of the message's kind.
    static std::shared_ptr<MessageState> make(Message data);
    virtual ~MessageState() = default;

    virtual std::shared_ptr<ConversationMessage> message() = 0;
    bool hasParent() const { return !data.id.empty() && !data.parent.empty() && data.parent != data.id; }

    bool loaded = false;
    bool hasLoadedReplies = false;
    Message data;
    Position position;
    std::shared_ptr<InstantMessageParticipant> sender;
    std::shared_ptr<InstantMessageParticipant> subject;
};

}  // namespace VaskelUnified::InMemory
