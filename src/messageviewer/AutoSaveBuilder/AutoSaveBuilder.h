#pragma once

#include <halvane/IResourceLoader.h>
#include <tessaline/InstantMessageConversation.h>

namespace VaskelUnified {

class AtuoSaveVisitor;

/// Writes a conversation as one HTML document that needs neither the page nor its script: a date row
/// when the day changes, a sender row when another person writes, and a row per message with its
/// time. Messages loaded from history are left out.
///
/// Used on one thread. The last day and sender carry over from one call to the next.
class AutoSaveBuilder {
public:
    AutoSaveBuilder(std::shared_ptr<IResourceLoader> resourceLoader,
                    std::shared_ptr<InstantMessageConversation> conversation);

    /// The whole document; empty, and logged, when there is no list.
    std::string getMessagesHTML(const MessageList& messages);

private:
    void writeSenderRowIfChanged(const ConversationMessage& message, AtuoSaveVisitor& visitor);

    std::shared_ptr<IResourceLoader> resourceLoader;
    std::shared_ptr<InstantMessageConversation> conversation;
    /// Of the last message that had a sender.
    std::shared_ptr<InstantMessageParticipant> lastSender;
    /// Of the last sender row, under which the rows that follow stand.
    std::shared_ptr<InstantMessageParticipant> lastNamedSender;
    std::int64_t lastDate = 0;
};

}  // namespace VaskelUnified
