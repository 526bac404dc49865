#include "messageviewer/ConvContext.h"

#include <tessaline/InformationMessage.h>

#include "frame/LogHelper.h"
#include "messageviewer/NewMessageBanner.h"
#include "messageviewer/NewReplyBanner.h"

#include <algorithm>
#include <utility>

namespace VaskelUnified {
namespace {

/// The one place that tells of a message left out, for a rebuild and an arrival alike.
void logLeftOut(const ConversationMessage& message) {
    HALVANE_LOG_WARNING("message without id left out of the view, time: " << message.getTimestamp());
}

/// The id of the last root among `messages` that can be shown, or the empty text.
std::string findNewestRootId(const MessageList& messages) {
    const auto newestRoot = std::find_if(messages->rbegin(), messages->rend(), [](const auto& message) {
        return message && !message->isReply() && !message->getMessageId().empty();
    });
    return newestRoot != messages->rend() ? (*newestRoot)->getMessageId() : "";
}

}  // namespace

ConvContext::ConvContext(std::string conversationId, bool cloudMode, ConversationLookup conversationLookup,
                         std::uint32_t pageSize)
    : conversationId(std::move(conversationId)),
      cloudMode(cloudMode),
      conversationLookup(std::move(conversationLookup)),
      pageSize(pageSize) {}

std::shared_ptr<InstantMessageConversation> ConvContext::getConversation() const {
    return conversationLookup(conversationId);
}

void ConvContext::setConversationId(const std::string& id) {
    conversationId = id;
}

std::shared_ptr<ConversationMessage> ConvContext::getTopLevelMessage(const std::string& messageId) const {
    // The sender chooses ids, so a message may well have the empty one; but a scroll position without an
    // id means the bottom, and a reply without a parent id names no root.
    if (messageId.empty()) {
        return nullptr;
    }
    const auto conversation = getConversation();
    const auto message = conversation ? conversation->getMessageById(messageId) : nullptr;
    if (!message || !message->isReply()) {
        return message;
    }
    const std::string rootId = message->getParentMessageId();
    return rootId.empty() ? nullptr : conversation->getMessageById(rootId);
}

// The records

void ConvContext::setInitialView() {
    const auto conversation = getConversation();
    if (!conversation) {
        HALVANE_LOG_ERROR("can not found conversation: " << bounded(conversationId));
        return;
    }
    std::string referenceId;
    if (const auto reference = getTopLevelMessage(scrollPosition.messageId);
        reference && !reference->isSending()) {
        referenceId = reference->getMessageId();
    } else {
        clearScrollPosition();
    }
    HALVANE_LOG_INFO("scroll position id: " << bounded(scrollPosition.messageId)
                                            << " , ref message id: " << bounded(referenceId));
    const auto interval = conversation->getMessageInterval(referenceId);
    records.reset(interval ? interval->getMessageCount() : 0);
    buildViewableMessages(interval, [&](ViewableMessage record) -> const std::string& {
        return records[records.append(std::move(record))].messageId;
    });
    firstShown = lastShown = kNone;
    orphanCount = 0;
    vacatedRootId.clear();
    changedSinceRebuild.clear();
    toRecheck.clear();
    recheckAll = false;
    rebuildRequired = false;
    HALVANE_LOG_INFO("all viewable messages size: " << records.size());
}

MessageAddition ConvContext::addMessages() {
    return addMessages(nullptr);
}

MessageAddition ConvContext::addMessages(const MessageList& arrivals) {
    const auto conversation = getConversation();
    if (!conversation) {
        return {};
    }
    const bool showedLastRecord = records.empty() || records[records.back()].inView;
    for (std::size_t i = 0; arrivals && i < arrivals->size(); ++i) {
        if (const auto& message = (*arrivals)[i]; message && message->isReply()) {
            recheckDrawing(message->getParentMessageId());
        }
    }
    MessageAddition addition;
    const bool placed = arrivals && placeArrivals(*conversation, arrivals, addition);
    if (placed) {
        // What a rebuild would have said of the messages that it leaves out.
        for (const auto& message : leftOut) {
            logLeftOut(*message);
        }
    }
    if (placed ? addition.addedCount == 0 : !rebuild(*conversation, addition)) {
        HALVANE_LOG_INFO("No new messages to add for conversation "
                         << bounded(conversation->getConversationId()));
        return {};
    }
    addition.showedLastRecord = showedLastRecord;
    if (placed) {
        refreshChanged(*conversation);
    }
    if (getShownRange().size() == 0) {
        // An empty page has no inside and no edges; one step gives it a first screen.
        addition.addedBeforeCurrentView = addition.addedInCurrentView = false;
        addition.addedAfterCurrentView = true;
    }
    extendToNeighbours(addition.displacedIds, addition);
    return addition;
}

bool ConvContext::rebuild(const InstantMessageConversation& conversation, MessageAddition& addition) {
    rebuildRequired = false;
    const auto interval = getCurrentInterval(conversation);
    ViewableMessages fresh;
    fresh.reserve(interval ? interval->getMessageCount() : 0);
    buildViewableMessages(interval, [&](ViewableMessage record) -> const std::string& {
        return fresh.emplace_back(std::move(record)).messageId;
    });
    const ViewableMessages old = records.toVector();
    addition = mergeViewableMessages(fresh, old);
    // Records of one id are equal, but a reply whose root went without an id is a root now.
    const bool sameThreads = std::ranges::equal(fresh, old, {}, &ViewableMessage::parentMessageId,
                                                &ViewableMessage::parentMessageId);
    if (addition.addedCount == 0 && fresh.size() == old.size() && sameThreads) {
        return false;
    }
    replaceRecords(std::move(fresh));
    return true;
}

namespace {

/// Where a message stands in a list of the interval: found from the end, where arrivals land, or by
/// its time. Empty when the list lacks it.
std::optional<std::size_t> placeIn(const std::vector<std::shared_ptr<ConversationMessage>>& messages,
                                   const ConversationMessage& message) {
    if (messages.empty()) {
        return std::nullopt;
    }
    if (messages.back().get() == &message) {
        return messages.size() - 1;
    }
    const std::int64_t time = message.getTimestamp();
    auto candidate = std::ranges::partition_point(
        messages, [&](const auto& other) { return other && other->getTimestamp() < time; });
    for (; candidate != messages.end() && *candidate && (*candidate)->getTimestamp() == time; ++candidate) {
        if (candidate->get() == &message) {
            return static_cast<std::size_t>(candidate - messages.begin());
        }
    }
    return std::nullopt;
}

/// The replies that a rebuild takes for the root, or none.
MessageList repliesOf(const MessageInterval& interval, const ConversationMessage& root) {
    return root.hasReplies() ? interval.getReplies(root.getMessageId()) : nullptr;
}

/// The id of the last of `messages` before `end` that gets a record, or the empty text.
std::string lastRecordIdBefore(const std::vector<std::shared_ptr<ConversationMessage>>& messages,
                               std::size_t end) {
    while (end > 0) {
        if (const auto& message = messages[--end]) {
            if (std::string id = message->getMessageId(); !id.empty()) {
                return id;
            }
        }
    }
    return {};
}

/// The id of the last record that a rebuild makes of the thread, or the empty text for none.
std::string lastRecordIdOf(const MessageInterval& interval, const ConversationMessage& root) {
    std::string rootId = root.getMessageId();
    const auto replies = rootId.empty() ? nullptr : repliesOf(interval, root);
    std::string replyId = replies ? lastRecordIdBefore(*replies, replies->size()) : "";
    return replyId.empty() ? rootId : replyId;
}

/// The same for the last thread before `end` that makes one.
std::string lastRecordIdBefore(const MessageInterval& interval,
                               const std::vector<std::shared_ptr<ConversationMessage>>& roots,
                               std::size_t end) {
    while (end > 0) {
        if (const auto& root = roots[--end]) {
            if (std::string id = lastRecordIdOf(interval, *root); !id.empty()) {
                return id;
            }
        }
    }
    return {};
}

}  // namespace

/// Each arrival goes right after the record that comes before it in the interval. Once that record is
/// there, nothing else can come between them, so the arrivals may be placed in any order that has each
/// one's predecessor placed first. A message that the interval lacks, or that is among the records
/// already, is no arrival for the view; a rebuild would not add it either.
bool ConvContext::placeArrivals(const InstantMessageConversation& conversation, const MessageList& arrivals,
                                MessageAddition& addition) {
    const Handle reference = getReference();
    if (rebuildRequired || orphanCount > 0 || leftOutHasReplies || records.empty() || reference == kNone ||
        !arrivals) {
        return false;
    }
    const auto interval = conversation.getMessageInterval(records[reference].messageId);
    const auto roots = interval ? interval->getMessages() : nullptr;
    if (!roots || roots->empty()) {
        return false;
    }

    // Each arrival with the id of the record before it, or none for the interval's first record.
    struct Arrival {
        std::shared_ptr<ConversationMessage> message;
        std::optional<std::string> predecessorId;
    };
    const auto after = [](std::string id) {
        return id.empty() ? std::nullopt : std::optional(std::move(id));
    };
    std::vector<Arrival> pending;
    for (const auto& message : *arrivals) {
        const std::string id = message ? message->getMessageId() : "";
        if (message && id.empty()) {
            return false;  // a rebuild would tell of it at its place among those it leaves out
        }
        if (!message || records.find(id) != kNone) {
            continue;
        }
        if (!message->isReply()) {
            if (const auto place = placeIn(*roots, *message)) {
                pending.push_back({message, after(lastRecordIdBefore(*interval, *roots, *place))});
            }
            continue;
        }
        // A reply belongs to the view only under a root of the interval, which is among the records or
        // arrives with it.
        const std::string rootId = message->getParentMessageId();
        const auto isRoot = [&](const auto& other) { return other && other->getMessageId() == rootId; };
        const auto rootMessage = records.find(rootId) != kNone || std::ranges::any_of(*arrivals, isRoot)
                                     ? conversation.getMessageById(rootId)
                                     : nullptr;
        const auto replies =
            rootMessage && !rootMessage->isReply() ? repliesOf(*interval, *rootMessage) : nullptr;
        if (const auto place = replies ? placeIn(*replies, *message) : std::nullopt) {
            const std::string previousId = lastRecordIdBefore(*replies, *place);
            pending.push_back({message, previousId.empty() ? rootId : previousId});
        }
    }

    const Handle oldFront = records.front();
    const Handle oldBack = records.back();
    std::vector<Handle> placed;
    while (!pending.empty()) {
        const std::size_t before = pending.size();
        std::erase_if(pending, [&](const Arrival& arrival) {
            const Handle predecessor = arrival.predecessorId ? records.find(*arrival.predecessorId) : kNone;
            if (arrival.predecessorId && predecessor == kNone) {
                return false;
            }
            const std::size_t position = predecessor == kNone ? 0 : records.position(predecessor) + 1;
            placed.push_back(records.insert(position, ViewableMessage(*arrival.message)));
            return true;
        });
        if (pending.size() == before) {
            break;
        }
    }

    // The interval must now be the records and what a rebuild leaves out: as many, with the same first
    // and last record.
    const auto firstRoot =
        std::ranges::find_if(*roots, [](const auto& root) { return root && !root->getMessageId().empty(); });
    const bool matches =
        pending.empty() && records.size() + leftOut.size() == interval->getMessageCount() &&
        firstRoot != roots->end() && records[records.front()].messageId == (*firstRoot)->getMessageId() &&
        records[records.back()].messageId == lastRecordIdBefore(*interval, *roots, roots->size());
    if (!matches) {
        for (const Handle handle : placed) {
            records.erase(handle);
        }
        return false;
    }

    const std::size_t frontPosition = records.position(oldFront);
    const std::size_t backPosition = records.position(oldBack);
    for (const Handle handle : placed) {
        const std::size_t position = records.position(handle);
        addition.addedBeforeCurrentView |= position < frontPosition;
        addition.addedAfterCurrentView |= position > backPosition;
        addition.addedInCurrentView |= position > frontPosition && position < backPosition;
    }
    addition.addedCount = placed.size();
    return true;
}

ConvContext::Handle ConvContext::getReference() const {
    for (std::size_t position = 0; position < records.size(); ++position) {
        const Handle handle = records.at(position);
        if (!records[handle].isReply() && !records[handle].sending) {
            return handle;
        }
    }
    return kNone;
}

void ConvContext::noteChanged(const std::string& messageId) {
    changedSinceRebuild.insert(messageId);
}

/// A rebuild takes each record's flags afresh, and so must an arrival that changes the records. Only
/// the messages reported as changed since can have other flags now.
void ConvContext::refreshChanged(const InstantMessageConversation& conversation) {
    for (const std::string& messageId : std::exchange(changedSinceRebuild, {})) {
        const Handle handle = records.find(messageId);
        const auto message = handle == kNone ? nullptr : conversation.getMessageById(messageId);
        if (message) {
            records[handle].sending = message->isSending();
        }
    }
}

void ConvContext::recheckDrawing(const std::string& messageId) {
    if (!messageId.empty()) {
        toRecheck.insert(messageId);
    }
}

void ConvContext::noteDrawn(const ConversationMessage& message) {
    const Handle handle = records.find(message.getMessageId());
    if (const auto conversation = getConversation(); conversation && handle != kNone) {
        records[handle].setDrawnWith(drawingInputsOf(message, *conversation, cloudMode));
    }
}

MessageList ConvContext::takeStaleDrawings() {
    auto stale = std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>();
    const std::unordered_set<std::string> candidates = std::exchange(toRecheck, {});
    const bool all = std::exchange(recheckAll, false);
    const auto conversation = getConversation();
    if (!conversation) {
        return stale;
    }
    std::vector<std::size_t> positions;
    if (all) {
        const Range shown = getShownRange();
        for (std::size_t position = shown.start; position < shown.end; ++position) {
            positions.push_back(position);
        }
    } else {
        for (const std::string& messageId : candidates) {
            if (const auto position = findRecord(messageId)) {
                positions.push_back(*position);
            }
        }
        std::ranges::sort(positions);
    }
    for (const std::size_t position : positions) {
        ViewableMessage& record = records[records.at(position)];
        const auto message = record.inView ? conversation->getMessageById(record.messageId) : nullptr;
        if (const auto now = message ? drawingInputsOf(*message, *conversation, cloudMode) : DrawingInputs();
            message && now != record.getDrawnWith()) {
            record.setDrawnWith(now);
            stale->push_back(message);
        }
    }
    return stale;
}

MessageList ConvContext::getShownMessages(bool (*fits)(const ConversationMessage&)) const {
    auto shown = std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>();
    const auto conversation = getConversation();
    const Range range = conversation ? getShownRange() : Range();
    for (std::size_t position = range.start; position < range.end; ++position) {
        const ViewableMessage& record = recordAt(position);
        auto message = record.inView ? conversation->getMessageById(record.messageId) : nullptr;
        if (message && fits(*message)) {
            shown->push_back(std::move(message));
        }
    }
    return shown;
}

void ConvContext::replaceRecords(ViewableMessages fresh) {
    firstShown = lastShown = kNone;
    for (std::size_t position = 0; position < fresh.size(); ++position) {
        if (fresh[position].inView) {
            firstShown = firstShown == kNone ? static_cast<Handle>(position) : firstShown;
            lastShown = static_cast<Handle>(position);
        }
    }
    records.assign(std::move(fresh));  // which hands out the handles in order, from 0
    recheckAll = true;
    orphanCount = 0;
    vacatedRootId.clear();
    changedSinceRebuild.clear();
}

void ConvContext::extendToNeighbours(const std::vector<std::string>& messageIds,
                                     MessageAddition& addition) const {
    if (messageIds.empty()) {
        return;
    }
    const auto isNamed = [&](std::size_t position) {
        return std::ranges::find(messageIds, recordAt(position).messageId) != messageIds.end();
    };
    if (const Range shown = getShownRange(); shown.size() > 0) {
        addition.addedBeforeCurrentView |= shown.start > 0 && isNamed(shown.start - 1);
        addition.addedAfterCurrentView |= shown.end < records.size() && isNamed(shown.end);
    }
}

void ConvContext::removeMessage(const std::string& messageId) {
    vacatedRootId.clear();
    if (const Handle handle = records.find(messageId); handle != kNone) {
        eraseRecord(handle);
    }
}

/// The replies of a root follow it, so those of the root erased last stand where it stood. Replies
/// elsewhere can name the root only when it went before them, which the count of orphans tells.
std::vector<std::string> ConvContext::removeVanishedReplies(const std::string& rootId) {
    std::vector<std::string> removed;
    const auto conversation = getConversation();
    if (!conversation || rootId.empty()) {
        return removed;
    }
    const auto vanished = [&](const ViewableMessage& record) {
        return record.isReply() && record.parentMessageId == rootId &&
               !conversation->getMessageById(record.messageId);
    };
    const bool followsVacated = rootId == std::exchange(vacatedRootId, {});
    if (!followsVacated && orphanCount == 0) {
        return removed;
    }
    std::size_t position = followsVacated ? vacatedPosition : 0;
    std::size_t end = records.size();
    while (position < end) {
        const Handle handle = records.at(position);
        const bool inThread = records[handle].isReply() && records[handle].parentMessageId == rootId;
        if (followsVacated && !inThread) {
            break;
        }
        if (vanished(records[handle])) {
            removed.push_back(records[handle].messageId);
            eraseRecord(handle);
            --end;
        } else {
            ++position;
        }
    }
    return removed;
}

void ConvContext::eraseRecord(Handle handle) {
    const ViewableMessage& record = records[handle];
    const std::size_t position = records.position(handle);
    if (record.isReply()) {
        orphanCount -= orphanCount > 0 && records.find(record.parentMessageId) == kNone ? 1 : 0;
    } else {
        vacatedRootId = record.messageId;
        vacatedPosition = position;
        for (std::size_t next = position + 1; next < records.size(); ++next) {
            const ViewableMessage& reply = recordAt(next);
            if (!reply.isReply() || reply.parentMessageId != record.messageId) {
                break;
            }
            ++orphanCount;
        }
    }
    if (handle == firstShown || handle == lastShown) {
        const bool wasFirst = handle == firstShown;
        const bool wasLast = handle == lastShown;
        if (wasFirst && wasLast) {
            firstShown = lastShown = kNone;
        } else if (wasFirst) {
            std::size_t next = position + 1;
            while (!recordAt(next).inView) {
                ++next;
            }
            firstShown = records.at(next);
        } else {
            std::size_t previous = position - 1;
            while (!recordAt(previous).inView) {
                --previous;
            }
            lastShown = records.at(previous);
        }
    }
    records.erase(handle);
}

std::shared_ptr<MessageInterval> ConvContext::getCurrentInterval(
    const InstantMessageConversation& conversation) const {
    const Handle reference = getReference();
    return conversation.getMessageInterval(reference != kNone ? records[reference].messageId : "");
}

/// A message without an id gets no record, and a root without one takes its replies with it: the page
/// places a block after the message whose id it names, and one that names the empty id before all others.
template <class Add>
void ConvContext::buildViewableMessages(const std::shared_ptr<MessageInterval>& interval, Add add) {
    leftOut.clear();
    leftOutHasReplies = false;
    const auto roots = interval ? interval->getMessages() : nullptr;
    if (!roots) {
        return;
    }
    const auto made = [&](const std::shared_ptr<ConversationMessage>& message) -> const std::string* {
        ViewableMessage record(*message);
        if (record.messageId.empty()) {
            logLeftOut(*message);
            leftOut.push_back(message);
            return nullptr;
        }
        return &add(std::move(record));
    };
    for (const auto& root : *roots) {
        const std::string* rootId = root ? made(root) : nullptr;
        if (!rootId) {
            leftOutHasReplies |= root && root->hasReplies();
            continue;
        }
        if (const auto replies = root->hasReplies() ? interval->getReplies(*rootId) : nullptr) {
            for (const auto& reply : *replies) {
                if (reply) {
                    made(reply);
                }
            }
        }
    }
}

MessageAddition ConvContext::mergeViewableMessages(ViewableMessages& fresh, const ViewableMessages& old) {
    const auto kept = matchRecords(fresh, old);
    MessageAddition addition;
    addition.addedCount = fresh.size() - kept.size();
    if (!kept.empty()) {
        addition.addedBeforeCurrentView = kept.front().fresh > 0;
        addition.addedAfterCurrentView = kept.back().fresh + 1 < fresh.size();
        addition.addedInCurrentView = kept.back().fresh - kept.front().fresh >= kept.size();
    }

    auto match = kept.begin();
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (match != kept.end() && match->old == i) {
            fresh[match->fresh].inView = old[i].inView;
            fresh[match->fresh].setDrawnWith(old[i].getDrawnWith());
            ++match;
        } else if (old[i].inView) {
            addition.displacedIds.push_back(old[i].messageId);
        }
    }
    return addition;
}

std::optional<std::size_t> ConvContext::findRecord(const std::string& messageId) const {
    const Handle handle = records.find(messageId);
    return handle == kNone ? std::nullopt : std::optional(records.position(handle));
}

std::int32_t ConvContext::getViewableMessageIndex(const std::string& messageId) const {
    const auto position = findRecord(messageId);
    return position ? static_cast<std::int32_t>(*position) : -1;
}

// The view

MessageList ConvContext::getNextView(bool backward) {
    if (records.empty()) {
        return markRangeInView({});
    }
    HALVANE_LOG_INFO("backward: " << backward);
    const Range shown = getShownRange();
    const Range step = shown.size() == 0
                           ? getFirstScreenRange()
                           : getViewRange(backward ? shown.start : shown.end, pageSize, backward);
    auto messages = markRangeInView(step);
    dropVanished(step);
    return messages;
}

std::map<std::string, MessageList> ConvContext::collectAddedBlocksInView() {
    std::map<std::string, MessageList> blocks;
    const Range shown = getShownRange();
    for (std::size_t position = shown.start; position < shown.end; ++position) {
        Range gap{position, position};
        while (!recordAt(gap.end).inView) {
            ++gap.end;
        }
        if (gap.size() > 0) {
            blocks[recordAt(gap.start - 1).messageId] = markRangeInView(gap);
            position = gap.end;
        }
    }
    dropVanished(shown);
    return blocks;
}

void ConvContext::setMessageInView(const std::string& messageId, DrawingInputs drawnWith) {
    if (const Handle handle = records.find(messageId); handle != kNone) {
        markInView(handle);
        records[handle].setDrawnWith(drawnWith);
    }
}

bool ConvContext::isMessageInView(const std::string& messageId) const {
    return records.anyWithId(messageId, [](const ViewableMessage& record) { return record.inView; });
}

bool ConvContext::isNewestMessageInView() const {
    const auto conversation = getConversation();
    const auto messages = conversation ? conversation->getMessages() : nullptr;
    if (!messages) {
        return false;
    }
    // Marking read takes the conversation up to its newest message, so that message must be on the page:
    // a reply to a thread above the page, or a message without an id, is not. The page's bottom, the end
    // of the newest thread, must be there too, and so must the newest root: a reply in an older part of
    // the conversation is newer than the roots of a part that the page has not shown. The records hold
    // one part, so this needs no answer from the framework about its parts.
    const auto newest = std::find_if(messages->rbegin(), messages->rend(),
                                     [](const auto& message) { return message != nullptr; });
    if (newest == messages->rend()) {
        return true;
    }
    const std::string newestId = (*newest)->getMessageId();
    return !newestId.empty() && isLastRecordInView() && isMessageInView(newestId) &&
           isMessageInView(findNewestRootId(messages));
}

ViewableMessage ConvContext::getFirstMessageInView() const {
    return firstShown != kNone ? records[firstShown] : ViewableMessage();
}

ViewableMessage ConvContext::getLastMessageInView() const {
    return lastShown != kNone ? records[lastShown] : ViewableMessage();
}

ViewableMessage ConvContext::getViewableMessage(const std::string& messageId) const {
    const Handle handle = records.find(messageId);
    return handle != kNone ? records[handle] : ViewableMessage();
}

ConvContext::Range ConvContext::getShownRange() const {
    if (firstShown == kNone) {
        return {};
    }
    return {records.position(firstShown), records.position(lastShown) + 1};
}

ConvContext::Range ConvContext::getFirstScreenRange() const {
    const auto anchor = getTopLevelMessage(scrollPosition.messageId);
    if (!anchor) {
        return getViewRange(records.size(), pageSize, true);
    }
    const auto position = findRecord(anchor->getMessageId());
    if (!position) {
        HALVANE_LOG_AS("VaskelUnified::ConvContext::getNextView", LogHelper::kError,
                       "Failed to find viewableMessage: " << bounded(anchor->getMessageId()));
        return {};
    }
    return getViewRange(*position, pageSize, false);
}

ConvContext::Range ConvContext::getViewRange(std::size_t position, std::size_t count, bool backward) const {
    Range range{position, position};
    if (backward) {
        range.start -= std::min(count, position);
        while (range.start > 0 && recordAt(range.start).isReply()) {
            --range.start;
        }
    } else {
        range.end = std::min(position + count, records.size());
        while (range.end < records.size() && recordAt(range.end).isReply()) {
            ++range.end;
        }
    }
    return range;
}

MessageList ConvContext::markRangeInView(Range range) {
    auto messages = std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>();
    const auto conversation = getConversation();
    for (std::size_t i = range.start; conversation && i < range.end; ++i) {
        const Handle handle = records.at(i);
        if (auto message = conversation->getMessageById(records[handle].messageId)) {
            markInView(handle);
            records[handle].setDrawnWith(drawingInputsOf(*message, *conversation, cloudMode));
            messages->push_back(std::move(message));
        }
    }
    return messages;
}

void ConvContext::markInView(Handle handle) {
    records[handle].inView = true;
    if (firstShown == kNone) {
        firstShown = lastShown = handle;
        return;
    }
    const std::size_t position = records.position(handle);
    if (position < records.position(firstShown)) {
        firstShown = handle;
    }
    if (position > records.position(lastShown)) {
        lastShown = handle;
    }
}

/// A record whose message was not found, such as a reply that went with its root, never reaches the
/// page. Left in the view, it would become the anchor of a block that the page cannot place.
void ConvContext::dropVanished(Range range) {
    for (std::size_t position = range.start, end = range.end; position < end;) {
        if (const Handle handle = records.at(position); !records[handle].inView) {
            eraseRecord(handle);
            --end;
        } else {
            ++position;
        }
    }
}

// What lies beyond the view

bool ConvContext::getLoadingCapability(bool backward) const {
    const auto conversation = getConversation();
    if (!conversation) {
        return false;
    }
    if (cloudMode) {
        return !conversation->isLoadingDisabled() &&
               !(backward ? isAtConversationStart(*conversation) : isAtNewestMessage(*conversation));
    }
    if (!records.empty() && !records[backward ? records.front() : records.back()].inView) {
        return true;
    }
    if (conversation->getConversationType() != ConversationType::PersistentRoom) {
        return false;
    }
    const auto capabilities = conversation->getCapabilities();
    return capabilities &&
           (backward ? capabilities->canFetchOlderMessages() : capabilities->canFetchNewerMessages());
}

bool ConvContext::isNextBlockAvailable(bool backward) const {
    const Range shown = getShownRange();
    const std::size_t beyond = backward && shown.size() > 0 ? shown.start : records.size() - shown.end;
    return beyond > pageSize;
}

bool ConvContext::isAtConversationStart(const InstantMessageConversation& conversation) const {
    const std::string firstId = getFirstMessageInView().messageId;
    const auto notice =
        firstId.empty() ? nullptr
                        : std::dynamic_pointer_cast<InformationMessage>(conversation.getMessageById(firstId));
    return notice && (notice->getInformationType() == InformationType::RoomCreated ||
                      notice->getInformationType() == InformationType::NoMoreMessages);
}

bool ConvContext::isAtNewestMessage(const InstantMessageConversation& conversation) const {
    if (records.empty() || !records[records.back()].inView) {
        return false;
    }
    const auto messages = conversation.getMessages();
    if (!messages || messages->empty()) {
        return false;
    }
    return conversation.isInSameInterval(findNewestRootId(messages), records[records.back()].getRootId());
}

// The scroll position and the banners

void ConvContext::setScrollPosition(const std::string& messageId, std::int32_t offset) {
    const bool wasLocked = isLockedToBottom();
    scrollPosition = {messageId, offset};
    if (isLockedToBottom() != wasLocked) {
        HALVANE_LOG_INFO("locked to bottom status: " << isLockedToBottom());
    }
}

void ConvContext::clearScrollPosition() {
    scrollPosition = {};
    HALVANE_LOG_INFO("locked to bottom status: 1");
}

bool ConvContext::isLockedToBottom() const {
    return scrollPosition.messageId.empty() && scrollPosition.offset == 0;
}

std::shared_ptr<NewMessageBanner> ConvContext::getNewMessageBanner() {
    if (!newMessageBanner) {
        newMessageBanner = std::make_shared<NewMessageBanner>(weak_from_this());
    }
    return newMessageBanner;
}

std::shared_ptr<NewReplyBanner> ConvContext::getNewReplyBanner() {
    if (!newReplyBanner) {
        newReplyBanner = std::make_shared<NewReplyBanner>(weak_from_this());
    }
    return newReplyBanner;
}

}  // namespace VaskelUnified
