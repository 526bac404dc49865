#pragma once

#include <tessaline/ConversationMessage.h>
#include <tessaline/FilePreviewer.h>
#include <tessaline/MutablePropertyListNotifier.h>

namespace VaskelUnified {

enum class ConversationType : std::int32_t { OneToOne = 0, GroupChat = 1, PersistentRoom = 2 };

/// A run of loaded messages without a gap, as it stood when it was asked for.
class HALVANE_INTERFACE MessageInterval : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "MessageInterval"; }

    /// The messages that are no replies, oldest first.
    virtual MessageList getMessages() const = 0;
    /// The replies to one of them, oldest first.
    virtual MessageList getReplies(const std::string& rootId) const = 0;
    /// Messages and replies together.
    virtual std::uint32_t getMessageCount() const = 0;
};
TESSALINE_PLAIN_FAMILY(MessageInterval);

class HALVANE_INTERFACE InstantMessageConversationCapabilities : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "InstantMessageConversationCapabilities"; }

    virtual bool canFetchOlderMessages() const = 0;
    virtual bool canFetchNewerMessages() const = 0;
};
TESSALINE_PLAIN_FAMILY(InstantMessageConversationCapabilities);

/// The events of a conversation that are no change of one of its properties.
class HALVANE_INTERFACE IMConversationCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "IMConversationCallback"; }

    virtual void onMessageIdChanged(const std::string& oldId, const std::string& newId) = 0;
    virtual void onFileInfoBasePropertyUpdated(const std::string& fileId, const std::string& messageId,
                                               std::int32_t fileIndex) = 0;
    virtual void onFileProgress(const std::string& messageId, std::int32_t fileIndex, std::int32_t percent,
                                std::int32_t bytesPerSecond) = 0;
    virtual void onFetchMoreMessagesResult(bool success, bool backward) = 0;
};

class HALVANE_INTERFACE InstantMessageConversationNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<MutablePropertyListNotifier<ConversationMessage>> getMessagesNotifier() = 0;
    /// Also fires when the readers change.
    virtual std::shared_ptr<MutablePropertyListNotifier<InstantMessageParticipant>>
    getParticipantsNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getRemoteTypingNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getConversationIdNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getReadStateNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getScrollToMessageNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getLoadingCapabilityNotifier() = 0;
};

/// One chat. The loaded part of its history lies in intervals, with gaps between them.
///
/// Used and notifying on the client's thread. `getConversationId` and `getMessageById` may also be
/// called on the thread that reports a file preview.
class HALVANE_INTERFACE InstantMessageConversation : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "InstantMessageConversation"; }

    virtual std::shared_ptr<InstantMessageConversationNotifiers> getInstantMessageConversationNotifiers() = 0;
    /// The conversation shares ownership of the callback until it is removed.
    virtual void addIMConversationCallback(std::shared_ptr<IMConversationCallback> callback) = 0;
    virtual void removeIMConversationCallback(std::shared_ptr<IMConversationCallback> callback) = 0;

    virtual std::string getConversationId() const = 0;
    virtual ConversationType getConversationType() const = 0;
    /// Whether this is a named room of the cloud service rather than a chat between two.
    virtual bool isSpace() const = 0;
    /// Whether the user may neither quote nor delete, as in announcement mode.
    virtual bool isActionsDisabled() const = 0;
    virtual bool canDeleteMessage(const std::string& messageId) const = 0;
    /// In bytes.
    virtual std::int64_t getFileSizeLimit() const = 0;

    /// Everybody but the user.
    virtual ParticipantList getParticipants() const = 0;
    virtual std::shared_ptr<InstantMessageParticipant> getSelfParticipant() const = 0;
    /// Those who have read up to the newest message.
    virtual ParticipantList getReaders() const = 0;
    virtual bool isRemoteTyping() const = 0;
    virtual std::shared_ptr<InstantMessageParticipant> getRemoteTypingParticipant() const = 0;

    /// All loaded messages, replies included, oldest first.
    virtual MessageList getMessages() const = 0;
    virtual std::shared_ptr<ConversationMessage> getMessageById(const std::string& messageId) const = 0;
    /// The interval that holds the message; the newest one for an empty or unknown id.
    virtual std::shared_ptr<MessageInterval> getMessageInterval(const std::string& messageId) const = 0;
    virtual bool isInSameInterval(const std::string& firstId, const std::string& secondId) const = 0;
    /// The message that the user is to be shown, such as the hit of a search.
    virtual std::shared_ptr<ConversationMessage> getScrollToMessage() const = 0;

    virtual std::shared_ptr<InstantMessageConversationCapabilities> getCapabilities() const = 0;
    virtual bool isLoadingDisabled() const = 0;
    /// The fetches return at once. What they bring comes later, as a change of the message list or
    /// of a file.
    virtual void fetchMoreMessages(const std::string& boundaryId, bool backward) = 0;
    /// Those before or after `time`, in microseconds since 1970 (UTC).
    virtual void fetchMessagesByTime(std::int64_t time, bool backward) = 0;
    virtual void fetchThumbnails(const std::string& messageId) = 0;
    /// Empty when the file has no preview.
    virtual std::shared_ptr<FilePreviewer> getFilePreviewer(const std::string& messageId,
                                                            const std::string& fileId) = 0;

    virtual bool isRead() const = 0;
    /// Up to when the user has read the conversation, in microseconds since 1970 (UTC); 0 when the
    /// conversation has never been read.
    virtual std::int64_t getLastReadTime() const = 0;
    virtual void markAsRead() = 0;
};
TESSALINE_PLAIN_OBSERVER(InstantMessageConversation);

}  // namespace VaskelUnified
