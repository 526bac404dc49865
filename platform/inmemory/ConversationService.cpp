/*
 * Keeps the conversations, finds them by their current id and has their previews abandoned when
 * they are let go. Lookups search a snapshot of the list, and emoticon callbacks are passed on to
 * the list that new conversations are given too.
 */
#include <inmemory/ConversationService.h>

namespace VaskelUnified::InMemory {

ConversationServiceImpl::ConversationServiceImpl(std::shared_ptr<ContactServiceImpl> contacts,
                                                 std::shared_ptr<TextCallbacks> textCallbacks)
    : textCallbacks(std::move(textCallbacks)), contacts(std::move(contacts)) {}

std::shared_ptr<ConversationImpl> ConversationServiceImpl::create(ConversationOptions options) {
    // Must come before `options` is moved from, since it reads the id. An id that nobody has is
    // ignored.
    remove(options.id);
    auto conversation = std::make_shared<ConversationImpl>(std::move(options), contacts, textCallbacks);
    conversations.add(conversation);
    return conversation;
}

std::shared_ptr<ConversationImpl> ConversationServiceImpl::find(const std::string& id) const {
    // No index: a conversation may change its id at any time.
    const auto all = conversations.all();
    const auto found = std::ranges::find(all, id, &ConversationImpl::getConversationId);
    return found == all.end() ? nullptr : *found;
}

// The local pointer outlives the list's lock, so a conversation freed here is destroyed outside
// it.
void ConversationServiceImpl::remove(const std::string& id) {
    if (const auto conversation = find(id)) {
        conversation->abandonPreviews();
        conversations.remove(conversation);
    }
}

void ConversationServiceImpl::clear() {
    // Must precede `clear`, after which the list no longer reaches these conversations.
    conversations.notify(&ConversationImpl::abandonPreviews);
    conversations.clear();
}

std::shared_ptr<InstantMessageConversation> ConversationServiceImpl::findConversationById(
    const std::string& id) const {
    return find(id);
}

void ConversationServiceImpl::addEmoticonRichTextReplaceCallback(
    std::shared_ptr<EmoticonRichTextReplaceCallback> callback) {
    textCallbacks->add(std::move(callback));
}

void ConversationServiceImpl::removeEmoticonRichTextReplaceCallback(
    std::shared_ptr<EmoticonRichTextReplaceCallback> callback) {
    textCallbacks->remove(callback);
}

}  // namespace VaskelUnified::InMemory
