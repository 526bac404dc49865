#include <inmemory/Timeline.h>

#include <inmemory/Object.h>

#include <algorithm>

namespace VaskelUnified::InMemory {
namespace {

using Messages = Timeline::Messages;

constexpr std::int64_t kFirstTime = 1'700'000'000'000'000;

MessageState& stateOf(const std::shared_ptr<ConversationMessage>& message) {
    return dynamic_cast<MessageState&>(*message);
}

Position positionOf(const std::shared_ptr<ConversationMessage>& message) {
    return stateOf(message).position;
}

template <class T>
T& writable(std::shared_ptr<T>& shared) {
    if (shared.use_count() != 1) {
        shared = shared ? std::make_shared<T>(*shared) : std::make_shared<T>();
    }
    return *shared;
}

Messages::const_iterator firstFrom(const Messages& messages, Position position) {
    if (messages.empty() || positionOf(messages.back()) < position) {
        return messages.end();
    }
    return std::ranges::lower_bound(messages, position, {}, positionOf);
}

void insertInto(std::shared_ptr<Messages>& list, MessageState& state) {
    Messages& messages = writable(list);
    messages.insert(firstFrom(messages, state.position), state.message());
}

void eraseFrom(std::shared_ptr<Messages>& list, const MessageState& state) {
    Messages& messages = writable(list);
    messages.erase(firstFrom(messages, state.position));
}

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
        storedRoots.emplace(state->position, state);
    }
    return true;
}

void Timeline::remove(const State& state) {
    for (const auto& reply : repliesTo(state->data.id)) {
        unlink(stateOf(reply));
        forget(reply->getMessageId());
    }
    for (const State& reply : takeStoredReplies(state->data.id)) {
        forget(reply->data.id);
    }
    unlink(*state);
    forget(state->data.id);
}

bool Timeline::changeId(const State& state, const std::string& newId, std::optional<std::int64_t> time) {
    const std::string oldId = state->data.id;
    if (newId != oldId && known.contains(newId)) {
        return false;
    }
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

    for (const auto& reply : repliesTo(oldId)) {
        unlink(stateOf(reply));
        stateOf(reply).data.parent = newId;
        link(stateOf(reply));
    }
    for (const State& reply : takeStoredReplies(oldId)) {
        reply->data.parent = newId;
        storedReplies.emplace(newId, reply);
    }
    return true;
}

Messages Timeline::loadStored(Position from, bool backward, std::size_t count) {
    auto first = storedRoots.upper_bound(from);
    auto last = first;
    for (; count > 0 && (backward ? first != storedRoots.begin() : last != storedRoots.end()); --count) {
        backward ? --first : ++last;
    }

    Messages loaded;
    for (auto entry = first; entry != last; ++entry) {
        std::vector<State> thread = takeStoredReplies(entry->second->data.id);
        thread.push_back(entry->second);
        for (const State& state : thread) {
            link(*state);
            loaded.push_back(state->message());
        }
    }
    storedRoots.erase(first, last);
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
    auto first = roots->cbegin();
    auto last = roots->cend();
    if (!roots->empty()) {
        const auto nextGap = storedRoots.upper_bound(rootPosition(id).value_or(positionOf(roots->back())));
        if (nextGap != storedRoots.begin()) {
            first = firstFrom(*roots, std::prev(nextGap)->first);
        }
        if (nextGap != storedRoots.end()) {
            last = firstFrom(*roots, nextGap->first);
        }
    }
    if (first == roots->cbegin() && last == roots->cend()) {
        return std::make_shared<IntervalImpl>(roots, threads, threadedCount);
    }

    Messages part(first, last);
    std::size_t replyCount = 0;
    for (const auto& root : part) {
        replyCount += root->hasReplies() ? threads->at(root->getMessageId())->size() : 0;
    }
    return std::make_shared<IntervalImpl>(shareList(std::move(part)), threads, replyCount);
}

bool Timeline::isInSameInterval(const std::string& firstId, const std::string& secondId) const {
    const auto first = rootPosition(firstId);
    const auto second = rootPosition(secondId);
    return first && second && storedRoots.upper_bound(*first) == storedRoots.upper_bound(*second);
}

bool Timeline::hasStored(bool backward) const {
    if (storedRoots.empty() || roots->empty()) {
        return backward && !storedRoots.empty();
    }
    return backward ? storedRoots.begin()->first < positionOf(roots->back())
                    : storedRoots.rbegin()->first > positionOf(roots->front());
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
    state.position = {time.value_or(next), ++sequence};
    latestTime = std::max(latestTime.value_or(state.position.time), state.position.time);
}

void Timeline::link(MessageState& state) {
    insertInto(all, state);
    const std::size_t replyCount = repliesTo(state.data.id).size();
    state.hasLoadedReplies = replyCount > 0;
    if (!state.hasParent()) {
        insertInto(roots, state);
        threadedCount += replyCount;
    } else {
        insertInto(writable(threads)[state.data.parent], state);
        if (const State parent = find(state.data.parent)) {
            parent->hasLoadedReplies = true;
            threadedCount += parent->hasParent() ? 0 : 1;
        }
    }
    setLoaded(state, true);
}

void Timeline::unlink(MessageState& state) {
    setLoaded(state, false);
    eraseFrom(all, state);
    if (!state.hasParent()) {
        eraseFrom(roots, state);
        threadedCount -= repliesTo(state.data.id).size();
        return;
    }
    auto& thread = writable(threads)[state.data.parent];
    eraseFrom(thread, state);
    if (const State parent = find(state.data.parent)) {
        parent->hasLoadedReplies = !thread->empty();
        threadedCount -= parent->hasParent() ? 0 : 1;
    }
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

std::vector<Timeline::State> Timeline::takeStoredReplies(const std::string& id) {
    std::vector<State> replies;
    while (auto node = storedReplies.extract(id)) {
        replies.push_back(std::move(node.mapped()));
    }
    return replies;
}

}  // namespace VaskelUnified::InMemory
