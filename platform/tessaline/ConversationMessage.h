#pragma once

#include <tessaline/InstantMessageParticipant.h>

namespace VaskelUnified {

class AdvancedFileMessage;
class FilterMatchInstantMessage;
class IMCommandMessage;
class InformationMessage;
class InstantMessage;
class ParticipantEventMessage;
class SearchMatchInstantMessage;

class HALVANE_INTERFACE ConversationMessageVisitor : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "ConversationMessageVisitor"; }

    virtual void visit(std::shared_ptr<SearchMatchInstantMessage> message) = 0;
    virtual void visit(std::shared_ptr<FilterMatchInstantMessage> message) = 0;
    virtual void visit(std::shared_ptr<IMCommandMessage> message) = 0;
    virtual void visit(std::shared_ptr<AdvancedFileMessage> message) = 0;
    virtual void visit(std::shared_ptr<ParticipantEventMessage> message) = 0;
    virtual void visit(std::shared_ptr<InformationMessage> message) = 0;
    virtual void visit(std::shared_ptr<InstantMessage> message) = 0;
};

enum class MessageKind : std::int32_t {
    Command = 0,
    Text = 1,
    Information = 2,
    ParticipantEvent = 3,
    File = 4,
    SearchMatch = 5,
    FilterMatch = 6,
};

/// What every entry of a conversation has. Its ids and its sender are chosen by whoever sent it.
class HALVANE_INTERFACE ConversationMessage : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "ConversationMessage"; }

    virtual std::string getMessageId() const = 0;
    /// The id of the thread's root; empty for a message that is no reply.
    virtual std::string getParentMessageId() const = 0;
    virtual MessageKind getMessageKind() const = 0;
    virtual std::shared_ptr<InstantMessageParticipant> getSender() const = 0;
    /// When the message was sent, in microseconds since 1970 (UTC); `getTime` is the same.
    virtual std::int64_t getTimestamp() const = 0;
    std::int64_t getTime() const { return getTimestamp(); }

    virtual bool isReply() const = 0;
    virtual bool hasReplies() const = 0;
    /// Whether the message was loaded from stored history.
    virtual bool isHistory() const = 0;
    virtual bool isFlagged() const = 0;
    virtual bool isSending() const = 0;
    virtual bool isSendFailed() const = 0;

    /// Calls the one overload of `visit` that fits the message's kind.
    virtual void accept(const std::shared_ptr<ConversationMessageVisitor>& visitor) = 0;
};
TESSALINE_PLAIN_FAMILY(ConversationMessage);

using MessageList = SharedList<std::shared_ptr<ConversationMessage>>;

/// An instruction for the client, with nothing to show.
class HALVANE_INTERFACE IMCommandMessage : public ConversationMessage {
public:
    std::string getInterfaceName() const override { return "IMCommandMessage"; }
};
TESSALINE_PLAIN_FAMILY(IMCommandMessage);

}  // namespace VaskelUnified
