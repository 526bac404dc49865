#pragma once

#include <halvane/IResourceLoader.h>
#include <tessaline/InstantMessageConversation.h>

namespace VaskelUnified {

class AtuoSaveVisitor;

/// Writes a conversation as one HTML document that needs neither the page nor its script.
///
/// Used on one thread. The last day and sender carry over from one call to the next.
class AutoSaveBuilder {
public:
    AutoSaveBuilder(std::shared_ptr<IResourceLoader> resourceLoader,
                    std::shared_ptr<InstantMessageConversation> conversation);

    /// The document of all the messages that did not come from history; empty when there is no list.
    std::string getMessagesHTML(const MessageList& messages);

private:
    void writeDateRowIfChanged(std::int64_t time, AtuoSaveVisitor& visitor);
    void writeSenderRowIfChanged(const ConversationMessage& message, AtuoSaveVisitor& visitor);

    std::shared_ptr<IResourceLoader> resourceLoader;
    std::shared_ptr<InstantMessageConversation> conversation;
    std::shared_ptr<InstantMessageParticipant> lastSender;
    std::shared_ptr<InstantMessageParticipant> lastNamedSender;  ///< in the last sender row
    std::int64_t lastDate = 0;
};

}  // namespace VaskelUnified
