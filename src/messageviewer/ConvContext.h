#pragma once

#include <tessaline/InstantMessageConversation.h>

#include "messageviewer/RecordSequence.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_set>

namespace VaskelUnified {

class NewMessageBanner;
class NewReplyBanner;

/// What a rebuild of the records means for the page.
struct MessageAddition {
    bool addedBeforeCurrentView = false;
    bool addedAfterCurrentView = false;
    bool addedInCurrentView = false;
    /// How many records are new or stand in a new place.
    std::size_t addedCount = 0;
    /// Shown messages that have gone or moved. They no longer count as shown, so the page must drop
    /// them before it is given anything else.
    std::vector<std::string> displacedIds;
    /// Whether the page showed the last record before, or nothing was there to show. Such a page is
    /// given the last record again, however many came after it.
    bool showedLastRecord = false;
};

/// Where the page stands: at a message and an offset from it, or, with neither, at the bottom.
struct ScrollPosition {
    std::string messageId;
    std::int32_t offset = 0;
};

/// One viewer's view of one conversation: which messages can be shown, in which order, which of them
/// the page has, and which come next. It never talks to the page itself.
///
/// The records are those of one interval, each root followed by its replies. Those in view form one
/// run, which grows by a page of records at a time and never by part of a thread.
///
/// An arrival costs what it brings, not what the conversation holds: the messages reported are placed
/// among the records by their neighbours in the interval, and a check of the interval's count and ends
/// confirms that nothing else changed. What that cannot confirm is rebuilt from the interval.
///
/// Owned by a shared pointer and used on the viewer's thread. A `MessageList` from here is never absent.
class ConvContext : public std::enable_shared_from_this<ConvContext> {
public:
    using ConversationLookup = std::function<std::shared_ptr<InstantMessageConversation>(const std::string&)>;

    ConvContext(std::string conversationId, bool cloudMode, ConversationLookup conversationLookup,
                std::uint32_t pageSize);

    /// Looked up at each call; empty once the framework no longer knows it.
    std::shared_ptr<InstantMessageConversation> getConversation() const;
    void setConversationId(const std::string& id);
    /// The message itself, or the root of its thread; empty when unknown. An empty id names no message.
    std::shared_ptr<ConversationMessage> getTopLevelMessage(const std::string& messageId) const;

    /// Starts afresh with the interval of the scroll position, and nothing in view.
    ///
    /// A message without an id has no record: the page could neither place it nor anything after it.
    void setInitialView();
    /// Rebuilds the records from their interval. Those that keep their place keep their marks.
    MessageAddition addMessages();
    /// The same, for the messages that the framework reports as arrived, which may be absent. The
    /// result is the rebuild's.
    MessageAddition addMessages(const MessageList& arrivals);
    /// Makes the next arrival rebuild, as after a change of order that the framework reported alone.
    void requireRebuild() { rebuildRequired = true; }
    /// Tells of a message that the framework reports as changed, whose record takes the change at the
    /// next arrival, as a rebuild's records would.
    void noteChanged(const std::string& messageId);
    /// Has the next `takeStaleDrawings` compare the message with its drawing: the root of a thread that
    /// gained or lost a message that no arrival brings, such as a removed reply, or a message that came
    /// back under a new id.
    void recheckDrawing(const std::string& messageId);
    /// The same for every shown message, as after a change of the user's role.
    void recheckAllDrawings() { recheckAll = true; }
    /// Tells that the page has been given the message's HTML anew.
    void noteDrawn(const ConversationMessage& message);
    /// The shown messages whose drawing took other inputs than they have now, in the order of the
    /// records; from here on they count as drawn with the present ones. Only those to recheck and the
    /// roots of the replies that arrived since the last call are looked at, or every shown message after
    /// a rebuild or when all are to be rechecked.
    MessageList takeStaleDrawings();
    /// The shown messages that fit, in the order of the records.
    MessageList getShownMessages(bool (*fits)(const ConversationMessage&)) const;
    /// Makes `addition` reach those of the messages that lie right before or after the view.
    void extendToNeighbours(const std::vector<std::string>& messageIds, MessageAddition& addition) const;
    void removeMessage(const std::string& messageId);
    /// Takes out the replies to `rootId` whose messages the conversation no longer holds, as happens when
    /// a root is removed with its thread but only the root is reported. Returns their ids.
    std::vector<std::string> removeVanishedReplies(const std::string& rootId);

    /// Takes the first screen into the view or, when there is one, the next block at one of its edges.
    MessageList getNextView(bool backward);
    /// Takes the gaps inside the view into it: each block under the id of the message that it follows.
    std::map<std::string, MessageList> collectAddedBlocksInView();
    /// For a message that the page shows as it was drawn under another id.
    void setMessageInView(const std::string& messageId, DrawingInputs drawnWith);

    /// Whether the records or the server may have more in that direction.
    bool getLoadingCapability(bool backward) const;
    /// Whether more than a page of records lies beyond the view.
    bool isNextBlockAvailable(bool backward) const;

    /// These two give an empty record while nothing is in view.
    ViewableMessage getFirstMessageInView() const;
    ViewableMessage getLastMessageInView() const;
    /// An empty record when there is none.
    ViewableMessage getViewableMessage(const std::string& messageId) const;
    bool isMessageInView(const std::string& messageId) const;
    bool isLastRecordInView() const { return !records.empty() && records[records.back()].inView; }
    /// Whether the page shows the conversation's newest message and its last record. True when the
    /// conversation has no message.
    bool isNewestMessageInView() const;
    /// -1 when there is no such record.
    std::int32_t getViewableMessageIndex(const std::string& messageId) const;
    std::size_t getViewableMessageCount() const { return records.size(); }

    void setScrollPosition(const std::string& messageId, std::int32_t offset);
    void clearScrollPosition();
    ScrollPosition getScrollPosition() const { return scrollPosition; }
    bool isLockedToBottom() const;

    /// Each is made on first use.
    std::shared_ptr<NewMessageBanner> getNewMessageBanner();
    std::shared_ptr<NewReplyBanner> getNewReplyBanner();

private:
    /// Positions of records; `end` is not part of it.
    struct Range {
        std::size_t start = 0;
        std::size_t end = 0;

        std::size_t size() const { return end - start; }
    };

    using Handle = RecordSequence::Handle;
    static constexpr Handle kNone = RecordSequence::kNone;

    std::shared_ptr<MessageInterval> getCurrentInterval(const InstantMessageConversation& conversation) const;
    /// Hands `add` the records of the interval one by one, in order; `add` keeps each and returns the kept
    /// record's id. Notes in `leftOut` the messages that get no record.
    template <class Add>
    void buildViewableMessages(const std::shared_ptr<MessageInterval>& interval, Add add);
    static MessageAddition mergeViewableMessages(ViewableMessages& fresh, const ViewableMessages& old);
    /// False, with the records as they were, when the interval brings nothing new.
    bool rebuild(const InstantMessageConversation& conversation, MessageAddition& addition);
    /// Places the arrivals without a rebuild; false, with nothing changed, when it cannot vouch for that.
    bool placeArrivals(const InstantMessageConversation& conversation, const MessageList& arrivals,
                       MessageAddition& addition);
    /// The record that a rebuild would take as the reference of the interval.
    Handle getReference() const;
    void refreshChanged(const InstantMessageConversation& conversation);
    void replaceRecords(ViewableMessages fresh);

    std::optional<std::size_t> findRecord(const std::string& messageId) const;
    const ViewableMessage& recordAt(std::size_t position) const { return records[records.at(position)]; }
    void markInView(Handle handle);
    void eraseRecord(Handle handle);
    /// From the first record in view to the last.
    Range getShownRange() const;
    Range getFirstScreenRange() const;
    /// `count` records from the position on, or before it, widened to whole threads.
    Range getViewRange(std::size_t position, std::size_t count, bool backward) const;
    MessageList markRangeInView(Range range);
    void dropVanished(Range range);

    bool isAtConversationStart(const InstantMessageConversation& conversation) const;
    bool isAtNewestMessage(const InstantMessageConversation& conversation) const;

    std::string conversationId;
    bool cloudMode;
    ConversationLookup conversationLookup;
    std::uint32_t pageSize;
    ScrollPosition scrollPosition;
    RecordSequence records;
    /// The first and the last record in view, or `kNone` for both.
    Handle firstShown = kNone;
    Handle lastShown = kNone;
    /// Where the root that was erased last stood, so that its replies are found without a search.
    std::string vacatedRootId;
    std::size_t vacatedPosition = 0;
    /// Replies whose root is no longer among the records.
    std::size_t orphanCount = 0;
    bool rebuildRequired = false;
    /// The messages that the last rebuild left out, in its order, and whether one of them was a root
    /// with replies, which would leave out more than it counts.
    std::vector<std::shared_ptr<ConversationMessage>> leftOut;
    bool leftOutHasReplies = false;
    /// The ids that the framework reported as changed since the records were made or last refreshed.
    std::unordered_set<std::string> changedSinceRebuild;
    /// The messages to compare with their drawings, and whether all shown ones are, as after a rebuild of
    /// the records, which may have changed any of them.
    std::unordered_set<std::string> toRecheck;
    bool recheckAll = false;
    std::shared_ptr<NewMessageBanner> newMessageBanner;
    std::shared_ptr<NewReplyBanner> newReplyBanner;
};

}  // namespace VaskelUnified
