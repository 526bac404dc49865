#pragma once

#include <inmemory/MessageState.h>
#include <tessaline/InstantMessageConversation.h>

#include <map>
#include <mutex>
#include <unordered_map>

namespace VaskelUnified::InMemory {

/// The order, threads and intervals of one conversation's messages.
///
/// An interval is a run of loaded roots with no stored root between them, so a gap closes by itself
/// when its last message is loaded. Each interval keeps its own list of roots, which `interval` hands
/// out as it is. One thread at a time, except that any may call `find`.
class Timeline {
public:
    using State = std::shared_ptr<MessageState>;
    using Messages = std::vector<std::shared_ptr<ConversationMessage>>;
    /// Replies by their root's id.
    using Threads = std::unordered_map<std::string, std::shared_ptr<Messages>>;

    /// Both return false when the id is taken.
    bool add(const State& state);
    bool store(const State& state);
    /// Forgets a loaded message and its replies.
    void remove(const State& state);
    /// With a time, in microseconds, the message moves there.
    bool changeId(const State& state, const std::string& newId, std::optional<std::int64_t> time);
    /// Loads the `count` stored roots nearest to one side of `from`, with their replies; oldest first.
    Messages loadStored(Position from, bool backward, std::size_t count);

    /// Finds only what is loaded.
    State find(const std::string& id) const;
    /// The place of the message's root, if the message and the root are loaded.
    std::optional<Position> rootPosition(const std::string& id) const;
    MessageList messages() const { return all; }
    std::shared_ptr<MessageInterval> interval(const std::string& id) const;
    bool isInSameInterval(const std::string& firstId, const std::string& secondId) const;
    /// Whether any interval has stored messages on that side.
    bool hasStored(bool backward) const;

private:
    bool enrol(const State& state);
    void forget(const std::string& id);
    /// At the time, in microseconds, or one second after the latest.
    void place(MessageState& state, std::optional<std::int64_t> time);
    /// The loaded roots of one interval, and how many replies they have.
    struct Segment {
        std::shared_ptr<Messages> roots = std::make_shared<Messages>();
        std::size_t replyCount = 0;
    };

    void link(MessageState& state);
    void unlink(MessageState& state);
    void setLoaded(MessageState& state, bool loaded);
    Messages repliesTo(const std::string& id) const;
    std::size_t replyCountOf(const std::string& id) const;
    std::vector<State> takeStoredReplies(const std::string& id);
    /// The message without an id that names the root, under its id until now, as its thread's. As ids are
    /// unique there is at most one. It has no thread's place, and stands as a root, but it goes, and
    /// follows a change of id, with its thread.
    State idlessReplyTo(const MessageState& root, const std::string& rootId) const;
    State idlessReplyTo(const MessageState& root) const { return idlessReplyTo(root, root.data.id); }
    /// The key of the segment in which a root at the position belongs.
    Position segmentKey(Position position) const;
    Segment& segmentOf(const MessageState& root) { return segments[segmentKey(root.position)]; }
    /// Parts the segment around a root that is now stored, or joins the two beside one that no longer is.
    void splitAt(Position stored);
    void joinAt(Position unstored);

    /// Guards `known` and the `loaded` flags against `find`.
    mutable std::mutex mutex;
    std::unordered_map<std::string, State> known;
    /// Of all messages, loaded or stored, in microseconds.
    std::optional<std::int64_t> latestTime;
    std::uint64_t sequence = 0;

    // Loaded messages. Whoever asked for these shares them, so they are copied before a change if need be.
    std::shared_ptr<Messages> all = std::make_shared<Messages>();
    /// By the position of the stored root that ends each interval; the newest under the greatest position.
    std::map<Position, Segment> segments;
    std::shared_ptr<Threads> threads = std::make_shared<Threads>();

    std::map<Position, State> storedRoots;
    std::multimap<std::string, State> storedReplies;
};

}  // namespace VaskelUnified::InMemory
