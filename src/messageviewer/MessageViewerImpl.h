#pragma once

#include <halvane/MessageViewerBaseImpl.h>
#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/ContactService.h>
#include <tessaline/PresenceService.h>

#include "messageviewer/Browser.h"
#include "messageviewer/ClientCallbacks.h"
#include "messageviewer/ConvContextManager.h"
#include "messageviewer/JavascriptRequestHandler.h"
#include "messageviewer/MessageBuilder/MessageBuilder.h"
#include "messageviewer/OstrimEcmServiceCallbackAdapter.h"
#include "messageviewer/OstrimIMServiceCallbackAdapter.h"
#include "messageviewer/ParticipantCache/IParticipantCache.h"
#include "messageviewer/ScriptQueue.h"

#include <optional>
#include <utility>

namespace VaskelUnified {

/// The conversation viewer: it hears the client, the page, the framework and the participants, and keeps
/// the page in step with them. Each message is on the page at most once and in order.
///
/// Owned by a shared pointer and used on one thread. The client may call it again, or release it, from
/// inside any call that it makes. Each group of operations below has the source file that it names.
class MessageViewerImpl final : public MessageViewerBaseImpl,
                                public JavascriptRequestHandler,
                                public OstrimIMServiceCallback,
                                public OstrimEcmServiceCallback,
                                public ParticipantCacheCallback,
                                public std::enable_shared_from_this<MessageViewerImpl> {
public:
    MessageViewerImpl();
    ~MessageViewerImpl() override;

    // MessageViewerImpl.cpp: set-up, and what goes straight to the page
    void initialize() override;
    void handleJavascriptRequest(std::string request) override;
    void setBrowserAdapter(std::shared_ptr<IBrowserAdapter> adapter) override;
    void setResourceLoader(std::shared_ptr<IResourceLoader> loader) override;
    void setMessageViewerInFocus(bool focused, std::string conversationId) override;
    void addMessageViewerCallback(std::shared_ptr<IMessageViewerCallback> callback) override;
    void removeMessageViewerCallback(std::shared_ptr<IMessageViewerCallback> callback) override;
    void setConversationStyle(std::int32_t style) override;
    void setConversationTheme(std::int32_t theme) override;
    std::string getAutoSaveHtml(std::string conversationId) override;
    void getMessagesHtml() override;
    void updateTimestampFormatStyle(std::string format, bool use24HourClock) override;
    void printChats() override;
    void focusOnBoundaryMessage(bool backward) override;

    // MessageViewerLoading.cpp
    void loadConversation(std::string conversationId, std::string highlightMessageId) override;
    void loadConversation(std::string conversationId) override;

    // MessageViewerPaging.cpp
    void scrollToBottom(std::string conversationId) override;

    // MessageViewerFiles.cpp
    void refreshEcmFileFinished(std::string conversationId, std::string messageId,
                                std::string fileId) override;
    void updateFile(std::string conversationId, std::string messageId, std::int32_t fileIndex,
                    bool withGif) override;

private:
    /// Spans an operation of several steps. It keeps the viewer alive, and the scripts back until the end.
    struct Turn {
        explicit Turn(MessageViewerImpl& viewer)
            : viewer(viewer.shared_from_this()), batch(viewer.scriptQueue) {}

        std::shared_ptr<MessageViewerImpl> viewer;
        ScriptQueue::Batch batch;
    };

    /// The look that the client last gave the page, which a page that loads anew is given again. Empty
    /// where the client gave none.
    struct PageLook {
        std::optional<std::string> style;
        std::optional<std::string> theme;
        std::optional<std::pair<std::string, bool>> timestampFormat;  ///< and whether the clock has 24 hours
    };

    // MessageViewerImpl.cpp
    /// Whether the client has initialized the viewer and given it a page.
    bool isReady() const { return convContextManager && scriptQueue; }
    bool isCloudMode() const { return systemService && systemService->isCloudMode(); }
    BuilderMode getBuilderMode() const;
    std::shared_ptr<InstantMessageConversation> findConversation(const std::string& conversationId) const;
    /// Empty for an unknown conversation, and before `initialize`.
    std::shared_ptr<ConvContext> getConvContext(const std::string& conversationId) const;
    /// Whether the user sees the conversation's newest message: the window has the focus, and the page
    /// stands at its bottom, where that message is.
    bool seesNewestMessage(const ConvContext& context) const;
    /// Marks the conversation read when the user sees its newest message.
    void markConversationReadIfAtBottom(const std::string& conversationId);

    // MessageViewerLoading.cpp
    void loadConversationInternal(const std::string& conversationId, const std::string& highlightMessageId,
                                  const std::string& bannerId);
    /// Loads the conversation again and leaves its new-message banner where it is.
    void reloadConversation(const std::string& conversationId, const std::string& highlightMessageId);
    MessageBuilder makeMessageBuilder(std::shared_ptr<InstantMessageConversation> conversation) const;
    std::string buildMessagesHtml(const MessageList& messages, const std::string& conversationId) const;
    /// Whether a block went to the page.
    bool loadNextView(const std::string& conversationId, bool backward);
    void loadMessageView(const std::string& conversationId, const MessageAddition& addition);
    void refreshLoadingCapability(const std::string& conversationId);

    // MessageViewerPaging.cpp
    void requestMoreMessages(const std::string& conversationId, bool backward) override;
    void fetchMoreMessage(const std::string& conversationId, bool backward);
    void onFetchMoreMessagesResult(bool success, bool backward) override;
    void recordConversationState(const std::string& conversationId, const std::string& messageId,
                                 std::int64_t offset) override;
    void scrollToBottom(const std::string& conversationId) override;
    void scrollToMessage(const std::string& conversationId, const std::string& messageId,
                         std::int32_t offset) override;
    void onScrollToMessage(const std::string& conversationId,
                           std::shared_ptr<ConversationMessage> message) override;

    // MessageViewerEvents.cpp
    void onMessagesArrived(const std::string& conversationId, MessageList messages) override;
    void onMessagesChanged(const std::string& conversationId, MessageList messages) override;
    void onMessagesReordered(const std::string& conversationId) override;
    void onMessagesRemoved(const std::string& conversationId, MessageList messages) override;
    void onMessageIdChanged(const std::string& conversationId, const std::string& oldId,
                            const std::string& newId) override;
    void onConversationIdChanged(const std::string& oldId, const std::string& newId) override;
    void onReadStateChanged(const std::string& conversationId) override;
    void onLoadingCapabilityChanged(const std::string& conversationId) override;
    /// Draws again each shown message that its thread, or a new id, drew otherwise, as a fresh load
    /// would draw it.
    void redrawStaleDrawings(const std::string& conversationId, ConvContext& context);
    void redraw(const std::string& conversationId, const std::shared_ptr<ConversationMessage>& message,
                ConvContext& context);

    // MessageViewerBanners.cpp
    void showNewMessageBannerOnConversationLoaded(const std::string& conversationId);
    void showNewReplyBannerOnConversationLoaded(const std::string& conversationId);
    void showNewMessageBannerOnMessagesArrived(const std::string& conversationId,
                                               const MessageList& messages);
    void showNewReplyBannerOnMessagesArrived(const std::string& conversationId, const MessageList& messages);
    void showNewMessageBannerOnReadChanged(const std::string& conversationId);
    /// Places the new-message button as a load would when it leads to `goneId`, which no message has now.
    bool placeNewMessageBannerAnewIfItLeadsTo(ConvContext& context, const std::string& goneId);
    /// After a message got a new id: `wasNews` tells whether it lay after the last read time before.
    void showBannersOnMessageIdChanged(const std::string& conversationId, const std::string& oldId,
                                       const std::shared_ptr<ConversationMessage>& message, bool wasNews);
    void markReplyAsRead(const std::string& conversationId,
                         const std::vector<std::string>& replyIds) override;

    // MessageViewerFiles.cpp
    void onFileInfoBasePropertyUpdated(const std::string& conversationId, const std::string& messageId,
                                       std::int32_t fileIndex, bool withGif) override;
    void onFileProgressChanged(const std::string& conversationId, const std::string& messageId,
                               std::int32_t fileIndex, std::int32_t percent,
                               std::int32_t bytesPerSecond) override;
    void triggerThumbnails(const std::string& conversationId,
                           const std::vector<ThumbnailMap>& thumbnails) override;
    void autoPlayGifFile(const std::string& fileId, std::int64_t fileIndex, const std::string& messageId,
                         const std::string& conversationId) override;
    void onEcmLoginStatusChanged() override;
    /// Draws one file of a shown message again. A drawing that answers a report of its picture starts no
    /// work for it, so that a page with more pictures than memory holds comes to rest.
    void drawFile(const std::string& conversationId, const std::string& messageId, std::int32_t fileIndex,
                  bool withGif, bool answersReport);
    bool isMessageInView(const std::string& conversationId, const std::string& messageId) const;
    /// Empty unless the page shows such a message. Failures are logged under the name `caller`.
    std::shared_ptr<AdvancedFileMessage> findShownFileMessage(const std::string& conversationId,
                                                              const std::string& messageId,
                                                              const char* caller) const;

    // MessageViewerPeople.cpp: participants, readers, typing and the user's role
    void subscribeVisibleContacts(std::vector<std::string> uris) override;
    void onDisplayNameChanged(const std::string& uri, const std::string& displayName) override;
    void onNameInitialsChanged(const std::string& uri, const std::string& initials, std::uint32_t color,
                               std::uint32_t backgroundColor) override;
    void onExternalDomainChanged(const std::string& uri, const std::string& externalDomain) override;
    void onIsBotChanged(const std::string& uri, bool bot) override;
    void onAvatarChanged(const std::string& uri, const std::string& photoDataUri) override;
    void onPresenceChanged(const std::string& uri, std::int32_t presence) override;
    void onExtraReadersTooltipChanged(const std::string& tooltip) override;
    void onReadersChanged(const std::string& conversationId) override;
    void onRemoteTypingChanged(const std::string& conversationId) override;
    void onSelfRoleChanged(const std::string& conversationId) override;
    std::string buildReadersHtml(const std::string& conversationId) const;
    void refreshReaderReceipts(const std::string& conversationId);
    void updateXmppRemoteTyping(const std::string& conversationId);

    // MessageViewerRequests.cpp: the page's other requests, most of which are the client's to answer
    /// A page that loads anew is empty: it gets its words, and what the client and the participants
    /// told the page before it, as a fresh page of this viewer would have.
    void documentLoaded() override;
    void sendConsoleLog(const std::string& level, const std::string& text) override;
    void showContactDetail(const std::string& uri, std::int64_t top, std::int64_t left, std::int64_t width,
                           std::int64_t height) override;
    void webviewHeightChanged(std::int64_t height) override;
    void ecmFileAction(const std::string& fileId, const std::string& messageId,
                       const std::string& actionType) override;
    void deleteMessage(const std::string& conversationId, const std::string& messageId) override;
    void resendMessage(const std::string& conversationId, const std::string& messageId) override;
    void toggleMessageFlag(const std::string& conversationId, const std::string& messageId) override;
    void quoteMessage(const std::string& conversationId, const std::string& messageId) override;
    void previewFile(const std::string& fileId, const std::string& messageId) override;
    void downloadFile(const std::string& fileId, const std::string& messageId) override;
    void cancelFile(const std::string& fileId, const std::string& messageId) override;
    void declineFile(const std::string& fileId, const std::string& messageId) override;
    void browseFile(const std::string& fileId, const std::string& messageId) override;
    void linkClicked(const std::string& url, const std::string& linkType) override;
    void callMeMessage(const std::string& uri) override;
    void robotMessage(const std::string& robotUri, const std::string& actionType,
                      const std::string& message) override;
    void startOneToOneConversation(const std::string& uri) override;
    void dismissContactDetail() override;
    void messagesHtml(const std::string& html) override;
    void webviewChanged() override;
    void messageLongPressed(const std::string& messageId) override;
    void showReaderReceipts() override;
    void showContactProfile(const std::string& uri) override;

    const std::shared_ptr<ClientCallbacks> callbacks = std::make_shared<ClientCallbacks>();
    /// Drops its calls until there is a `scriptQueue`, which is while the client's adapter is present.
    const std::shared_ptr<Browser> browser = std::make_shared<Browser>(nullptr);
    std::shared_ptr<ScriptQueue> scriptQueue;
    std::shared_ptr<ConvContextManager> convContextManager;
    std::shared_ptr<IResourceLoader> resourceLoader;

    /// Any of the services may be absent.
    std::shared_ptr<InstantMessageConversationService> imConversationService;
    std::shared_ptr<EcmService> ecmService;
    std::shared_ptr<PresenceService> presenceService;
    std::shared_ptr<ContactService> contactService;
    std::shared_ptr<SystemService> systemService;

    /// These four and `convContextManager` come with `initialize`.
    std::shared_ptr<OstrimIMServiceCallbackAdapter> imServiceCallbackAdapter;
    std::shared_ptr<OstrimEcmServiceCallbackAdapter> ecmServiceCallbackAdapter;
    std::shared_ptr<IParticipantCache> participantCache;
    std::shared_ptr<IThumbnailCache> thumbnailCache;

    PageLook look;
    bool inFocus = false;
};

}  // namespace VaskelUnified
