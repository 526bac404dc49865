#include "messageviewer/ConvContext.h"

#include <tessaline/InformationMessage.h>

#include "frame/LogHelper.h"
#include "messageviewer/NewMessageBanner.h"
#include "messageviewer/NewReplyBanner.h"

#include <algorithm>

namespace VaskelUnified {
namespace {

/// Appends the message's record. The page places a block after the message whose id it names, and one
/// that names the empty id before all others, so a message without an id gets none.
bool appendRecord(ViewableMessages& records, const ConversationMessage& message) {
    records.emplace_back(message);
    if (!records.back().messageId.empty()) {
        return true;
    }
    records.pop_back();
    HALVANE_LOG_WARNING("message without id left out of the view, time: " << message.getTimestamp());
    return false;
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
        HALVANE_LOG_ERROR("can not found conversation: " << conversationId);
        return;
    }
    std::string referenceId;
    if (const auto reference = getTopLevelMessage(scrollPosition.messageId);
        reference && !reference->isSending()) {
        referenceId = reference->getMessageId();
    } else {
        clearScrollPosition();
    }
    HALVANE_LOG_INFO("scroll position id: " << scrollPosition.messageId
                                            << " , ref message id: " << referenceId);
    viewableMessages = buildViewableMessages(conversation->getMessageInterval(referenceId));
    HALVANE_LOG_INFO("all viewable messages size: " << viewableMessages.size());
}

MessageAddition ConvContext::addMessages() {
    const auto conversation = getConversation();
    if (!conversation) {
        return {};
    }
    auto fresh = buildViewableMessages(getCurrentInterval(*conversation));
    auto addition = mergeViewableMessages(fresh, viewableMessages);
    if (addition.addedCount == 0 && fresh.size() == viewableMessages.size()) {
        HALVANE_LOG_INFO("No new messages to add for conversation " << conversation->getConversationId());
        return {};
    }
    addition.showedLastRecord = viewableMessages.empty() || viewableMessages.back().inView;
    viewableMessages = std::move(fresh);

    if (getShownRange().size() == 0) {
        // An empty page has no inside and no edges; one step gives it a first screen.
        addition.addedBeforeCurrentView = addition.addedInCurrentView = false;
        addition.addedAfterCurrentView = true;
    }
    extendToNeighbours(addition.displacedIds, addition);
    return addition;
}

void ConvContext::extendToNeighbours(const std::vector<std::string>& messageIds,
                                     MessageAddition& addition) const {
    if (messageIds.empty()) {
        return;
    }
    const auto isNamed = [&](std::size_t position) {
        return std::ranges::find(messageIds, viewableMessages[position].messageId) != messageIds.end();
    };
    if (const Range shown = getShownRange(); shown.size() > 0) {
        addition.addedBeforeCurrentView |= shown.start > 0 && isNamed(shown.start - 1);
        addition.addedAfterCurrentView |= shown.end < viewableMessages.size() && isNamed(shown.end);
    }
}

void ConvContext::removeMessage(const std::string& messageId) {
    const auto record = std::ranges::find(viewableMessages, messageId, &ViewableMessage::messageId);
    if (record != viewableMessages.end()) {
        viewableMessages.erase(record);
    }
}

std::vector<std::string> ConvContext::removeVanishedReplies(const std::string& rootId) {
    std::vector<std::string> removed;
    const auto conversation = getConversation();
    if (!conversation || rootId.empty()) {
        return removed;
    }
    std::erase_if(viewableMessages, [&](const ViewableMessage& record) {
        const bool vanished = record.isReply() && record.parentMessageId == rootId &&
                              !conversation->getMessageById(record.messageId);
        if (vanished) {
            removed.push_back(record.messageId);
        }
        return vanished;
    });
    return removed;
}

std::shared_ptr<MessageInterval> ConvContext::getCurrentInterval(
    const InstantMessageConversation& conversation) const {
    const auto reference = std::ranges::find_if(
        viewableMessages, [](const ViewableMessage& record) { return !record.isReply() && !record.sending; });
    return conversation.getMessageInterval(reference != viewableMessages.end() ? reference->messageId : "");
}

ViewableMessages ConvContext::buildViewableMessages(const std::shared_ptr<MessageInterval>& interval) {
    ViewableMessages records;
    const auto roots = interval ? interval->getMessages() : nullptr;
    if (!roots) {
        return records;
    }
    records.reserve(interval->getMessageCount());
    for (const auto& root : *roots) {
        if (!root || !appendRecord(records, *root)) {
            continue;
        }
        if (const auto replies =
                root->hasReplies() ? interval->getReplies(records.back().messageId) : nullptr) {
            for (const auto& reply : *replies) {
                if (reply) {
                    appendRecord(records, *reply);
                }
            }
        }
    }
    return records;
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
            ++match;
        } else if (old[i].inView) {
            addition.displacedIds.push_back(old[i].messageId);
        }
    }
    return addition;
}

std::optional<std::size_t> ConvContext::findRecord(const std::string& messageId) const {
    const auto record = std::ranges::find(viewableMessages, messageId, &ViewableMessage::messageId);
    if (record == viewableMessages.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(record - viewableMessages.begin());
}

std::int32_t ConvContext::getViewableMessageIndex(const std::string& messageId) const {
    const auto position = findRecord(messageId);
    return position ? static_cast<std::int32_t>(*position) : -1;
}

// The view

MessageList ConvContext::getNextView(bool backward) {
    if (viewableMessages.empty()) {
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
        while (!viewableMessages[gap.end].inView) {
            ++gap.end;
        }
        if (gap.size() > 0) {
            blocks[viewableMessages[gap.start - 1].messageId] = markRangeInView(gap);
            position = gap.end;
        }
    }
    dropVanished(shown);
    return blocks;
}

void ConvContext::setMessageInView(const std::string& messageId) {
    if (const auto position = findRecord(messageId)) {
        viewableMessages[*position].inView = true;
    }
}

bool ConvContext::isMessageInView(const std::string& messageId) const {
    return std::ranges::any_of(viewableMessages, [&](const ViewableMessage& record) {
        return record.inView && record.messageId == messageId;
    });
}

bool ConvContext::isNewestMessageInView() const {
    const auto conversation = getConversation();
    const auto messages = conversation ? conversation->getMessages() : nullptr;
    if (!messages) {
        return false;
    }
    // Replies follow their root, so the last thread is that of the newest root, whatever its replies' times.
    const std::string newestRootId = findNewestRootId(messages);
    return newestRootId.empty() ||
           (isLastRecordInView() && viewableMessages.back().getRootId() == newestRootId);
}

ViewableMessage ConvContext::getFirstMessageInView() const {
    const Range shown = getShownRange();
    return shown.size() > 0 ? viewableMessages[shown.start] : ViewableMessage();
}

ViewableMessage ConvContext::getLastMessageInView() const {
    const Range shown = getShownRange();
    return shown.size() > 0 ? viewableMessages[shown.end - 1] : ViewableMessage();
}

ConvContext::Range ConvContext::getShownRange() const {
    Range shown{0, viewableMessages.size()};
    while (shown.size() > 0 && !viewableMessages[shown.end - 1].inView) {
        --shown.end;
    }
    while (shown.size() > 0 && !viewableMessages[shown.start].inView) {
        ++shown.start;
    }
    return shown;
}

ConvContext::Range ConvContext::getFirstScreenRange() const {
    const auto anchor = getTopLevelMessage(scrollPosition.messageId);
    if (!anchor) {
        return getViewRange(viewableMessages.size(), pageSize, true);
    }
    const auto position = findRecord(anchor->getMessageId());
    if (!position) {
        HALVANE_LOG_AS("VaskelUnified::ConvContext::getNextView", LogHelper::kError,
                       "Failed to find viewableMessage: " << anchor->getMessageId());
        return {};
    }
    return getViewRange(*position, pageSize, false);
}

ConvContext::Range ConvContext::getViewRange(std::size_t position, std::size_t count, bool backward) const {
    Range range{position, position};
    if (backward) {
        range.start -= std::min(count, position);
        while (range.start > 0 && viewableMessages[range.start].isReply()) {
            --range.start;
        }
    } else {
        range.end = std::min(position + count, viewableMessages.size());
        while (range.end < viewableMessages.size() && viewableMessages[range.end].isReply()) {
            ++range.end;
        }
    }
    return range;
}

MessageList ConvContext::markRangeInView(Range range) {
    auto messages = std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>();
    const auto conversation = getConversation();
    for (std::size_t i = range.start; conversation && i < range.end; ++i) {
        if (auto message = conversation->getMessageById(viewableMessages[i].messageId)) {
            viewableMessages[i].inView = true;
            messages->push_back(std::move(message));
        }
    }
    return messages;
}

/// A record whose message was not found, such as a reply that went with its root, never reaches the
/// page. Left in the view, it would become the anchor of a block that the page cannot place.
void ConvContext::dropVanished(Range range) {
    const auto start = viewableMessages.begin() + static_cast<std::ptrdiff_t>(range.start);
    const auto end = start + static_cast<std::ptrdiff_t>(range.size());
    viewableMessages.erase(std::remove_if(start, end, [](const auto& record) { return !record.inView; }),
                           end);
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
    if (!viewableMessages.empty() &&
        !(backward ? viewableMessages.front() : viewableMessages.back()).inView) {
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
    const std::size_t beyond =
        backward && shown.size() > 0 ? shown.start : viewableMessages.size() - shown.end;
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
    if (viewableMessages.empty() || !viewableMessages.back().inView) {
        return false;
    }
    const auto messages = conversation.getMessages();
    if (!messages || messages->empty()) {
        return false;
    }
    return conversation.isInSameInterval(findNewestRootId(messages), viewableMessages.back().getRootId());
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
