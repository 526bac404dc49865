#include "messageviewer/NewMessageBanner.h"

#include "frame/LogHelper.h"
#include "messageviewer/BannerRules.h"
#include "messageviewer/Browser.h"

#include <algorithm>

namespace VaskelUnified {
namespace {

void fetchAround(InstantMessageConversation& conversation, std::int64_t time) {
    conversation.fetchMessagesByTime(time, true);
    conversation.fetchMessagesByTime(time, false);
}

}  // namespace

NewMessageBanner::NewMessageBanner(std::weak_ptr<ConvContext> context) : context(std::move(context)) {}

std::string NewMessageBanner::calculateBannerId() const {
    const auto owner = context.lock();
    const auto conversation = owner ? owner->getConversation() : nullptr;
    if (!conversation) {
        return {};
    }
    const std::int64_t lastReadTime = conversation->getLastReadTime();
    if (lastReadTime == 0) {
        HALVANE_LOG_INFO("last read time is zero");
        return {};
    }
    const auto messages = conversation->getMessages();
    if (!messages || messages->empty() || !messages->back()) {
        HALVANE_LOG_INFO("no message found");
        return {};
    }
    if (lastReadTime >= messages->back()->getTimestamp()) {
        HALVANE_LOG_INFO("last read time is larger than last message time");
        return {};
    }

    const auto lastRead = std::ranges::adjacent_find(*messages, [&](const auto& earlier, const auto& later) {
        return earlier && later && earlier->getTimestamp() <= lastReadTime &&
               later->getTimestamp() > lastReadTime;
    });
    if (lastRead == messages->end()) {
        HALVANE_LOG_INFO("can not find the first id of the pair");
        fetchAround(*conversation, lastReadTime);
        return {};
    }
    const std::string lastReadId = (*lastRead)->getMessageId();

    const auto self = conversation->getSelfParticipant();
    const auto firstUnread = std::find_if(lastRead + 1, messages->end(), [&](const auto& message) {
        // One without an id is never on the page.
        return message && !message->isReply() && !message->getMessageId().empty() &&
               isNewsForUser(message, self);
    });
    if (firstUnread == messages->end()) {
        HALVANE_LOG_INFO("can not find the second id of of the pair");
        if (conversation->isInSameInterval(lastReadId, messages->back()->getMessageId())) {
            return {};
        }
    } else if (conversation->isInSameInterval(lastReadId, (*firstUnread)->getMessageId())) {
        return (*firstUnread)->getMessageId();
    } else {
        HALVANE_LOG_INFO("the pair messages are not in the same interval");
    }
    fetchAround(*conversation, lastReadTime);
    return {};
}

void NewMessageBanner::showNewMessageButton(const std::shared_ptr<Browser>& browser) {
    bannerId = calculateBannerId();
    HALVANE_LOG_INFO("banner id: " << bannerId);
    if (const auto owner = context.lock(); owner && !bannerId.empty()) {
        browser->updateNewMessagesButton(getButtonPosition(*owner, bannerId), bannerId);
        shown = true;
    }
}

void NewMessageBanner::hideNewMessageButton(const std::shared_ptr<Browser>& browser) const {
    browser->updateNewMessagesButton(kNoButton, bannerId);
}

void NewMessageBanner::notifyNewMessagesArrived(const std::shared_ptr<Browser>& browser) {
    browser->notifyNewMessagesArrived();
}

void NewMessageBanner::showBottomButton(const std::shared_ptr<Browser>& browser) {
    browser->updateNewMessagesButton(kButtonAtBottom, "");
}

void NewMessageBanner::hideBottomButton(const std::shared_ptr<Browser>& browser) {
    browser->updateNewMessagesButton(kNoButton, "");
}

void NewMessageBanner::reset() {
    bannerId.clear();
    shown = false;
}

}  // namespace VaskelUnified
