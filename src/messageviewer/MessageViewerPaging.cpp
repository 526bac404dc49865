/*
 * Answers the page's requests for more messages and for moves to another place. More messages come
 * first from what the context can already give, then from a fetch through the conversation, whose
 * failure returns in onFetchMoreMessagesResult. A scroll moves the page in place if the target is
 * already drawn; otherwise the stored position is changed first and the conversation is reloaded,
 * since the reload reads that position.
 */
#include "messageviewer/MessageViewerImpl.h"

#include "frame/LogHelper.h"
#include "messageviewer/NewMessageBanner.h"

namespace VaskelUnified {

void MessageViewerImpl::requestMoreMessages(const std::string& conversationId, bool backward) {
    HALVANE_LOG_INFO("request more messages in conversaiton: " << bounded(conversationId)
                                                               << ", backward: " << backward);
    // The order matters: the step uses up a block, the page learns what is left, and the fetch
    // then tests what remains. With one block left, it is shown now and the fetch for the one
    // after it starts at once.
    loadNextView(conversationId, backward);
    refreshLoadingCapability(conversationId);
    fetchMoreMessage(conversationId, backward);
}

void MessageViewerImpl::fetchMoreMessage(const std::string& conversationId, bool backward) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    if (context->isNextBlockAvailable(backward)) {
        HALVANE_LOG_INFO("next block is available, ignore fetch more message");
    } else if (const auto conversation = context->getConversation()) {
        // The boundary is the edge of the view on the side asked for. Backward uses the first
        // message's own id, forward the root id of the last one.
        const std::string boundaryId = backward ? context->getFirstMessageInView().messageId
                                                : context->getLastMessageInView().getRootId();
        conversation->fetchMoreMessages(boundaryId, backward);
    }
}

void MessageViewerImpl::onFetchMoreMessagesResult(bool success, bool backward) {
    if (success) {
        return;
    }
    browser->updateFetchMoreMessageFailed(backward);
    // The banner may ask again for what did not come.
    if (const auto context = getConvContext(imServiceCallbackAdapter->getActiveConversationId())) {
        context->getNewMessageBanner()->onFetchFailed();
    }
}

void MessageViewerImpl::recordConversationState(const std::string& conversationId,
                                                const std::string& messageId, std::int64_t offset) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        HALVANE_LOG_ERROR("Cannot find conversation by id:" << bounded(conversationId));
        return;
    }
    context->setScrollPosition(messageId, static_cast<std::int32_t>(offset));
    markConversationReadIfAtBottom(conversationId);
}

void MessageViewerImpl::scrollToBottom(std::string conversationId) {
    // A string variable fits the by-value and the const-reference overload equally well, so a
    // direct call would be ambiguous. Going through the base reference settles the choice.
    JavascriptRequestHandler& asForThePage = *this;
    asForThePage.scrollToBottom(conversationId);
}

void MessageViewerImpl::scrollToBottom(const std::string& conversationId) {
    HALVANE_LOG_INFO("scroll the conversation to bottom: " << bounded(conversationId));
    const auto context = getConvContext(conversationId);
    if (!context) {
        HALVANE_LOG_ERROR("Conversation context not found: " << bounded(conversationId));
    } else if (!context->getLoadingCapability(false)) {
        browser->lockToBottom();
    } else {
        HALVANE_LOG_INFO("reload the conversation, scroll to bottom");
        context->clearScrollPosition();
        reloadConversation(conversationId, "");
    }
}

void MessageViewerImpl::scrollToMessage(const std::string& conversationId, const std::string& messageId,
                                        std::int32_t offset) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        HALVANE_LOG_ERROR("Conversation context not found: " << bounded(conversationId));
    } else if (context->isMessageInView(messageId)) {
        browser->scrollToMessage(messageId, offset);
    } else {
        HALVANE_LOG_INFO("reload the conversation, scroll to message: " << bounded(messageId));
        context->setScrollPosition(messageId, offset);
        // The highlight stays empty on purpose: a highlighted id would make the load reset the
        // offset to 0, and an offset of 40 set above would be lost.
        reloadConversation(conversationId, "");
    }
}

void MessageViewerImpl::onScrollToMessage(const std::string& conversationId,
                                          std::shared_ptr<ConversationMessage> message) {
    if (message) {
        HALVANE_LOG_INFO("reload the conversation, scroll to a message");
        // Here the id goes in as the highlight, so the load itself sets the position to this
        // message with offset 0.
        reloadConversation(conversationId, message->getMessageId());
    }
}

}  // namespace VaskelUnified
