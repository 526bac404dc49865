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

bool MessageViewerImpl::placeNewMessageBannerAnewIfItLeadsTo(ConvContext& context,
                                                             const std::string& goneId) {
    const auto banner = context.getNewMessageBanner();
    if (!banner->isShown() || banner->getBannerId() != goneId) {
        return false;
    }
    // The button leads to its message by an id that has gone: it is placed anew, as a load places it.
    banner->showNewMessageButton(browser);
    if (banner->getBannerId().empty()) {
        banner->hideNewMessageButton(browser);
    }
    return true;
}

void MessageViewerImpl::showBannersOnMessageIdChanged(const std::string& conversationId,
                                                      const std::string& oldId,
                                                      const std::shared_ptr<ConversationMessage>& message,
                                                      bool wasNews) {
    const auto context = isCloudMode() ? getConvContext(conversationId) : nullptr;
    const auto conversation = context ? context->getConversation() : nullptr;
    if (!conversation || !message || message->getMessageId().empty()) {
        return;
    }
    if (placeNewMessageBannerAnewIfItLeadsTo(*context, oldId)) {
        return;
    }
    // A message that gets its first id, or a time after the last read time, is news that arrives now, as
    // a load of the unread conversation finds it.
    if (!wasNews && !conversation->isRead() && conversation->getLastReadTime() < message->getTimestamp()) {
        const auto arrived = std::make_shared<MessageList::element_type>(1, message);
        showNewMessageBannerOnMessagesArrived(conversationId, arrived);
        showNewReplyBannerOnMessagesArrived(conversationId, arrived);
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
