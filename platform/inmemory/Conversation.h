#pragma once

#include <inmemory/Contacts.h>
#include <inmemory/Message.h>
#include <tessaline/InstantMessageConversation.h>
#include <tessaline/TextCallbacks.h>

namespace VaskelUnified::InMemory {

class MessageState;
class PreviewerImpl;
class Timeline;

/// The first of them makes the bodies of messages. While there is none, text is escaped.
using TextCallbacks = OwningList<EmoticonRichTextReplaceCallback>;

class ParticipantImpl
    : public NotifyingObject<InstantMessageParticipant, InstantMessageParticipantNotifiers> {
public:
    std::string uri;
    std::string name;
    std::shared_ptr<ContactImpl> contact;
    Property<ParticipantRole> role{ParticipantRole::Member};
    bool typing = false;
    std::int32_t colorIndex = 0;

    std::shared_ptr<InstantMessageParticipantNotifiers> getInstantMessageParticipantNotifiers() override {
        return shared_from_this();
    }
    std::string getUri() const override { return uri; }
    std::string getDisplayName() const override { return name; }
    std::shared_ptr<Contact> getContact() const override { return contact; }
    ParticipantRole getRole() const override { return role.value; }
    bool isTyping() const override { return typing; }
    std::int32_t getColorIndex() const override { return colorIndex; }
    std::shared_ptr<PropertyNotifier> getRoleNotifier() override { return role.notifier; }
};

/// What a conversation answers, and changes without a notification.
struct ConversationSettings {
    ConversationType type = ConversationType::OneToOne;
    bool space = false;
    bool actionsDisabled = false;
    /// By default the user may delete their own messages, and a moderator everybody's.
    std::optional<bool> canDelete;
    std::int64_t fileSizeLimit = std::int64_t{100} * 1024 * 1024;
    /// How many stored messages one fetch brings, not counting their replies.
    std::size_t fetchSize = 20;
    /// Whether thumbnails and previews are delivered before their fetch returns.
    bool picturesAtOnce = false;
};

struct ConversationOptions {
    std::string id = "c1";
    ConversationSettings settings;
};

struct Loading {
    bool disabled = false;
    /// By default both follow from where stored messages lie.
    std::optional<bool> canFetchOlder;
    std::optional<bool> canFetchNewer;
};

/// A call of `fetchMoreMessages` or, with a time, of `fetchMessagesByTime`.
struct Fetch {
    std::string boundaryId;
    /// In microseconds since 1970, as every time of the framework.
    std::optional<std::int64_t> time;
    bool backward = false;

    bool operator==(const Fetch&) const = default;
};

/// What a conversation has been asked to do, in order. Its owner may clear it.
struct Requests {
    std::vector<Fetch> fetches;
    /// The message id of each `fetchThumbnails`.
    std::vector<std::string> thumbnails;
    /// The file id of each `getFilePreviewer`.
    std::vector<std::string> previews;
    int markAsRead = 0;
};

/// A conversation whose owner plays the server. Each change notifies before it returns.
///
/// Messages are ordered by time, and at equal times as they were given. A message is either loaded or
/// stored; stored ones are the gaps between the intervals. Appending and finding by id take constant
/// time, and a list that has been handed out is copied only if it is still held at the next change.
///
/// An operation that returns a flag returns false, and changes nothing, when no fitting message is loaded.
class ConversationImpl
    : public NotifyingObject<InstantMessageConversation, InstantMessageConversationNotifiers> {
public:
    ConversationImpl(ConversationOptions options, std::shared_ptr<ContactServiceImpl> contacts,
                     std::shared_ptr<TextCallbacks> textCallbacks);
    ~ConversationImpl() override;

    ConversationSettings settings;
    Requests requests;
    /// The user; set it to an empty pointer for a conversation without.
    std::shared_ptr<ParticipantImpl> self;
    OwningList<IMConversationCallback> callbacks;
    /// Fire these to report what has not happened, or several changes as one.
    const std::shared_ptr<ListNotifier<ConversationMessage>> messagesNotifier;
    const std::shared_ptr<ListNotifier<InstantMessageParticipant>> participantsNotifier;

    // Messages

    /// Empty when the id is taken. Somebody else's message that is no history makes the chat unread.
    template <class Kind = ConversationMessage>
    std::shared_ptr<Kind> add(Message message) {
        const MessageList added = addAll({std::move(message)});
        return added->empty() ? nullptr : std::dynamic_pointer_cast<Kind>(added->front());
    }
    /// The same with one notification for all. Returns those whose ids were free.
    MessageList addAll(std::vector<Message> messages);
    /// The time of the edit, in microseconds, is by default one second after the message.
    bool edit(const std::string& messageId, const std::string& text, std::optional<std::int64_t> time = {});
    /// A root takes its replies with it, also one without an id; only the root is reported.
    bool remove(const std::string& messageId);
    /// With a time, in microseconds, the message may also change its place. False too when the new id is
    /// taken.
    bool changeId(const std::string& oldId, const std::string& newId, std::optional<std::int64_t> time = {});
    bool setSendState(const std::string& messageId, bool sending, bool failed = false);
    bool setFlagged(const std::string& messageId, bool flagged);

    // Files

    bool changeFile(const std::string& messageId, std::int32_t fileIndex,
                    const std::function<void(File&)>& change);
    bool reportProgress(const std::string& messageId, std::int32_t fileIndex, std::int32_t percent,
                        std::int32_t bytesPerSecond = 0);
    /// Answers the waiting `fetchThumbnails`: each thumbnail that was not `Fetched` now is.
    void deliverThumbnails();
    /// Answers the waiting `fetchPreview`s on the calling thread, which may be any.
    void deliverPreviews(bool success = true);
    /// Lets go of the previewers' callbacks without an answer.
    void abandonPreviews();

    // History

    /// Keeps a message as history for a fetch to bring; a reply comes with its root. False when the id
    /// is taken.
    bool store(Message message);
    bool hasPendingFetches() const { return !pendingFetches.empty(); }
    /// Both answer the fetches that wait now, not those that the answers give rise to.
    void deliverFetches();
    void failFetches();
    void setLoading(const Loading& newLoading);

    // People

    /// The participant of the uri, who joins silently, and gets a contact, when new. A name replaces the
    /// one that they had.
    std::shared_ptr<ParticipantImpl> participant(const std::string& uri, const std::string& name = {});
    void setReaders(const std::vector<std::string>& uris);
    /// With the empty uri somebody types who is no participant.
    void startTyping(const std::string& uri);
    void stopTyping();

    // The rest

    /// `readTime` in microseconds, 0 for never.
    void setReadState(bool isRead, std::int64_t readTime);
    /// An unknown id is reported too, as no message.
    void scrollTo(const std::string& messageId);
    void rename(std::string newId);

    // InstantMessageConversation

    std::shared_ptr<InstantMessageConversationNotifiers> getInstantMessageConversationNotifiers() override;
    void addIMConversationCallback(std::shared_ptr<IMConversationCallback> callback) override;
    void removeIMConversationCallback(std::shared_ptr<IMConversationCallback> callback) override;
    std::string getConversationId() const override;
    ConversationType getConversationType() const override { return settings.type; }
    bool isSpace() const override { return settings.space; }
    bool isActionsDisabled() const override { return settings.actionsDisabled; }
    bool canDeleteMessage(const std::string& messageId) const override;
    std::int64_t getFileSizeLimit() const override { return settings.fileSizeLimit; }
    ParticipantList getParticipants() const override { return shareList(others); }
    std::shared_ptr<InstantMessageParticipant> getSelfParticipant() const override { return self; }
    ParticipantList getReaders() const override { return shareList(readers); }
    bool isRemoteTyping() const override { return remoteTyping; }
    std::shared_ptr<InstantMessageParticipant> getRemoteTypingParticipant() const override { return typist; }
    MessageList getMessages() const override;
    std::shared_ptr<ConversationMessage> getMessageById(const std::string& messageId) const override;
    std::shared_ptr<MessageInterval> getMessageInterval(const std::string& messageId) const override;
    bool isInSameInterval(const std::string& firstId, const std::string& secondId) const override;
    std::shared_ptr<ConversationMessage> getScrollToMessage() const override { return scrollTarget; }
    std::shared_ptr<InstantMessageConversationCapabilities> getCapabilities() const override;
    bool isLoadingDisabled() const override { return loading.disabled; }
    void fetchMoreMessages(const std::string& boundaryId, bool backward) override;
    void fetchMessagesByTime(std::int64_t time, bool backward) override;
    void fetchThumbnails(const std::string& messageId) override;
    std::shared_ptr<FilePreviewer> getFilePreviewer(const std::string& messageId,
                                                    const std::string& fileId) override;
    bool isRead() const override { return read; }
    std::int64_t getLastReadTime() const override { return lastReadTime; }
    void markAsRead() override;

    // InstantMessageConversationNotifiers

    std::shared_ptr<MutablePropertyListNotifier<ConversationMessage>> getMessagesNotifier() override {
        return messagesNotifier;
    }
    std::shared_ptr<MutablePropertyListNotifier<InstantMessageParticipant>> getParticipantsNotifier()
        override {
        return participantsNotifier;
    }
    std::shared_ptr<PropertyNotifier> getRemoteTypingNotifier() override { return typingNotifier; }
    std::shared_ptr<PropertyNotifier> getConversationIdNotifier() override { return idNotifier; }
    std::shared_ptr<PropertyNotifier> getReadStateNotifier() override { return readNotifier; }
    std::shared_ptr<PropertyNotifier> getScrollToMessageNotifier() override { return scrollNotifier; }
    std::shared_ptr<PropertyNotifier> getLoadingCapabilityNotifier() override { return loadingNotifier; }

private:
    using Notifier = std::shared_ptr<PropertyNotifierImpl>;

    std::shared_ptr<MessageState> makeMessage(Message message);
    std::string makeBody(const std::string& text, const std::string& senderUri) const;
    bool changeMessage(const std::string& messageId, const std::function<void(Message&)>& change);
    File* findFile(const std::string& messageId, std::int32_t fileIndex) const;
    bool isSelf(const std::string& uri) const { return self && self->uri == uri; }
    void setTyping(bool typing, std::shared_ptr<ParticipantImpl> who);
    void deliver(const Fetch& fetch);

    std::shared_ptr<ContactServiceImpl> contacts;
    std::shared_ptr<TextCallbacks> textCallbacks;
    std::unique_ptr<Timeline> timeline;

    mutable std::mutex idMutex;
    std::string id;

    std::map<std::string, std::shared_ptr<ParticipantImpl>> participants;
    std::vector<std::shared_ptr<InstantMessageParticipant>> others;
    std::vector<std::shared_ptr<InstantMessageParticipant>> readers;
    std::shared_ptr<ParticipantImpl> typist;
    bool remoteTyping = false;

    bool read = true;
    /// In microseconds.
    std::int64_t lastReadTime = 0;
    std::shared_ptr<ConversationMessage> scrollTarget;
    Loading loading;
    std::vector<Fetch> pendingFetches;
    std::vector<std::string> pendingThumbnails;
    OwningList<PreviewerImpl> previewers;

    Notifier typingNotifier = std::make_shared<PropertyNotifierImpl>();
    Notifier idNotifier = std::make_shared<PropertyNotifierImpl>();
    Notifier readNotifier = std::make_shared<PropertyNotifierImpl>();
    Notifier scrollNotifier = std::make_shared<PropertyNotifierImpl>();
    Notifier loadingNotifier = std::make_shared<PropertyNotifierImpl>();
};

}  // namespace VaskelUnified::InMemory
