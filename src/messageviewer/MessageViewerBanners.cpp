#include "messageviewer/MessageViewerImpl.h"

#include "frame/LogHelper.h"
#include "messageviewer/NewMessageBanner.h"
#include "messageviewer/NewReplyBanner.h"

#include <algorithm>

namespace VaskelUnified {
namespace {

/// Fetched history arrives the same way as news does.
bool endsAfterLastRead(const MessageList& arrivals, const ConvContext& context) {
    const auto conversation = context.getConversation();
    return conversation && arrivals->back() &&
           conversation->getLastReadTime() < arrivals->back()->getTimestamp();
}

}  // namespace

void MessageViewerImpl::showNewMessageBannerOnConversationLoaded(const std::string& conversationId) {
    const auto conversation = findConversation(conversationId);
    const auto context = getConvContext(conversationId);
    if (!conversation || !context) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return;
    }
    if (isCloudMode()) {
        const auto banner = context->getNewMessageBanner();
        banner->reset();
        if (!conversation->isRead()) {
            banner->showNewMessageButton(browser);
        }
    } else if (!conversation->isRead() && !context->isLockedToBottom()) {
        NewMessageBanner::showBottomButton(browser);
    }
}

void MessageViewerImpl::showNewReplyBannerOnConversationLoaded(const std::string& conversationId) {
    if (!isCloudMode()) {
        return;
    }
    const auto conversation = findConversation(conversationId);
    const auto context = getConvContext(conversationId);
    if (!conversation || !context) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return;
    }
    const auto banner = context->getNewReplyBanner();
    banner->clear();
    if (!conversation->isRead()) {
        banner->calculate();
    }
    // The page keeps its button over a load, so a load that finds no threads hides the one it showed.
    banner->update(browser);
}

void MessageViewerImpl::showNewMessageBannerOnMessagesArrived(const std::string& conversationId,
                                                              const MessageList& messages) {
    const auto context = isCloudMode() ? getConvContext(conversationId) : nullptr;
    if (!context) {
        return;
    }
    const auto banner = context->getNewMessageBanner();
    // History may hold the last message read, which the banner needs to find the first one unread, as
    // when it comes from the fetch around the last read time: the banner is placed as a load places it.
    const auto conversation = context->getConversation();
    if (banner->onMessagesArrived(messages) && !banner->isShown() && conversation &&
        !conversation->isRead()) {
        banner->showNewMessageButton(browser);
        return;
    }
    // What the user does not see stays unread, and the banner leads to it.
    if (!endsAfterLastRead(messages, *context) || seesNewestMessage(*context)) {
        return;
    }
    if (!banner->isShown()) {
        banner->showNewMessageButton(browser);
    } else if (!context->isLockedToBottom() && !messages->back()->isReply()) {
        NewMessageBanner::notifyNewMessagesArrived(browser);
    }
}

void MessageViewerImpl::showNewReplyBannerOnMessagesArrived(const std::string& conversationId,
                                                            const MessageList& messages) {
    const auto context = isCloudMode() ? getConvContext(conversationId) : nullptr;
    if (context && endsAfterLastRead(messages, *context) &&
        std::ranges::any_of(*messages, [](const auto& message) { return message && message->isReply(); })) {
        const auto banner = context->getNewReplyBanner();
        banner->calculate();
        banner->update(browser);
    }
}

void MessageViewerImpl::showNewMessageBannerOnReadChanged(const std::string& conversationId) {
    const auto conversation = findConversation(conversationId);
    const auto context = getConvContext(conversationId);
    if (!conversation || !context) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return;
    }
    if (isCloudMode()) {
        if (conversation->isRead() && !(inFocus && context->isLockedToBottom())) {
            context->getNewMessageBanner()->hideNewMessageButton(browser);
        }
    } else if (conversation->isRead()) {
        NewMessageBanner::hideBottomButton(browser);
    } else if (!context->isLockedToBottom()) {
        NewMessageBanner::showBottomButton(browser);
    }
}

void MessageViewerImpl::markReplyAsRead(const std::string& conversationId,
                                        const std::vector<std::string>& replyIds) {
    HALVANE_LOG_INFO("mark reply as read in conversation: " << bounded(conversationId));
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    const auto banner = context->getNewReplyBanner();
    for (const std::string& replyId : replyIds) {
        banner->markReplyAsRead(replyId);
        HALVANE_LOG_INFO("mark reply as read, reply id: " << bounded(replyId));
    }
    banner->update(browser);
}

}  // namespace VaskelUnified
