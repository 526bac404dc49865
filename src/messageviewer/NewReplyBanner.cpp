#include "messageviewer/NewReplyBanner.h"

#include "frame/LogHelper.h"
#include "messageviewer/BannerRules.h"
#include "messageviewer/Browser.h"

#include <algorithm>
#include <unordered_map>

namespace VaskelUnified {

NewReplyBanner::NewReplyBanner(std::weak_ptr<ConvContext> context) : context(std::move(context)) {}

void NewReplyBanner::calculate() {
    const auto owner = context.lock();
    const auto conversation = owner ? owner->getConversation() : nullptr;
    if (!conversation) {
        return;
    }
    const std::int64_t lastReadTime = conversation->getLastReadTime();
    if (lastReadTime == 0) {
        HALVANE_LOG_INFO("last read time is zero");
        return;
    }
    collectReplies(*conversation, lastReadTime);
    for (ReplyThread& thread : threads) {
        if (const auto root = thread.rootFound ? nullptr : conversation->getMessageById(thread.threadId)) {
            thread.rootFound = true;
            thread.rootTimestamp = root->getTimestamp();
        }
    }
    std::erase_if(threads, [&](const auto& thread) {
        return !thread.rootFound || thread.rootTimestamp > lastReadTime;
    });
    std::ranges::sort(threads, {}, &ReplyThread::rootTimestamp);
}

void NewReplyBanner::collectReplies(const InstantMessageConversation& conversation,
                                    std::int64_t lastReadTime) {
    const auto messages = conversation.getMessages();
    if (!messages) {
        return;
    }
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        positions.emplace(threads[i].threadId, i);
    }
    const auto self = conversation.getSelfParticipant();
    for (auto entry = messages->rbegin(); entry != messages->rend(); ++entry) {
        const auto& message = *entry;
        if (message && message->getTimestamp() <= lastReadTime) {
            break;
        }
        if (!message || !message->isReply() || message->isSending() || !isNewsForUser(message, self)) {
            continue;
        }
        const std::int64_t time = message->getTimestamp();
        const auto [position, isNew] = positions.emplace(message->getParentMessageId(), threads.size());
        if (isNew) {
            threads.push_back({.threadId = position->first, .firstReplyId = {}, .lastChangeTimestamp = time});
        }
        ReplyThread& thread = threads[position->second];
        if (time > thread.lastChangeTimestamp) {
            thread.lastChangeTimestamp = time;
            thread.isRead = false;
        } else {
            thread.firstReplyId = message->getMessageId();  // the walk ends on the earliest
        }
    }
}

void NewReplyBanner::update(const std::shared_ptr<Browser>& browser) const {
    const auto owner = context.lock();
    if (!owner || threads.empty()) {
        return;
    }
    const auto unread = std::ranges::find(threads, false, &ReplyThread::isRead);
    browser->updateNewRepliesButton(
        unread == threads.end() ? kNoButton : getButtonPosition(*owner, unread->threadId),
        buildButtonEntries(threads));
}

void NewReplyBanner::markReplyAsRead(const std::string& replyId) {
    if (const auto thread = std::ranges::find(threads, replyId, &ReplyThread::firstReplyId);
        thread != threads.end()) {
        thread->isRead = true;
    }
}

std::vector<NewReplyEntry> NewReplyBanner::buildButtonEntries(const std::vector<ReplyThread>& threads) {
    std::vector<NewReplyEntry> entries;
    entries.reserve(threads.size());
    for (const ReplyThread& thread : threads) {
        entries.push_back({thread.isRead, thread.lastChangeTimestamp, thread.firstReplyId});
    }
    return entries;
}

}  // namespace VaskelUnified
