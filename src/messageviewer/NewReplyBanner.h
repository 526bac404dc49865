#pragma once

#include <tessaline/InstantMessageConversation.h>

#include "messageviewer/PageJson.h"

#include <memory>
#include <string>
#include <vector>

namespace VaskelUnified {

class Browser;
class ConvContext;

/// A thread with replies that the user has not read.
struct ReplyThread {
    /// The id of its root.
    std::string threadId;
    std::string firstReplyId;
    std::int64_t rootTimestamp = 0;
    /// The time of its newest reply.
    std::int64_t lastChangeTimestamp = 0;
    /// Whether the page has reported the replies as seen.
    bool isRead = false;
    bool rootFound = false;
};

/// The button that leads to new replies in threads whose roots the user has read already.
///
/// Owned by its `ConvContext` and used on the viewer's thread.
class NewReplyBanner {
public:
    explicit NewReplyBanner(std::weak_ptr<ConvContext> context);

    /// Adds the replies since the last read time to the threads. A newer reply makes a read thread unread.
    void calculate();
    /// Sends the button. Without threads it sends nothing, unless the page may still show threads that
    /// have gone since, which it is then told to hide.
    void update(const std::shared_ptr<Browser>& browser);
    /// Marks the thread that this reply is the first of.
    void markReplyAsRead(const std::string& replyId);
    /// Follows a message that got its final id: a root keeps its one thread, which takes over one that a
    /// calculation made under the new id, and a first reply stays the one that the page marks. True when
    /// a thread changed, and the button is to be sent again.
    bool renameMessage(const std::string& oldId, const std::string& newId);
    /// Follows messages that were removed: a thread that lost its root goes, and one that lost a reply
    /// is counted again, keeping its read mark. True when a thread changed, and the button is to be sent
    /// again.
    bool forgetMessages(const MessageList& removed);
    void clear() { threads.clear(); }

private:
    void collectReplies(const InstantMessageConversation& conversation, std::int64_t lastReadTime);
    static std::vector<NewReplyEntry> buildButtonEntries(const std::vector<ReplyThread>& threads);

    std::weak_ptr<ConvContext> context;
    /// Between calculations all have their root, and the oldest root comes first.
    std::vector<ReplyThread> threads;
    /// Whether the page was last sent threads, which it keeps showing over a load of the conversation.
    bool offered = false;
};

}  // namespace VaskelUnified
