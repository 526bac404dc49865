#include "messageviewer/NewMessageBanner.h"

#include "frame/LogHelper.h"
#include "messageviewer/BannerRules.h"
#include "messageviewer/Browser.h"

#include <algorithm>

namespace VaskelUnified {
namespace {

using Messages = MessageList::element_type;

/// The first of two neighbours that lie on either side of the time, at or before it and after it; the
/// end when there are none. Both must be there.
///
/// The messages come oldest first, so halving finds the pair. An empty entry counts as at or before the
/// time; when one stands at the seam, or the times there are out of order, every pair is looked at.
Messages::const_iterator findLastRead(const Messages& messages, std::int64_t time) {
    const auto straddle = [&](const auto& earlier, const auto& later) {
        return earlier && later && earlier->getTimestamp() <= time && later->getTimestamp() > time;
    };
    const auto after = std::ranges::partition_point(
        messages, [&](const auto& message) { return !message || message->getTimestamp() <= time; });
    if (after == messages.begin()) {
        // The first was looked at, and came after the time.
        return messages.end();
    }
    if (after != messages.end() && straddle(*(after - 1), *after)) {
        return after - 1;
    }
    return std::ranges::adjacent_find(messages, straddle);
}

}  // namespace

NewMessageBanner::NewMessageBanner(std::weak_ptr<ConvContext> context) : context(std::move(context)) {}

std::string NewMessageBanner::calculateBannerId() {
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

    // The framework answers a fetch later, with messages that arrive as news does. Until then the same
    // question would only add to what it has to answer.
    const auto fetchAround = [&] {
        if (fetchedAround != lastReadTime) {
            fetchedAround = lastReadTime;
            conversation->fetchMessagesByTime(lastReadTime, true);
            conversation->fetchMessagesByTime(lastReadTime, false);
        }
    };

    const auto lastRead = findLastRead(*messages, lastReadTime);
    if (lastRead == messages->end()) {
        HALVANE_LOG_INFO("can not find the first id of the pair");
        fetchAround();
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
    fetchAround();
    return {};
}

bool NewMessageBanner::onMessagesArrived(const MessageList& messages) {
    if (std::ranges::any_of(*messages, [](const auto& message) { return message && message->isHistory(); })) {
        fetchedAround.reset();
        return true;
    }
    return false;
}

void NewMessageBanner::showNewMessageButton(const std::shared_ptr<Browser>& browser) {
    bannerId = calculateBannerId();
    HALVANE_LOG_INFO("banner id: " << bounded(bannerId));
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
    // A load starts afresh: the answer to a fetch may have come while the viewer followed another
    // conversation, and then nothing would ask again.
    fetchedAround.reset();
}

}  // namespace VaskelUnified
