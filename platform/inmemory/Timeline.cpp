/*
 * Keeps one conversation's messages sorted by position and cuts the loaded roots into segments at
 * each stored root. `enrol` gives a new message its id and position; `link` then enters it in the
 * full list and in a segment or thread, and `unlink` takes it out by that same position. Segment
 * keys follow from `storedRoots`, so whatever adds or erases a stored root also calls `splitAt` or
 * `joinAt`. Lists given to callers are shared, and `writable` copies them before a change.
 */
#include <inmemory/Timeline.h>

#include <inmemory/Object.h>

#include <algorithm>

namespace VaskelUnified::InMemory {
namespace {

using Messages = Timeline::Messages;

// In microseconds; the first message gets this time when it brings none.
constexpr std::int64_t kFirstTime = 1'700'000'000'000'000;
/// The key of the newest interval, which no stored root ends.
constexpr Position kOpenEnd{std::numeric_limits<std::int64_t>::max(),
                            std::numeric_limits<std::uint64_t>::max()};

// The cast throws `std::bad_cast` for anything but a `MessageState`, so the lists may hold no
// other kind of message.
MessageState& stateOf(const std::shared_ptr<ConversationMessage>& message) {
    return dynamic_cast<MessageState&>(*message);
}

Position positionOf(const std::shared_ptr<ConversationMessage>& message) {
    return stateOf(message).position;
}

// Copy on write: a count other than one means that someone shares the object or that the pointer
// is empty. The pointer then gets a copy or a new object, to which iterators taken earlier do not
// belong.
template <class T>
T& writable(std::shared_ptr<T>& shared) {
    if (shared.use_count() != 1) {
        shared = shared ? std::make_shared<T>(*shared) : std::make_shared<T>();
    }
    return *shared;
}

/// The newest end, where most changes happen, is looked at first.
Messages::const_iterator firstFrom(const Messages& messages, Position position) {
    if (messages.empty() || positionOf(messages.back()) < position) {
        return messages.end();
    }
    if (positionOf(messages.back()) == position) {
        return messages.end() - 1;
    }
    // Among positions 10, 20 and 30, 15 leads to 20, the place to insert before.
    return std::ranges::lower_bound(messages, position, {}, positionOf);
}

void insertInto(std::shared_ptr<Messages>& list, MessageState& state) {
    Messages& messages = writable(list);
    messages.insert(firstFrom(messages, state.position), state.message());
}

// The message must be in the list under its present position; had that changed first, the search
// would end elsewhere.
void eraseFrom(std::shared_ptr<Messages>& list, const MessageState& state) {
    Messages& messages = writable(list);
    messages.erase(firstFrom(messages, state.position));
}

// A snapshot: sharing the lists raises their use count, so the timeline's next change works on
// copies and these lists stay as they were.
class IntervalImpl : public Object<MessageInterval> {
public:
    IntervalImpl(MessageList roots, std::shared_ptr<const Timeline::Threads> threads, std::size_t replyCount)
        : roots(std::move(roots)), threads(std::move(threads)), replyCount(replyCount) {}

    MessageList getMessages() const override { return roots; }
    MessageList getReplies(const std::string& rootId) const override {
        const auto thread = threads->find(rootId);
        return thread == threads->end() ? std::make_shared<Messages>() : thread->second;
    }
    std::uint32_t getMessageCount() const override {
        return static_cast<std::uint32_t>(roots->size() + replyCount);
    }

private:
    MessageList roots;
    std::shared_ptr<const Timeline::Threads> threads;
    std::size_t replyCount;
};

}  // namespace

bool Timeline::add(const State& state) {
    if (!enrol(state)) {
        return false;
    }
    link(*state);
    return true;
}

bool Timeline::store(const State& state) {
    if (!enrol(state)) {
        return false;
    }
    if (state->hasParent()) {
        storedReplies.emplace(state->data.parent, state);
    } else {
        splitAt(state->position);
        storedRoots.emplace(state->position, state);
    }
    return true;
}

/// The thread goes in one sweep over the loaded messages from its first, not one for each reply.
void Timeline::remove(const State& state) {
    // This message stands as a root and in no thread, so the sweep below would not reach it.
    if (const State idless = idlessReplyTo(*state)) {
        if (idless->loaded) {
            unlink(*idless);
        } else {
            storedRoots.erase(idless->position);
            joinAt(idless->position);
        }
        forget(idless->data.id);
    }
    const auto thread = threads->find(state->data.id);
    if (thread != threads->end() && !state->hasParent()) {
        // Keeps the list alive, as the next line drops it from the map.
        const std::shared_ptr<Messages> replies = thread->second;
        writable(threads).erase(state->data.id);
        // With the thread gone from the map, `unlink` below subtracts zero and the replies are not
        // taken off twice.
        segmentOf(*state).replyCount -= replies->size();
        Messages& messages = writable(all);
        const auto first =
            messages.begin() + (firstFrom(messages, positionOf(replies->front())) - messages.cbegin());
        // The cleared flag is the mark by which `remove_if` finds the replies; the root is still
        // loaded and stays until `unlink`.
        for (const auto& reply : *replies) {
            setLoaded(stateOf(reply), false);
            forget(reply->getMessageId());
        }
        messages.erase(std::remove_if(first, messages.end(),
                                      [](const auto& message) { return !stateOf(message).loaded; }),
                       messages.end());
        state->hasLoadedReplies = false;
    }
    for (const State& reply : takeStoredReplies(state->data.id)) {
        forget(reply->data.id);
    }
    unlink(*state);
    forget(state->data.id);
}

// Takes the message out, enters it again under the new id and place, then moves its replies over.
// An id held by another message changes nothing; the message's own id is accepted, which allows a
// change of time alone.
bool Timeline::changeId(const State& state, const std::string& newId, std::optional<std::int64_t> time) {
    const std::string oldId = state->data.id;
    if (newId != oldId && known.contains(newId)) {
        return false;
    }
    // Comes before id and position change, because `unlink` finds the message by position and
    // counts its replies by id.
    unlink(*state);
    {
        const std::scoped_lock lock(mutex);
        known.erase(oldId);
        known.emplace(newId, state);
        state->data.id = newId;
    }
    if (time && *time != state->position.time) {
        place(*state, time);
    }
    link(*state);

    // `repliesTo` returns a copy, so the loop outlasts the old thread, which shrinks and then
    // vanishes.
    for (const auto& reply : repliesTo(oldId)) {
        unlink(stateOf(reply));
        stateOf(reply).data.parent = newId;
        link(stateOf(reply));
    }
    for (const State& reply : takeStoredReplies(oldId)) {
        reply->data.parent = newId;
        storedReplies.emplace(newId, reply);
    }
    if (const State idless = idlessReplyTo(*state, oldId)) {
        idless->data.parent = newId;
    }
    return true;
}

Messages Timeline::loadStored(Position from, bool backward, std::size_t count) {
    // With roots stored at 1, 2, 3 and 5, `from` 4 and a count of 2, going back moves `first` from
    // 5 to 2 and takes 2 and 3; going forward takes just 5, as the end stops the loop.
    auto first = storedRoots.upper_bound(from);
    auto last = first;
    for (; count > 0 && (backward ? first != storedRoots.begin() : last != storedRoots.end()); --count) {
        backward ? --first : ++last;
    }

    std::vector<State> roots;
    for (auto entry = first; entry != last; ++entry) {
        roots.push_back(entry->second);
    }
    // All chosen roots leave `storedRoots` before the first is linked, so `link` sees the final
    // segment keys.
    for (const State& root : roots) {
        storedRoots.erase(root->position);
        joinAt(root->position);
    }
    Messages loaded;
    for (const State& root : roots) {
        std::vector<State> thread = takeStoredReplies(root->data.id);
        // The root goes last: its replies are linked while it is not loaded and add to no segment,
        // then its own `link` counts the whole thread.
        thread.push_back(root);
        for (const State& state : thread) {
            link(*state);
            loaded.push_back(state->message());
        }
    }
    std::ranges::sort(loaded, {}, positionOf);
    return loaded;
}

Timeline::State Timeline::find(const std::string& id) const {
    const std::scoped_lock lock(mutex);
    const auto entry = known.find(id);
    return entry != known.end() && entry->second->loaded ? entry->second : nullptr;
}

std::optional<Position> Timeline::rootPosition(const std::string& id) const {
    State state = id.empty() ? nullptr : find(id);
    if (state && state->hasParent()) {
        state = find(state->data.parent);
    }
    return state ? std::optional(state->position) : std::nullopt;
}

std::shared_ptr<MessageInterval> Timeline::interval(const std::string& id) const {
    if (segments.empty()) {
        return std::make_shared<IntervalImpl>(std::make_shared<Messages>(), threads, 0);
    }
    const auto position = rootPosition(id);
    // An empty id, or one whose root is not loaded, gives the newest interval, which has the
    // greatest key.
    const auto segment = position ? segments.find(segmentKey(*position)) : std::prev(segments.end());
    return std::make_shared<IntervalImpl>(segment->second.roots, threads, segment->second.replyCount);
}

bool Timeline::isInSameInterval(const std::string& firstId, const std::string& secondId) const {
    const auto first = rootPosition(firstId);
    const auto second = rootPosition(secondId);
    // Roots share an interval when the same stored root comes next. With one stored at 20, roots
    // at 10 and 15 both lead to it, while 25 leads to the end.
    return first && second && storedRoots.upper_bound(*first) == storedRoots.upper_bound(*second);
}

bool Timeline::hasStored(bool backward) const {
    if (storedRoots.empty() || segments.empty()) {
        return backward && !storedRoots.empty();
    }
    // With roots loaded at 10 and 30 and one stored at 20, both directions give true.
    return backward ? storedRoots.begin()->first < positionOf(segments.rbegin()->second.roots->back())
                    : storedRoots.rbegin()->first > positionOf(segments.begin()->second.roots->front());
}

bool Timeline::enrol(const State& state) {
    const std::scoped_lock lock(mutex);
    if (!known.emplace(state->data.id, state).second) {
        return false;
    }
    place(*state, state->data.time);
    return true;
}

void Timeline::forget(const std::string& id) {
    const std::scoped_lock lock(mutex);
    known.erase(id);
}

void Timeline::place(MessageState& state, std::optional<std::int64_t> time) {
    const std::int64_t next = latestTime ? secondAfter(*latestTime) : kFirstTime;
    // The growing sequence number keeps messages of equal time in the order they were placed and
    // makes every position unique.
    state.position = {time.value_or(next), ++sequence};
    latestTime = std::max(latestTime.value_or(state.position.time), state.position.time);
}

void Timeline::link(MessageState& state) {
    insertInto(all, state);
    const std::size_t replyCount = replyCountOf(state.data.id);
    state.hasLoadedReplies = replyCount > 0;
    if (!state.hasParent()) {
        Segment& segment = segmentOf(state);
        insertInto(segment.roots, state);
        segment.replyCount += replyCount;
    } else {
        insertInto(writable(threads)[state.data.parent], state);
        if (const State parent = find(state.data.parent)) {
            parent->hasLoadedReplies = true;
            // Segments count replies to roots, so a reply to a reply adds zero.
            segmentOf(*parent).replyCount += parent->hasParent() ? 0 : 1;
        }
    }
    // Comes last, so that `find` on another thread does not return a message that is still being
    // entered.
    setLoaded(state, true);
}

void Timeline::unlink(MessageState& state) {
    setLoaded(state, false);
    eraseFrom(all, state);
    if (!state.hasParent()) {
        const auto segment = segments.find(segmentKey(state.position));
        eraseFrom(segment->second.roots, state);
        segment->second.replyCount -= replyCountOf(state.data.id);
        // `hasStored` reads the first and last root of segments, so no empty one may remain.
        if (segment->second.roots->empty()) {
            segments.erase(segment);
        }
        return;
    }
    auto& thread = writable(threads)[state.data.parent];
    eraseFrom(thread, state);
    if (const State parent = find(state.data.parent)) {
        parent->hasLoadedReplies = !thread->empty();
        segmentOf(*parent).replyCount -= parent->hasParent() ? 0 : 1;
    }
    // `remove` reads the first reply of a thread it finds, so an empty thread must go.
    if (thread->empty()) {
        threads->erase(state.data.parent);
    }
}

void Timeline::setLoaded(MessageState& state, bool loaded) {
    const std::scoped_lock lock(mutex);
    state.loaded = loaded;
}

Messages Timeline::repliesTo(const std::string& id) const {
    const auto thread = threads->find(id);
    return thread == threads->end() ? Messages() : *thread->second;
}

std::size_t Timeline::replyCountOf(const std::string& id) const {
    const auto thread = threads->find(id);
    return thread == threads->end() ? 0 : thread->second->size();
}

// `upper_bound` passes over a stored root at the position itself, so the key is the same before
// and after that root is stored or erased.
Position Timeline::segmentKey(Position position) const {
    const auto nextStored = storedRoots.upper_bound(position);
    return nextStored == storedRoots.end() ? kOpenEnd : nextStored->first;
}

/// The smaller part moves; the larger keeps its list under the key that now fits it.
void Timeline::splitAt(Position stored) {
    const auto segment = segments.find(segmentKey(stored));
    if (segment == segments.end()) {
        return;
    }
    const Messages& roots = *segment->second.roots;
    const auto split = firstFrom(roots, stored);
    if (split == roots.begin()) {
        return;
    }
    if (split == roots.end()) {
        // Every root lies before it, so it ends their interval now; no part of it is left empty.
        auto whole = segments.extract(segment);
        whole.key() = stored;
        segments.insert(std::move(whole));
        return;
    }
    // Take roots 10, 20, 30 and 40. Storing 15 moves 10 out under the key 15, and the rest keep
    // theirs. Storing 35 moves 40 out, and the front is keyed 35 instead.
    const bool frontIsSmaller = split - roots.begin() <= roots.end() - split;
    Segment moved;
    Messages& part = writable(moved.roots);
    part.assign(frontIsSmaller ? roots.begin() : split, frontIsSmaller ? split : roots.end());
    for (const auto& root : part) {
        moved.replyCount += replyCountOf(root->getMessageId());
    }
    Messages& kept = writable(segment->second.roots);
    // Given as offsets, because `kept` may be a fresh copy to which `split` does not belong.
    kept.erase(frontIsSmaller ? kept.begin() : kept.begin() + (split - roots.begin()),
               frontIsSmaller ? kept.begin() + static_cast<std::ptrdiff_t>(part.size()) : kept.end());
    segment->second.replyCount -= moved.replyCount;
    if (frontIsSmaller) {
        segments.emplace(stored, std::move(moved));
        return;
    }
    // The front must give up its key first; `emplace` would otherwise find it taken and add
    // nothing.
    auto front = segments.extract(segment);
    front.key() = stored;
    segments.insert(std::move(front));
    segments.emplace(segmentKey(stored), std::move(moved));
}

// Say 1 and 4 are loaded and 2 and 3 stored. When 2 goes, the segment of 1 is merely keyed 3; when
// 3 goes, it merges with the segment of 4.
void Timeline::joinAt(Position unstored) {
    const auto earlier = segments.find(unstored);
    if (earlier == segments.end()) {
        return;
    }
    const Position laterKey = segmentKey(unstored);
    const auto later = segments.find(laterKey);
    if (later != segments.end() && earlier->second.roots->size() <= later->second.roots->size()) {
        Messages& roots = writable(later->second.roots);
        roots.insert(roots.begin(), earlier->second.roots->begin(), earlier->second.roots->end());
        later->second.replyCount += earlier->second.replyCount;
        segments.erase(earlier);
        return;
    }
    if (later != segments.end()) {
        Messages& roots = writable(earlier->second.roots);
        roots.insert(roots.end(), later->second.roots->begin(), later->second.roots->end());
        earlier->second.replyCount += later->second.replyCount;
        segments.erase(later);
    }
    // The later segment is erased by now, so its key is free for the joined one.
    auto joined = segments.extract(earlier);
    joined.key() = laterKey;
    segments.insert(std::move(joined));
}

// The id is passed separately because `changeId` asks after renaming the root, while the reply
// still names the old id.
Timeline::State Timeline::idlessReplyTo(const MessageState& root, const std::string& rootId) const {
    const auto idless = known.find("");
    if (root.hasParent() || rootId.empty() || idless == known.end() || idless->second.get() == &root) {
        return nullptr;
    }
    return idless->second->data.parent == rootId ? idless->second : nullptr;
}

std::vector<Timeline::State> Timeline::takeStoredReplies(const std::string& id) {
    std::vector<State> replies;
    // Each `extract` takes out one entry. All are out before the caller goes on, so `changeId` can
    // put them back even under the same id.
    while (auto node = storedReplies.extract(id)) {
        replies.push_back(std::move(node.mapped()));
    }
    return replies;
}

}  // namespace VaskelUnified::InMemory
