#pragma once

#include <tessaline/ConversationMessage.h>

namespace VaskelUnified {

/// The events of the conversation that an `OstrimIMServiceCallbackAdapter` follows. A list is never
/// absent or empty.
class OstrimIMServiceCallback {
public:
    virtual ~OstrimIMServiceCallback() = default;

    virtual void onConversationIdChanged(const std::string& oldId, const std::string& newId) = 0;
    virtual void onReadStateChanged(const std::string& conversationId) = 0;
    virtual void onMessagesArrived(const std::string& conversationId, MessageList messages) = 0;
    virtual void onMessagesRemoved(const std::string& conversationId, MessageList messages) = 0;
    virtual void onMessagesChanged(const std::string& conversationId, MessageList messages) = 0;
    /// The messages may stand in another order now. It comes before the lists of the same change.
    virtual void onMessagesReordered(const std::string& conversationId) = 0;
    virtual void onMessageIdChanged(const std::string& conversationId, const std::string& oldId,
                                    const std::string& newId) = 0;
    virtual void onReadersChanged(const std::string& conversationId) = 0;
    virtual void onSelfRoleChanged(const std::string& conversationId) = 0;
    /// The message may be absent.
    virtual void onScrollToMessage(const std::string& conversationId,
                                   std::shared_ptr<ConversationMessage> message) = 0;
    virtual void onLoadingCapabilityChanged(const std::string& conversationId) = 0;
    virtual void onRemoteTypingChanged(const std::string& conversationId) = 0;
    virtual void onFileInfoBasePropertyUpdated(const std::string& conversationId,
                                               const std::string& messageId, std::int32_t fileIndex,
                                               bool withGif) = 0;
    virtual void onFileProgressChanged(const std::string& conversationId, const std::string& messageId,
                                       std::int32_t fileIndex, std::int32_t percent,
                                       std::int32_t bytesPerSecond) = 0;
    virtual void onFetchMoreMessagesResult(bool success, bool backward) = 0;
};

}  // namespace VaskelUnified
