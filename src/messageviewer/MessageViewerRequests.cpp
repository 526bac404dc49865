/*
 * Links the page with the host application. Most methods hand one request from the page to the
 * matching IMessageViewerCallback method through callbacks->notify and change nothing in the
 * viewer themselves, so any effect on the conversation has to come back by another path. Two
 * differ: documentLoaded sends the stored look and the localized strings to a newly loaded page,
 * and sendConsoleLog writes the page's console output to the log.
 */
#include "messageviewer/MessageViewerImpl.h"

#include "frame/LogHelper.h"
#include "frame/Table.h"

namespace VaskelUnified {
namespace {

// Maps the page's console level names to log levels; "LOG" and "INFO" lead to the same one.
constexpr Row<std::string_view, int> kConsoleLevels[] = {
    {"LOG", LogHelper::kInfo},  {"DEBUG", LogHelper::kDebug},  {"TRACE", LogHelper::kTrace},
    {"INFO", LogHelper::kInfo}, {"WARN", LogHelper::kWarning}, {"ERROR", LogHelper::kError},
};

}  // namespace

void MessageViewerImpl::documentLoaded() {
    HALVANE_LOG_INFO("Template document loaded.");
    // A newly loaded document has none of the texts or settings sent to an earlier one, so they
    // are sent here each time it loads.
    browser->initLocalizedStrings(resourceLoader);
    // Style, theme and timestamp format are each optional. One that was never set is not sent, and
    // the page keeps what its template has.
    if (look.style) {
        browser->setConversationStyle(*look.style);
    }
    if (look.theme) {
        browser->setConversationTheme(*look.theme);
    }
    if (const auto& format = look.timestampFormat) {
        browser->updateTimestampFormatStyle(format->first, format->second);
    }
    // The page finds a photo and the colours of initials by their contact's uri, also for avatars that
    // it draws later, such as the readers'.
    if (participantCache) {
        participantCache->reportLooks();
    }
}

void MessageViewerImpl::sendConsoleLog(const std::string& level, const std::string& text) {
    // A level that is not in the table drops the text without a log entry, so a new level needs a
    // row above.
    if (const auto logLevel = lookUp(kConsoleLevels, level)) {
        HALVANE_LOG(*logLevel, text);
    }
}

void MessageViewerImpl::showContactDetail(const std::string& uri, std::int64_t top, std::int64_t left,
                                          std::int64_t width, std::int64_t height) {
    // The page gives top before left, the callback takes left before top. Top 40, left 300, width
    // 200 and height 100 arrive as 300, 40, 200, 100. The values have the same type, so a swap
    // would compile unnoticed. Each is narrowed from 64 to 32 bits.
    callbacks->notify(&IMessageViewerCallback::onShowContactDetail, uri, static_cast<std::int32_t>(left),
                      static_cast<std::int32_t>(top), static_cast<std::int32_t>(width),
                      static_cast<std::int32_t>(height));
}

void MessageViewerImpl::webviewHeightChanged(std::int64_t height) {
    // The height is narrowed to 32 bits, so it has to stay within 2147483647 to arrive unchanged.
    callbacks->notify(&IMessageViewerCallback::onWebviewHeightChanged, static_cast<std::int32_t>(height));
}

void MessageViewerImpl::ecmFileAction(const std::string& fileId, const std::string& messageId,
                                      const std::string& actionType) {
    // Two action words are known here, and any other is ignored without a log entry.
    if (actionType == "copylink") {
        callbacks->notify(&IMessageViewerCallback::onEcmFileCopyLink, fileId, messageId);
    } else if (actionType == "refresh") {
        callbacks->notify(&IMessageViewerCallback::onEcmFileRefresh, fileId, messageId);
    }
}

void MessageViewerImpl::deleteMessage(const std::string& conversationId, const std::string& messageId) {
    // The message is not taken off the page here; the host is merely told of the wish.
    callbacks->notify(&IMessageViewerCallback::onDeleteMessage, conversationId, messageId);
}

void MessageViewerImpl::resendMessage(const std::string& conversationId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onResendMessage, conversationId, messageId);
}

void MessageViewerImpl::toggleMessageFlag(const std::string& conversationId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onToggleMessageFlag, conversationId, messageId);
}

void MessageViewerImpl::quoteMessage(const std::string& conversationId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onQuoteMessage, conversationId, messageId);
}

void MessageViewerImpl::previewFile(const std::string& fileId, const std::string& messageId) {
    // The file requests carry the file id first and the message id second, with no conversation
    // id. Both are strings, so the compiler would not notice a change of order.
    callbacks->notify(&IMessageViewerCallback::onPreviewFile, fileId, messageId);
}

void MessageViewerImpl::downloadFile(const std::string& fileId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onDownloadFile, fileId, messageId);
}

void MessageViewerImpl::cancelFile(const std::string& fileId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onCancelFile, fileId, messageId);
}

void MessageViewerImpl::declineFile(const std::string& fileId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onDeclineFile, fileId, messageId);
}

void MessageViewerImpl::browseFile(const std::string& fileId, const std::string& messageId) {
    callbacks->notify(&IMessageViewerCallback::onBrowseFile, fileId, messageId);
}

void MessageViewerImpl::linkClicked(const std::string& url, const std::string& linkType) {
    // Nothing is opened here. The link type travels with the url so that the receiver can tell
    // kinds of link apart.
    callbacks->notify(&IMessageViewerCallback::onLinkClicked, url, linkType);
}

void MessageViewerImpl::callMeMessage(const std::string& uri) {
    callbacks->notify(&IMessageViewerCallback::onCallMeMessage, uri);
}

void MessageViewerImpl::robotMessage(const std::string& robotUri, const std::string& actionType,
                                     const std::string& message) {
    // Three strings in a row: robot uri, action type, message. Their order has to match the
    // callback's.
    callbacks->notify(&IMessageViewerCallback::onRobotMessage, robotUri, actionType, message);
}

void MessageViewerImpl::startOneToOneConversation(const std::string& uri) {
    callbacks->notify(&IMessageViewerCallback::onStartOneToOneConversation, uri);
}

void MessageViewerImpl::dismissContactDetail() {
    // No argument goes along, so the receiver has to know by itself which contact detail is open.
    callbacks->notify(&IMessageViewerCallback::onDismissContactDetail);
}

void MessageViewerImpl::messagesHtml(const std::string& html) {
    callbacks->notify(&IMessageViewerCallback::onMessagesHtml, html);
}

void MessageViewerImpl::webviewChanged() {
    callbacks->notify(&IMessageViewerCallback::onWebviewChanged);
}

void MessageViewerImpl::messageLongPressed(const std::string& messageId) {
    // The page names just the message, so the receiver has to work out the conversation itself.
    callbacks->notify(&IMessageViewerCallback::onMessageLongPressed, messageId);
}

void MessageViewerImpl::showReaderReceipts() {
    callbacks->notify(&IMessageViewerCallback::onShowReaderReceipts);
}

void MessageViewerImpl::showContactProfile(const std::string& uri) {
    // Unlike showContactDetail, this passes no place or size, just the contact's uri.
    callbacks->notify(&IMessageViewerCallback::onShowContactProfile, uri);
}

}  // namespace VaskelUnified
