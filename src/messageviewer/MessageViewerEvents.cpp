#include "messageviewer/MessageViewerImpl.h"

#include <tessaline/InformationMessage.h>

#include "frame/LogHelper.h"
#include "messageviewer/NewReplyBanner.h"

namespace VaskelUnified {

void MessageViewerImpl::onMessagesArrived(const std::string& conversationId, MessageList messages) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    HALVANE_LOG_INFO("message arrived in conversation: " << bounded(conversationId)
                                                         << ", message size:" << messages->size());
    const Turn turn(*this);
    loadMessageView(conversationId, context->addMessages(messages));
    redrawStaleDrawings(conversationId, *context);
    refreshLoadingCapability(conversationId);
    showNewMessageBannerOnMessagesArrived(conversationId, messages);
    showNewReplyBannerOnMessagesArrived(conversationId, messages);
    markConversationReadIfAtBottom(conversationId);
}

void MessageViewerImpl::onMessagesChanged(const std::string& conversationId, MessageList messages) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    HALVANE_LOG_INFO("message changed in conversation: " << bounded(conversationId)
                                                         << ", message size:" << messages->size());
    const Turn turn(*this);
    for (const auto& message : *messages) {
        if (message) {
            context->noteChanged(message->getMessageId());
        }
        if (message && context->isMessageInView(message->getMessageId())) {
            redraw(conversationId, message, *context);
        }
    }
}

void MessageViewerImpl::onMessagesRemoved(const std::string& conversationId, MessageList messages) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    HALVANE_LOG_INFO("message removed in conversation: " << bounded(conversationId)
                                                         << ", message size:" << messages->size());
    const Turn turn(*this);
    std::vector<std::string> goneIds;
    for (const auto& message : *messages) {
        if (message) {
            const std::string messageId = message->getMessageId();
            context->removeMessage(messageId);
            browser->removeMessage(conversationId, messageId);
            callbacks->closeReportsOfMessage(conversationId, messageId);
            goneIds.push_back(messageId);
            for (const std::string& replyId : context->removeVanishedReplies(messageId)) {
                browser->removeMessage(conversationId, replyId);
                callbacks->closeReportsOfMessage(conversationId, replyId);
                goneIds.push_back(replyId);
            }
            if (message->isReply()) {
                context->recheckDrawing(message->getParentMessageId());
            }
        }
    }
    redrawStaleDrawings(conversationId, *context);
    // Only in the cloud does the new-message button lead to a message.
    for (const std::string& goneId : goneIds) {
        if (isCloudMode() && placeNewMessageBannerAnewIfItLeadsTo(*context, goneId)) {
            break;
        }
    }
    if (const auto replyBanner = context->getNewReplyBanner(); replyBanner->forgetMessages(messages)) {
        replyBanner->update(browser);
    }
    // The newest message may have gone, and with it what kept the read rule waiting: it had no id, or
    // it lay where the page did not show it.
    markConversationReadIfAtBottom(conversationId);
}

void MessageViewerImpl::onMessageIdChanged(const std::string& conversationId, const std::string& oldId,
                                           const std::string& newId) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    HALVANE_LOG_INFO("old message id: " << bounded(oldId) << "new message id: " << bounded(newId));
    const Turn turn(*this);
    const std::size_t oldCount = context->getViewableMessageCount();
    const std::int32_t oldIndex = context->getViewableMessageIndex(oldId);
    const bool wasInView = context->isMessageInView(oldId);
    const ViewableMessage old = context->getViewableMessage(oldId);
    const auto conversation = context->getConversation();
    // A message without an id has no record, and was news for no banner.
    const bool wasNews = oldIndex >= 0 && conversation && old.time > conversation->getLastReadTime();

    context->removeMessage(oldId);
    // Work for the file under its old id goes on, and its reports must find the message under the new.
    callbacks->renameMessage(conversationId, oldId, newId);
    // A new id may come with a new time, and it may take the message out of a thread or into one.
    context->recheckDrawing(newId);
    context->recheckDrawing(old.getRootId());
    const auto message = conversation ? conversation->getMessageById(newId) : nullptr;
    if (message) {
        context->recheckDrawing(ViewableMessage(*message).getRootId());
    }
    MessageAddition addition = context->addMessages();

    const bool keptItsPlace = oldIndex >= 0 && context->getViewableMessageIndex(newId) == oldIndex &&
                              context->getViewableMessageCount() == oldCount;
    if (keptItsPlace && addition.addedCount == 1 && !context->isMessageInView(newId)) {
        if (wasInView) {
            context->setMessageInView(newId, old.getDrawnWith());
        }
        browser->updateMessageId(conversationId, oldId, newId);
    } else {
        browser->removeMessage(conversationId, oldId);
        if (wasInView) {
            context->extendToNeighbours({newId}, addition);
        }
        loadMessageView(conversationId, addition);
    }
    redrawStaleDrawings(conversationId, *context);
    const auto replyBanner = context->getNewReplyBanner();
    bool repliesChanged = replyBanner->renameMessage(oldId, newId);
    // A reply that moves in time may no longer be its thread's first or latest: the thread is counted again.
    if (message && message->isReply() && message->getTimestamp() != old.time) {
        repliesChanged =
            replyBanner->forgetMessages(std::make_shared<MessageList::element_type>(1, message)) ||
            repliesChanged;
    }
    if (repliesChanged) {
        replyBanner->update(browser);
    }
    showBannersOnMessageIdChanged(conversationId, oldId, message, wasNews);
    // The read rule waits for the newest message while it has no id, and thus no place on the page.
    markConversationReadIfAtBottom(conversationId);
}

void MessageViewerImpl::redrawStaleDrawings(const std::string& conversationId, ConvContext& context) {
    const MessageList stale = context.takeStaleDrawings();
    for (const auto& message : *stale) {
        redraw(conversationId, message, context);
    }
}

void MessageViewerImpl::redraw(const std::string& conversationId,
                               const std::shared_ptr<ConversationMessage>& message, ConvContext& context) {
    const auto alone = std::make_shared<MessageList::element_type>(1, message);
    browser->updateMessage(conversationId, message->getMessageId(), buildMessagesHtml(alone, conversationId));
    context.noteDrawn(*message);
}

void MessageViewerImpl::onMessagesReordered(const std::string& conversationId) {
    if (const auto context = getConvContext(conversationId)) {
        context->requireRebuild();
    }
}

void MessageViewerImpl::onConversationIdChanged(const std::string& oldId, const std::string& newId) {
    const Turn turn(*this);
    convContextManager->updateConversationId(oldId, newId);
    browser->setConversationUri(newId);
    // A notice may name the conversation by its id, as one that did not reach a group chat does.
    const auto isNotice = [](const ConversationMessage& message) {
        return dynamic_cast<const InformationMessage*>(&message) != nullptr;
    };
    if (const auto context = getConvContext(newId)) {
        const MessageList notices = context->getShownMessages(isNotice);
        for (const auto& notice : *notices) {
            redraw(newId, notice, *context);
        }
    }
}

void MessageViewerImpl::onReadStateChanged(const std::string& conversationId) {
    const Turn turn(*this);
    showNewMessageBannerOnReadChanged(conversationId);
    if (!isCloudMode()) {
        markConversationReadIfAtBottom(conversationId);
    }
}

void MessageViewerImpl::onLoadingCapabilityChanged(const std::string& conversationId) {
    const Turn turn(*this);
    refreshLoadingCapability(conversationId);
}

}  // namespace VaskelUnified
