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

void NewReplyBanner::update(const std::shared_ptr<Browser>& browser) {
    const auto owner = context.lock();
    if (!owner || (threads.empty() && !offered)) {
        return;
    }
    // Threads go when their root gets a time after the last read time or leaves, and a load finds none:
    // a page that was offered some would show them still, where a fresh page shows no button.
    offered = !threads.empty();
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

bool NewReplyBanner::renameMessage(const std::string& oldId, const std::string& newId) {
    bool changed = false;
    for (ReplyThread& thread : threads) {
        if (thread.firstReplyId == oldId) {
            thread.firstReplyId = newId;
            changed = true;
        }
    }
    const auto renamed = std::ranges::find(threads, oldId, &ReplyThread::threadId);
    if (oldId == newId || renamed == threads.end()) {
        return changed;
    }
    renamed->threadId = newId;
    if (const auto twin = std::ranges::find_if(
            threads,
            [&](const ReplyThread& thread) { return &thread != &*renamed && thread.threadId == newId; });
        twin != threads.end()) {
        // The same replies, counted again: what is newer in either counts, and what the page marked stays.
        if (twin->lastChangeTimestamp > renamed->lastChangeTimestamp) {
            renamed->lastChangeTimestamp = twin->lastChangeTimestamp;
            renamed->isRead = twin->isRead;
        }
        threads.erase(twin);
    }
    // The new id may come with a new time, which may put the root after the last read time, as a
    // calculation leaves out.
    const auto owner = context.lock();
    const auto conversation = owner ? owner->getConversation() : nullptr;
    if (const auto root = conversation ? conversation->getMessageById(newId) : nullptr) {
        const auto thread = std::ranges::find(threads, newId, &ReplyThread::threadId);
        thread->rootTimestamp = root->getTimestamp();
        const std::int64_t lastReadTime = conversation->getLastReadTime();
        if (lastReadTime != 0 && thread->rootTimestamp > lastReadTime) {
            threads.erase(thread);
        }
        std::ranges::stable_sort(threads, {}, &ReplyThread::rootTimestamp);
    }
    return true;
}

bool NewReplyBanner::forgetMessages(const MessageList& removed) {
    // The thread of each message that went, keyed by its root, with the read mark that it had.
    std::unordered_map<std::string, ReplyThread> touched;
    for (const auto& message : *removed) {
        if (!message) {
            continue;
        }
        const std::string root = message->isReply() ? message->getParentMessageId() : message->getMessageId();
        if (const auto thread = std::ranges::find(threads, root, &ReplyThread::threadId);
            thread != threads.end()) {
            touched.emplace(root, *thread);
            threads.erase(thread);
        }
    }
    if (touched.empty()) {
        return false;
    }
    // Counted again, a thread leads to its earliest reply left, and it goes with its last one or its root.
    calculate();
    for (ReplyThread& thread : threads) {
        if (const auto before = touched.find(thread.threadId);
            before != touched.end() && thread.lastChangeTimestamp <= before->second.lastChangeTimestamp) {
            thread.isRead = before->second.isRead;
        }
    }
    return true;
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
