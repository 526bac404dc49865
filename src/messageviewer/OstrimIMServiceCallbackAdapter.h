#pragma once

#include <tessaline/InstantMessageConversationService.h>

#include "frame/NotificationHelper.h"
#include "messageviewer/OstrimIMServiceCallback.h"

namespace VaskelUnified {

/// Follows one conversation at a time, the active one, and turns the framework's notifications about it
/// into calls of `OstrimIMServiceCallback`.
///
/// Owned by a shared pointer and used on the viewer's thread. The active conversation shares that
/// ownership, so the owner calls `reset` before letting go.
class OstrimIMServiceCallbackAdapter : public IMConversationCallback,
                                       public NotificationHelper<OstrimIMServiceCallback>,
                                       public std::enable_shared_from_this<OstrimIMServiceCallbackAdapter> {
public:
    /// The service may be absent.
    explicit OstrimIMServiceCallbackAdapter(
        std::shared_ptr<InstantMessageConversationService> conversationService);

    /// An id that the framework does not know changes nothing.
    void setActiveConversationId(const std::string& conversationId);
    /// Empty while no conversation is active.
    std::string getActiveConversationId() const { return activeConversationId; }
    /// Stops following.
    void reset();

    void onMessageIdChanged(const std::string& oldId, const std::string& newId) override;
    void onFileInfoBasePropertyUpdated(const std::string& fileId, const std::string& messageId,
                                       std::int32_t fileIndex) override;
    void onFileProgress(const std::string& messageId, std::int32_t fileIndex, std::int32_t percent,
                        std::int32_t bytesPerSecond) override;
    void onFetchMoreMessagesResult(bool success, bool backward) override;

private:
    void connectProperties();
    void disconnectProperties();

    void onMessagesPropertyChanged(bool reordered, const MessageList& added, const MessageList& removed,
                                   const MessageList& changed);
    void onParticipantsPropertyChanged();
    void onRemoteTypingPropertyChanged();
    void onConversationIdPropertyChanged();
    void onReadStatePropertyChanged();
    void onScrollToMessagePropertyChanged();
    void onLoadingCapabilityPropertyChanged();
    void onSelfRolePropertyChanged();

    std::string activeConversationId;
    std::shared_ptr<InstantMessageConversationService> conversationService;
    std::weak_ptr<InstantMessageConversation> activeConversation;
    std::vector<std::weak_ptr<PropertyNotifierConnection>> connections;
};

}  // namespace VaskelUnified
