/*
 * Draws a conversation into the page and extends what is drawn. A full load, first or repeated,
 * ends in loadConversationInternal, which takes a view of messages from the conversation context,
 * turns it into HTML and hands it to the browser with the scroll position. Later growth goes
 * through loadNextView, one step in either direction, while loadMessageView fits new messages
 * around or between those already shown. These methods share the context's record of what is in
 * view, so messages taken from it have to reach the browser in the same call, or record and page
 * drift apart.
 */
#include "messageviewer/MessageViewerImpl.h"

#include "frame/LogHelper.h"
#include "messageviewer/NewMessageBanner.h"

namespace VaskelUnified {

void MessageViewerImpl::loadConversation(std::string conversationId, std::string highlightMessageId) {
    HALVANE_LOG_INFO("load conversation: " << bounded(conversationId)
                                           << ", highlightMessageId: " << bounded(highlightMessageId));
    // A request that comes before the viewer is ready is logged and then dropped; it is not stored
    // here for later.
    if (!isReady()) {
        return;
    }
    const Turn turn(*this);
    loadConversationInternal(conversationId, highlightMessageId, "");
    // The banners follow the load because they belong to the page just drawn. A reload skips both
    // calls and passes on the id of the present banner instead.
    showNewMessageBannerOnConversationLoaded(conversationId);
    showNewReplyBannerOnConversationLoaded(conversationId);
}

void MessageViewerImpl::loadConversation(std::string conversationId) {
    loadConversation(std::move(conversationId), "");
}

void MessageViewerImpl::reloadConversation(const std::string& conversationId,
                                           const std::string& highlightMessageId) {
    // An unknown conversation or an unready viewer makes this a silent no-op, so callers need not
    // test either first.
    if (const auto context = getConvContext(conversationId); context && isReady()) {
        const Turn turn(*this);
        loadConversationInternal(conversationId, highlightMessageId,
                                 context->getNewMessageBanner()->getBannerId());
    }
}

void MessageViewerImpl::loadConversationInternal(const std::string& conversationId,
                                                 const std::string& highlightMessageId,
                                                 const std::string& bannerId) {
    const auto conversation = findConversation(conversationId);
    const auto context = getConvContext(conversationId);
    // Both lookups are tested before anything changes, so an unknown id leaves the active
    // conversation and the page as they were.
    if (!conversation || !context) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return;
    }
    // onFetchMoreMessagesResult gets no conversation id and finds its context through this active
    // id.
    imServiceCallbackAdapter->setActiveConversationId(conversationId);
    // A highlighted message replaces the stored scroll position, so this has to precede the
    // reading of the position below. With "m7" the page gets position "m7", offset 0, and
    // highlight "m7"; with an empty id the stored position stands.
    if (!highlightMessageId.empty()) {
        context->setScrollPosition(highlightMessageId, 0);
    }
    // The page is drawn anew, which answers the reports about the files that it shows; the answer to
    // any other report would find no place there.
    callbacks->closeReports();
    context->setInitialView();
    const ScrollPosition position = context->getScrollPosition();
    const auto messages = context->getNextView(true);
    browser->loadConversation(
        conversationId, !conversation->isSpace(), buildMessagesHtml(messages, conversationId),
        position.messageId, position.offset, highlightMessageId, bannerId, conversation->isActionsDisabled());
    HALVANE_LOG_INFO("messages in first view: " << messages->size());

    // What can still be loaded depends on what is in view, so this comes after getNextView.
    refreshLoadingCapability(conversationId);
    if (isCloudMode()) {
        refreshReaderReceipts(conversationId);
    } else {
        updateXmppRemoteTyping(conversationId);
    }
}

MessageBuilder MessageViewerImpl::makeMessageBuilder(
    std::shared_ptr<InstantMessageConversation> conversation) const {
    return {resourceLoader, participantCache, thumbnailCache, std::move(conversation), getBuilderMode()};
}

// Besides building text, this closes the reports of each message in the list, so call it just for
// HTML that goes to the page. An unknown conversation gives an empty string and leaves the reports
// alone.
std::string MessageViewerImpl::buildMessagesHtml(const MessageList& messages,
                                                 const std::string& conversationId) const {
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return {};
    }
    // Each message is drawn anew, which answers the reports about its files. One that came while the
    // message was off the page would otherwise have a later drawing of a file taken for its answer.
    for (const auto& message : *messages) {
        if (message) {
            callbacks->closeReportsOfMessage(conversationId, message->getMessageId());
        }
    }
    return makeMessageBuilder(conversation).buildMessages(messages);
}

// False means that nothing was added, either because the context is unknown or because no message
// was left on that side. The loop in loadMessageView relies on this to end.
bool MessageViewerImpl::loadNextView(const std::string& conversationId, bool backward) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return false;
    }
    // The anchor has to be read before getNextView moves the view. If "m20" is the last message
    // shown, a forward step adds "m21" and later ones with anchor "m20"; read afterwards, the
    // anchor would be a message not yet on the page. A backward step passes an empty anchor.
    const std::string anchorId = backward ? "" : context->getLastMessageInView().messageId;
    const auto messages = context->getNextView(backward);
    if (messages->empty()) {
        return false;
    }
    browser->addMessages(conversationId, buildMessagesHtml(messages, conversationId), anchorId);
    HALVANE_LOG_INFO("messages in next view: " << messages->size());
    return true;
}

void MessageViewerImpl::loadMessageView(const std::string& conversationId, const MessageAddition& addition) {
    const auto context = getConvContext(conversationId);
    if (!context) {
        return;
    }
    // Removal comes first, so that a message which is also drawn again below does not stand on the
    // page twice.
    for (const std::string& messageId : addition.displacedIds) {
        browser->removeMessage(conversationId, messageId);
    }
    if (addition.addedAfterCurrentView) {
        HALVANE_LOG_INFO("addedAfterCurrentView");
        loadNextView(conversationId, false);
    }
    // More than a page may come at once, after a reconnect or a fetch. The reader who saw the newest
    // message sees the newest again; the read state relies on it.
    while (addition.showedLastRecord && !context->isLastRecordInView() &&
           loadNextView(conversationId, false)) {
    }
    if (addition.addedBeforeCurrentView) {
        HALVANE_LOG_INFO("addedBeforeCurrentView");
        loadNextView(conversationId, true);
    }
    if (addition.addedInCurrentView) {
        HALVANE_LOG_INFO("addedInCurrentView");
        // Each block goes in with its own anchor, so new messages at two separate places in the
        // view need two calls to the browser.
        for (const auto& [anchorId, messages] : context->collectAddedBlocksInView()) {
            browser->addMessages(conversationId, buildMessagesHtml(messages, conversationId), anchorId);
            HALVANE_LOG_INFO("added message blocks in current view: " << messages->size());
        }
    }
}

void MessageViewerImpl::refreshLoadingCapability(const std::string& conversationId) {
    if (const auto context = getConvContext(conversationId)) {
        browser->updateLoadingCapability(true, context->getLoadingCapability(true));
        browser->updateLoadingCapability(false, context->getLoadingCapability(false));
    }
}

}  // namespace VaskelUnified
