#pragma once

#include <inmemory/Conversation.h>
#include <tessaline/InstantMessageConversationService.h>

namespace VaskelUnified::InMemory {

/// Owns the conversations. They may be found on any thread.
class ConversationServiceImpl : public Object<InstantMessageConversationService> {
public:
    ConversationServiceImpl(std::shared_ptr<ContactServiceImpl> contacts,
                            std::shared_ptr<TextCallbacks> textCallbacks);

    CloudFileAccess cloudFileAccess = CloudFileAccess::Full;
    const std::shared_ptr<TextCallbacks> textCallbacks;

    /// A new conversation, which takes the place of any other with its id.
    std::shared_ptr<ConversationImpl> create(ConversationOptions options = {});
    std::shared_ptr<ConversationImpl> find(const std::string& id) const;
    /// Both let go of conversations, and abandon the previews that these still owe.
    void remove(const std::string& id);
    void clear();

    std::shared_ptr<InstantMessageConversation> findConversationById(const std::string& id) const override;
    CloudFileAccess getCloudFileAccess() const override { return cloudFileAccess; }
    void addEmoticonRichTextReplaceCallback(
        std::shared_ptr<EmoticonRichTextReplaceCallback> callback) override;
    void removeEmoticonRichTextReplaceCallback(
        std::shared_ptr<EmoticonRichTextReplaceCallback> callback) override;

private:
    std::shared_ptr<ContactServiceImpl> contacts;
    OwningList<ConversationImpl> conversations;
};

}  // namespace VaskelUnified::InMemory
