/*
 * Holds a chat in memory whose owner adds, edits, stores and removes messages and answers the
 * fetches that were asked for. A `Timeline` keeps the messages and their places, while the code
 * here builds them, finds their people and tells the listeners. Changes are made first and
 * reported afterwards, so a listener that reads back sees the new state. A fetch waits in a queue
 * until `deliverFetches` or `failFetches` answers it. People join the first time their uri is
 * mentioned.
 */
#include <inmemory/Conversation.h>

#include <coreutils/XmlUtils.h>
#include <inmemory/Timeline.h>

namespace VaskelUnified::InMemory {
namespace {

// A snapshot: it does not follow later loading or storing, so a caller has to ask for a new one
// after a change.
class CapabilitiesImpl : public Object<InstantMessageConversationCapabilities> {
public:
    CapabilitiesImpl(bool older, bool newer) : older(older), newer(newer) {}

    bool canFetchOlderMessages() const override { return older; }
    bool canFetchNewerMessages() const override { return newer; }

private:
    bool older;
    bool newer;
};

MessageList listOf(MessageState& state) {
    return shareList(Timeline::Messages{state.message()});
}

}  // namespace

ConversationImpl::ConversationImpl(ConversationOptions options, std::shared_ptr<ContactServiceImpl> contacts,
                                   std::shared_ptr<TextCallbacks> textCallbacks)
    : settings(options.settings),
      messagesNotifier(std::make_shared<ListNotifier<ConversationMessage>>()),
      participantsNotifier(std::make_shared<ListNotifier<InstantMessageParticipant>>()),
      contacts(std::move(contacts)),
      textCallbacks(std::move(textCallbacks)),
      timeline(std::make_unique<Timeline>()),
      id(std::move(options.id)) {
    // The parameter `contacts` has been moved from and hides the member, hence `this->`. The
    // service needs its `selfUri` before the conversation is made.
    self = participant(this->contacts->selfUri);
}

// Defined here because destroying the timeline needs its complete type, which the header only
// declares.
ConversationImpl::~ConversationImpl() {
    abandonPreviews();
}

// Messages

MessageList ConversationImpl::addAll(std::vector<Message> messages) {
    const bool wasRead = read;
    Timeline::Messages added;
    for (Message& message : messages) {
        const auto state = makeMessage(std::move(message));
        if (timeline->add(state)) {
            added.push_back(state->message());
            // Goes from read to unread, not back: history, the user's own messages and those
            // without a sender leave it as it was. An own message followed by a live one from
            // somebody else gives true, then false. It is settled before the listeners run.
            read = read && (!state->sender || state->data.history || isSelf(state->data.from));
        }
    }
    MessageList list = shareList(std::move(added));
    if (!list->empty()) {
        messagesNotifier->fire({.added = list});
    }
    // A listener may have read the messages already.
    if (wasRead && !read) {
        readNotifier->fire();
    }
    return list;
}

bool ConversationImpl::edit(const std::string& messageId, const std::string& text,
                            std::optional<std::int64_t> time) {
    return changeMessage(messageId, [&](Message& message) {
        message.text = text;
        message.body = makeBody(text, message.from);
        // The lookup finds the message, because `changeMessage` runs this only for an id that it
        // has found itself.
        message.editedTime = time.value_or(secondAfter(getMessageById(messageId)->getTimestamp()));
    });
}

bool ConversationImpl::remove(const std::string& messageId) {
    const auto state = timeline->find(messageId);
    if (!state) {
        return false;
    }
    timeline->remove(state);
    messagesNotifier->fire({.removed = listOf(*state)});
    return true;
}

bool ConversationImpl::changeId(const std::string& oldId, const std::string& newId,
                                std::optional<std::int64_t> time) {
    const auto state = timeline->find(oldId);
    if (!state || !timeline->changeId(state, newId, time)) {
        return false;
    }
    callbacks.notify(&IMConversationCallback::onMessageIdChanged, oldId, newId);
    return true;
}

bool ConversationImpl::setSendState(const std::string& messageId, bool sending, bool failed) {
    return changeMessage(messageId, [&](Message& message) {
        message.sending = sending;
        message.sendFailed = failed;
    });
}

bool ConversationImpl::setFlagged(const std::string& messageId, bool flagged) {
    return changeMessage(messageId, [&](Message& message) { message.flagged = flagged; });
}

bool ConversationImpl::canDeleteMessage(const std::string& messageId) const {
    const auto state = timeline->find(messageId);
    const bool moderator = self && self->getRole() == ParticipantRole::Moderator;
    // The setting wins even for an unknown id. Otherwise the message must be loaded, and testing
    // `state` first guards the access to its sender.
    return settings.canDelete.value_or(state && (moderator || isSelf(state->data.from)));
}

MessageList ConversationImpl::getMessages() const {
    return timeline->messages();
}

std::shared_ptr<ConversationMessage> ConversationImpl::getMessageById(const std::string& messageId) const {
    const auto state = timeline->find(messageId);
    return state ? state->message() : nullptr;
}

std::shared_ptr<MessageState> ConversationImpl::makeMessage(Message message) {
    const auto participantOrNone = [&](const std::string& uri, const std::string& name) {
        return uri.empty() ? nullptr : participant(uri, name);
    };
    // A body that came with the message is kept, and a message without text gets none. This has to
    // precede the move into `MessageState::make`, after which `state->data` holds the values.
    if (!message.body && !message.text.empty()) {
        message.body = makeBody(message.text, message.from);
    }
    auto state = MessageState::make(std::move(message));
    state->sender = participantOrNone(state->data.from, state->data.name);
    state->subject = participantOrNone(state->data.subject, state->data.subjectName);
    return state;
}

std::string ConversationImpl::makeBody(const std::string& text, const std::string& senderUri) const {
    const auto registered = textCallbacks->all();
    if (registered.empty()) {
        return OstrimCoreUtils::XmlUtils::encodePlainTextAsXHTML(text);
    }
    return registered.front()->preprocessRichText(text, /*keepAllMarkup=*/false,
                                                  /*reformatIncoming=*/!isSelf(senderUri), /*fromBot=*/false);
}

// Applies the change to the loaded data in place and reports it once afterwards. For an unknown id
// `change` is not run and nothing fires.
bool ConversationImpl::changeMessage(const std::string& messageId,
                                     const std::function<void(Message&)>& change) {
    const auto state = timeline->find(messageId);
    if (!state) {
        return false;
    }
    change(state->data);
    messagesNotifier->fire({.changed = listOf(*state)});
    return true;
}

// History

bool ConversationImpl::store(Message message) {
    message.history = true;
    return timeline->store(makeMessage(std::move(message)));
}

void ConversationImpl::fetchMoreMessages(const std::string& boundaryId, bool backward) {
    // The answers empty this queue, while `requests` keeps a record of its own for the owner.
    pendingFetches.push_back({.boundaryId = boundaryId, .backward = backward});
    requests.fetches.push_back(pendingFetches.back());
}

void ConversationImpl::fetchMessagesByTime(std::int64_t time, bool backward) {
    pendingFetches.push_back({.time = time, .backward = backward});
    requests.fetches.push_back(pendingFetches.back());
}

void ConversationImpl::deliverFetches() {
    // The queue is emptied first because a listener may fetch again, and appending to the vector
    // under the loop would invalidate its iterators.
    for (const Fetch& fetch : std::exchange(pendingFetches, {})) {
        deliver(fetch);
    }
}

void ConversationImpl::failFetches() {
    for (const Fetch& fetch : std::exchange(pendingFetches, {})) {
        callbacks.notify(&IMConversationCallback::onFetchMoreMessagesResult, false, fetch.backward);
    }
}

void ConversationImpl::deliver(const Fetch& fetch) {
    using Times = std::numeric_limits<std::int64_t>;
    // The starting point when the boundary id gives none. Without a time, backward starts from the
    // far end and brings the newest stored messages, and forward starts from the oldest. The
    // largest second value places the point behind the messages of the same time: backward from
    // 1000 includes those at 1000, forward begins after them.
    const Position atTime{fetch.time.value_or(fetch.backward ? Times::max() : Times::min()),
                          std::numeric_limits<std::uint64_t>::max()};
    const Position from = timeline->rootPosition(fetch.boundaryId).value_or(atTime);
    const MessageList loaded = shareList(timeline->loadStored(from, fetch.backward, settings.fetchSize));
    if (!loaded->empty()) {
        messagesNotifier->fire({.added = loaded});
    }
    // Comes after the messages, so they are in place when the callback runs. A fetch that finds
    // nothing still counts as a success.
    callbacks.notify(&IMConversationCallback::onFetchMoreMessagesResult, true, fetch.backward);
}

void ConversationImpl::setLoading(const Loading& newLoading) {
    loading = newLoading;
    loadingNotifier->fire();
}

std::shared_ptr<InstantMessageConversationCapabilities> ConversationImpl::getCapabilities() const {
    return std::make_shared<CapabilitiesImpl>(loading.canFetchOlder.value_or(timeline->hasStored(true)),
                                              loading.canFetchNewer.value_or(timeline->hasStored(false)));
}

std::shared_ptr<MessageInterval> ConversationImpl::getMessageInterval(const std::string& messageId) const {
    return timeline->interval(messageId);
}

bool ConversationImpl::isInSameInterval(const std::string& firstId, const std::string& secondId) const {
    return timeline->isInSameInterval(firstId, secondId);
}

// People

std::shared_ptr<ParticipantImpl> ConversationImpl::participant(const std::string& uri,
                                                               const std::string& name) {
    auto& entry = participants[uri];
    if (!entry) {
        entry = std::make_shared<ParticipantImpl>();
        entry->uri = uri;
        entry->contact = contacts->contact(uri, name);
        entry->name = entry->contact->getDisplayName();
        // The new entry is in the map already, hence the size less one: the user, made by the
        // constructor, gets 0 and the next person 1.
        entry->colorIndex = static_cast<std::int32_t>(participants.size() - 1);
        if (uri != contacts->selfUri) {
            others.push_back(entry);
        }
    }
    // Renames the participant only: a contact known as "Ada" keeps that name when a message calls
    // her "Ada L.".
    if (!name.empty()) {
        entry->name = name;
    }
    return entry;
}

void ConversationImpl::setReaders(const std::vector<std::string>& uris) {
    readers.clear();
    for (const std::string& uri : uris) {
        readers.push_back(participant(uri));
    }
    participantsNotifier->fire({.changed = getReaders()});
}

void ConversationImpl::startTyping(const std::string& uri) {
    setTyping(true, uri.empty() ? nullptr : participant(uri));
}

void ConversationImpl::stopTyping() {
    setTyping(false, nullptr);
}

void ConversationImpl::setTyping(bool typing, std::shared_ptr<ParticipantImpl> who) {
    // Clearing comes before setting: when the same person goes on typing, the other order would
    // leave the flag false.
    if (typist) {
        typist->typing = false;
    }
    typist = std::move(who);
    if (typist) {
        typist->typing = true;
    }
    remoteTyping = typing;
    typingNotifier->fire();
}

// The rest

void ConversationImpl::setReadState(bool isRead, std::int64_t readTime) {
    if (read != isRead || lastReadTime != readTime) {
        read = isRead;
        lastReadTime = readTime;
        readNotifier->fire();
    }
}

void ConversationImpl::markAsRead() {
    ++requests.markAsRead;
    const std::int64_t newest = getMessages()->empty() ? 0 : getMessages()->back()->getTimestamp();
    // The time does not move back: with 5000 recorded and a newest message at 3000 it stays 5000,
    // and a chat that was already read fires nothing.
    setReadState(true, std::max(lastReadTime, newest));
}

void ConversationImpl::scrollTo(const std::string& messageId) {
    scrollTarget = getMessageById(messageId);
    scrollNotifier->fire();
}

void ConversationImpl::rename(std::string newId) {
    {
        const std::scoped_lock lock(idMutex);
        id = std::move(newId);
    }
    // Fired after the lock is released: a listener that calls `getConversationId` takes the same
    // mutex, which is not recursive, and would deadlock.
    idNotifier->fire();
}

std::string ConversationImpl::getConversationId() const {
    const std::scoped_lock lock(idMutex);
    return id;
}

std::shared_ptr<InstantMessageConversationNotifiers>
ConversationImpl::getInstantMessageConversationNotifiers() {
    return shared_from_this();
}

void ConversationImpl::addIMConversationCallback(std::shared_ptr<IMConversationCallback> callback) {
    callbacks.add(std::move(callback));
}

void ConversationImpl::removeIMConversationCallback(std::shared_ptr<IMConversationCallback> callback) {
    callbacks.remove(callback);
}

}  // namespace VaskelUnified::InMemory
