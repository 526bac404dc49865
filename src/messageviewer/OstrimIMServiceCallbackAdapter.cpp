/*
 * Turns two streams of events from one conversation, its property notifiers and the callback
 * interface registered with it, into `notify` calls that mostly carry the stored conversation id.
 * `setActiveConversationId` leaves the former conversation before it joins the next, and `reset`
 * undoes both registrations. The conversation is held weakly, so handlers that read from it lock
 * it first and stay silent once it has gone.
 */
#include "messageviewer/OstrimIMServiceCallbackAdapter.h"

#include "frame/Connections.h"
#include "frame/LogHelper.h"

#include <utility>

namespace VaskelUnified {

OstrimIMServiceCallbackAdapter::OstrimIMServiceCallbackAdapter(
    std::shared_ptr<InstantMessageConversationService> conversationService)
    : conversationService(std::move(conversationService)) {}

void OstrimIMServiceCallbackAdapter::setActiveConversationId(const std::string& conversationId) {
    // While nothing is followed the stored id is empty, so an empty id ends here too, before any
    // lookup.
    if (conversationId == activeConversationId) {
        HALVANE_LOG_INFO("ignore same conversation: " << bounded(conversationId));
        return;
    }
    const auto conversation =
        conversationService ? conversationService->findConversationById(conversationId) : nullptr;
    // The lookup comes before `reset`, so an unknown id leaves the former conversation followed.
    if (!conversation) {
        HALVANE_LOG_ERROR("conversation not find, invalid conversation: " << bounded(conversationId));
        return;
    }
    // Has to run before the two assignments: it finds the former conversation through
    // `activeConversation` and clears both members, so later it would wipe the new ones.
    reset();
    activeConversationId = conversationId;
    activeConversation = conversation;
    connectProperties();
    conversation->addIMConversationCallback(shared_from_this());
}

void OstrimIMServiceCallbackAdapter::reset() {
    HALVANE_LOG_INFO("reset OstrimIMServiceCallbackAdapter");
    // Works from the stored connections alone, so it runs even when the conversation has already
    // gone.
    disconnectProperties();
    if (const auto conversation = activeConversation.lock()) {
        // `shared_from_this` throws when no shared pointer owns the adapter, so this cannot be
        // left to a destructor.
        conversation->removeIMConversationCallback(shared_from_this());
    }
    activeConversationId.clear();
    activeConversation.reset();
}

void OstrimIMServiceCallbackAdapter::connectProperties() {
    const auto conversation = activeConversation.lock();
    if (!conversation) {
        HALVANE_LOG_ERROR("conversation not exist: " << bounded(activeConversationId));
        return;
    }
    const auto notifiers = conversation->getInstantMessageConversationNotifiers();
    // The assignment replaces the old handles without disconnecting them, so it relies on `reset`
    // having emptied the list. Each lambda holds a bare `this` and must be disconnected before the
    // adapter goes.
    connections = {
        notifiers->getMessagesNotifier()->connect(
            [this](const auto&... change) { onMessagesPropertyChanged(change...); }),
        notifiers->getParticipantsNotifier()->connect(
            [this](const auto&...) { onParticipantsPropertyChanged(); }),
        notifiers->getRemoteTypingNotifier()->connect([this] { onRemoteTypingPropertyChanged(); }),
        notifiers->getConversationIdNotifier()->connect([this] { onConversationIdPropertyChanged(); }),
        notifiers->getReadStateNotifier()->connect([this] { onReadStatePropertyChanged(); }),
        notifiers->getScrollToMessageNotifier()->connect([this] { onScrollToMessagePropertyChanged(); }),
        notifiers->getLoadingCapabilityNotifier()->connect([this] { onLoadingCapabilityPropertyChanged(); }),
    };
    // Without a self participant, the seven connections above stand alone.
    if (const auto self = conversation->getSelfParticipant()) {
        const auto roleNotifier = self->getInstantMessageParticipantNotifiers()->getRoleNotifier();
        connections.push_back(roleNotifier->connect([this] { onSelfRolePropertyChanged(); }));
    }
}

void OstrimIMServiceCallbackAdapter::disconnectProperties() {
    // The exchange empties the member before the first disconnect, so a repeated call finds
    // nothing left to do.
    for (const auto& connection : std::exchange(connections, {})) {
        disconnectIfConnected(connection);
    }
}

void OstrimIMServiceCallbackAdapter::onMessagesPropertyChanged(bool reordered, const MessageList& added,
                                                               const MessageList& removed,
                                                               const MessageList& changed) {
    // During one report the client may release the viewer, or load another conversation.
    const auto self = shared_from_this();
    // `report` compares with this before each list. If a callback loads another conversation while
    // the removed messages are reported, the added and changed ones are dropped instead of going
    // out under the new id.
    const auto source = activeConversation.lock();
    const auto report = [&](auto operation, const MessageList& messages) {
        if (messages && !messages->empty() && activeConversation.lock() == source) {
            notify(operation, activeConversationId, messages);
        }
    };
    if (reordered) {
        notify(&OstrimIMServiceCallback::onMessagesReordered, activeConversationId);
    }
    // Removals go first, so a message in both lists is reported gone and then arrived, and
    // receivers end up with it.
    report(&OstrimIMServiceCallback::onMessagesRemoved, removed);
    report(&OstrimIMServiceCallback::onMessagesArrived, added);
    report(&OstrimIMServiceCallback::onMessagesChanged, changed);
}

void OstrimIMServiceCallbackAdapter::onParticipantsPropertyChanged() {
    notify(&OstrimIMServiceCallback::onReadersChanged, activeConversationId);
}

void OstrimIMServiceCallbackAdapter::onRemoteTypingPropertyChanged() {
    if (const auto conversation = activeConversation.lock()) {
        // Asks the conversation for its id; the stored one may lag until
        // `onConversationIdPropertyChanged` has run.
        notify(&OstrimIMServiceCallback::onRemoteTypingChanged, conversation->getConversationId());
    }
}

void OstrimIMServiceCallbackAdapter::onConversationIdPropertyChanged() {
    const auto conversation = activeConversation.lock();
    if (conversation && conversation->getConversationId() != activeConversationId) {
        // The new id is stored before the report, so a callback that asks for the active id gets
        // the new one. Going from "a" to "b" reports "a", "b"; a repeated signal then finds equal
        // ids and reports nothing.
        const std::string oldId = std::exchange(activeConversationId, conversation->getConversationId());
        notify(&OstrimIMServiceCallback::onConversationIdChanged, oldId, activeConversationId);
    }
}

void OstrimIMServiceCallbackAdapter::onReadStatePropertyChanged() {
    notify(&OstrimIMServiceCallback::onReadStateChanged, activeConversationId);
}

void OstrimIMServiceCallbackAdapter::onScrollToMessagePropertyChanged() {
    if (const auto conversation = activeConversation.lock()) {
        // The signal carries no message, so the target is read from the conversation when the
        // signal is handled.
        notify(&OstrimIMServiceCallback::onScrollToMessage, activeConversationId,
               conversation->getScrollToMessage());
    }
}

void OstrimIMServiceCallbackAdapter::onLoadingCapabilityPropertyChanged() {
    notify(&OstrimIMServiceCallback::onLoadingCapabilityChanged, activeConversationId);
}

void OstrimIMServiceCallbackAdapter::onSelfRolePropertyChanged() {
    notify(&OstrimIMServiceCallback::onSelfRoleChanged, activeConversationId);
}

void OstrimIMServiceCallbackAdapter::onMessageIdChanged(const std::string& oldId, const std::string& newId) {
    notify(&OstrimIMServiceCallback::onMessageIdChanged, activeConversationId, oldId, newId);
}

void OstrimIMServiceCallbackAdapter::onFileInfoBasePropertyUpdated(const std::string& /*fileId*/,
                                                                   const std::string& messageId,
                                                                   std::int32_t fileIndex) {
    // The file id is dropped, which leaves the message id and index to identify the file;
    // `withGif` is false for every report from here.
    notify(&OstrimIMServiceCallback::onFileInfoBasePropertyUpdated, activeConversationId, messageId,
           fileIndex, false);
}

void OstrimIMServiceCallbackAdapter::onFileProgress(const std::string& messageId, std::int32_t fileIndex,
                                                    std::int32_t percent, std::int32_t bytesPerSecond) {
    notify(&OstrimIMServiceCallback::onFileProgressChanged, activeConversationId, messageId, fileIndex,
           percent, bytesPerSecond);
}

void OstrimIMServiceCallbackAdapter::onFetchMoreMessagesResult(bool success, bool backward) {
    // Carries no conversation id, unlike the other events, so a receiver has to relate it to the
    // active conversation itself.
    notify(&OstrimIMServiceCallback::onFetchMoreMessagesResult, success, backward);
}

}  // namespace VaskelUnified
