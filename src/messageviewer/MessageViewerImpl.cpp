/*
 * Sets the viewer up, connects it to its services and caches, and passes the client's settings on
 * to the page. The client may call initialize and setBrowserAdapter in either order, and page
 * requests and the read rule wait until isReady sees both. The look and the resource loader are
 * kept in members, so a part that comes later can still be given them. The rule for marking a
 * conversation read is here too, and focus changes as well as message events run it.
 */
#include "messageviewer/MessageViewerImpl.h"

#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"
#include "frame/Table.h"
#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"
#include "messageviewer/ParticipantCache/ParticipantCache.h"
#include "messageviewer/RequestHandler.h"
#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

namespace VaskelUnified {
namespace {

constexpr char kDefaultLook[] = "default";
// A number without a row falls back to the default look: style 1 is "minimal" and style 2 is
// "default", while theme 2 is "highcontrast".
constexpr Row<std::int32_t, const char*> kStyles[] = {{1, "minimal"}};
constexpr Row<std::int32_t, const char*> kThemes[] = {{1, "dark"}, {2, "highcontrast"}, {3, "distinct"}};

}  // namespace

// Only looks the services up. Registering for callbacks waits for initialize, because
// shared_from_this throws until a shared pointer owns the object.
MessageViewerImpl::MessageViewerImpl()
    : MessageViewerBaseImpl(nullptr, true),
      imConversationService(getService<InstantMessageConversationService>()),
      ecmService(getService<EcmService>()),
      presenceService(getService<PresenceService>()),
      contactService(getService<ContactService>()),
      systemService(getService<SystemService>()) {}

// Both members are empty if initialize never ran. No Turn can be opened here, since
// shared_from_this no longer works during destruction.
MessageViewerImpl::~MessageViewerImpl() {
    if (imServiceCallbackAdapter) {
        imServiceCallbackAdapter->reset();
    }
    if (participantCache) {
        participantCache->shutdown();
    }
}

void MessageViewerImpl::initialize() {
    HALVANE_LOG_INFO("initialize message viewer");
    // The context manager doubles as the mark that set-up was done, so a second call does not
    // register the callbacks twice.
    if (convContextManager) {
        return;
    }
    convContextManager = std::make_shared<ConvContextManager>(imConversationService, systemService);

    imServiceCallbackAdapter = std::make_shared<OstrimIMServiceCallbackAdapter>(imConversationService);
    imServiceCallbackAdapter->addCallback(shared_from_this());
    ecmServiceCallbackAdapter = std::make_shared<OstrimEcmServiceCallbackAdapter>(ecmService);
    ecmServiceCallbackAdapter->addCallback(shared_from_this());

    const auto participants = std::make_shared<ParticipantCache>();
    participants->initialize();
    participants->addCallback(shared_from_this());
    participants->setResourceLoader(resourceLoader);
    // Assigned only once the cache is set up, so code that tests this member never meets a
    // half-prepared one.
    participantCache = participants;

    const auto thumbnails = std::make_shared<ThumbnailCache>();
    // Reports about pictures go to the client's callbacks, not to the viewer. The client answers
    // them through updateFile.
    thumbnails->addCallback(callbacks);
    thumbnails->setResourceLoader(resourceLoader);
    thumbnailCache = thumbnails;
}

void MessageViewerImpl::handleJavascriptRequest(std::string request) {
    // Only a page sends requests, and the viewer has none before both of these.
    if (!isReady()) {
        return;
    }
    const Turn turn(*this);
    // The viewer is itself the handler, so a request comes back as a call to one of its own
    // overrides. The turn holds the scripts of that call back until it is over.
    JSRequestHandler::handleRequest(request, turn.viewer);
}

void MessageViewerImpl::setBrowserAdapter(std::shared_ptr<IBrowserAdapter> adapter) {
    // The browser and each Turn share this queue, which is how a turn can hold back what the
    // browser sends. A null adapter clears it, and isReady is false from then on.
    scriptQueue = adapter ? std::make_shared<ScriptQueue>(std::move(adapter)) : nullptr;
    browser->setBrowserAdapter(scriptQueue);
}

void MessageViewerImpl::setResourceLoader(std::shared_ptr<IResourceLoader> loader) {
    // Stored first, so that caches which do not exist yet get the loader from initialize.
    resourceLoader = std::move(loader);
    if (participantCache) {
        participantCache->setResourceLoader(resourceLoader);
    }
    if (thumbnailCache) {
        thumbnailCache->setResourceLoader(resourceLoader);
    }
}

void MessageViewerImpl::setMessageViewerInFocus(bool focused, std::string conversationId) {
    if (focused == inFocus) {
        return;
    }
    HALVANE_LOG_INFO("inFocus: " << focused);
    // Set before the read rule runs, because the rule tests it. Gaining focus can thus mark the
    // conversation read at once, while losing it marks nothing.
    inFocus = focused;
    markConversationReadIfAtBottom(conversationId);
}

bool MessageViewerImpl::seesNewestMessage(const ConvContext& context) const {
    // Standing at the bottom is not enough: the newest message may not be on the page yet, and
    // then the user has not seen it.
    return inFocus && context.isLockedToBottom() && context.isNewestMessageInView();
}

void MessageViewerImpl::markConversationReadIfAtBottom(const std::string& conversationId) {
    // Without a page the user has seen nothing.
    const auto context = inFocus && isReady() ? getConvContext(conversationId) : nullptr;
    if (!context || !seesNewestMessage(*context)) {
        return;
    }
    // Outside the cloud, onReadStateChanged runs this method again, and the test for isRead keeps
    // it from marking a second time.
    if (const auto conversation = context->getConversation(); conversation && !conversation->isRead()) {
        conversation->markAsRead();
    }
}

void MessageViewerImpl::addMessageViewerCallback(std::shared_ptr<IMessageViewerCallback> callback) {
    callbacks->addCallback(callback);
}

void MessageViewerImpl::removeMessageViewerCallback(std::shared_ptr<IMessageViewerCallback> callback) {
    callbacks->removeCallback(callback);
}

void MessageViewerImpl::setConversationStyle(std::int32_t style) {
    // Kept as well as sent, because the browser drops calls while there is no page. An unknown
    // number still counts as a look that the client gave.
    look.style = lookUp(kStyles, style).value_or(kDefaultLook);
    browser->setConversationStyle(*look.style);
}

void MessageViewerImpl::setConversationTheme(std::int32_t theme) {
    look.theme = lookUp(kThemes, theme).value_or(kDefaultLook);
    browser->setConversationTheme(*look.theme);
}

std::string MessageViewerImpl::getAutoSaveHtml(std::string conversationId) {
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return {};
    }
    // Built from the conversation's own messages, not from what the page shows, so it needs no
    // page.
    return AutoSaveBuilder(resourceLoader, conversation).getMessagesHTML(conversation->getMessages());
}

void MessageViewerImpl::getMessagesHtml() {
    browser->getMessagesHtml();
}

void MessageViewerImpl::updateTimestampFormatStyle(std::string format, bool use24HourClock) {
    look.timestampFormat.emplace(std::move(format), use24HourClock);
    // The text was moved into the look above, so it has to be read from there and no longer from
    // the parameter.
    browser->updateTimestampFormatStyle(look.timestampFormat->first, use24HourClock);
}

void MessageViewerImpl::printChats() {
    browser->printChats();
}

void MessageViewerImpl::focusOnBoundaryMessage(bool backward) {
    browser->focusOnBoundaryMessage(backward);
}

BuilderMode MessageViewerImpl::getBuilderMode() const {
    // Without a system service isCloudMode is false, and the mode is Xmpp.
    return isCloudMode() ? BuilderMode::Cloud : BuilderMode::Xmpp;
}

std::shared_ptr<InstantMessageConversation> MessageViewerImpl::findConversation(
    const std::string& conversationId) const {
    return imConversationService ? imConversationService->findConversationById(conversationId) : nullptr;
}

std::shared_ptr<ConvContext> MessageViewerImpl::getConvContext(const std::string& conversationId) const {
    return convContextManager ? convContextManager->getConvContext(conversationId) : nullptr;
}

}  // namespace VaskelUnified
