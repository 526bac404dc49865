#include "messageviewer/Browser.h"

#include "frame/Base64.h"
#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

std::string base64(std::string_view text) {
    return encodeBase64(text.data(), text.size(), false);
}

}  // namespace

void Browser::call(ScriptCall scriptCall, std::initializer_list<std::string_view> arguments) const {
    // A copy, because the client may replace the adapter from inside the call.
    if (const auto target = adapter) {
        target->executeScript(formatText(scriptCall.text, arguments));
    }
}

void Browser::loadConversation(std::string_view conversationId, bool isOneToOne, std::string_view html,
                               std::string_view scrollMessageId, std::int32_t scrollOffset,
                               std::string_view highlightMessageId, std::string_view bannerId,
                               bool actionsDisabled) {
    call("loadConversationTemplate.js",
         {base64(conversationId), toBoolText(isOneToOne), base64(html), escapeScriptString(scrollMessageId),
          std::to_string(scrollOffset), escapeScriptString(highlightMessageId), escapeScriptString(bannerId),
          toBoolText(actionsDisabled)});
}

void Browser::addMessages(std::string_view conversationId, std::string_view html,
                          std::string_view previousMessageId) {
    const std::string escapedId = base64(conversationId);
    HALVANE_LOG_INFO("escapeConversationId: " << bounded(escapedId)
                                              << ", previousMsgId: " << bounded(previousMessageId));
    call("addMessagesByIdTemplate.js", {escapedId, base64(html), escapeScriptString(previousMessageId)});
}

void Browser::addMessagesAtTime(std::string_view conversationId, std::string_view html, std::int64_t time) {
    call("addMessagesTemplate.js",
         {base64(conversationId), base64(html), std::to_string(toPageTimestamp(time))});
}

void Browser::updateMessage(std::string_view conversationId, std::string_view messageId,
                            std::string_view html) {
    const std::string escapedId = base64(conversationId);
    HALVANE_LOG_INFO("escapeConversationId: " << bounded(escapedId) << ", messageId: " << bounded(messageId));
    call("updateMessageTemplate.js", {escapedId, escapeScriptString(messageId), base64(html)});
}

void Browser::updateMessageId(std::string_view conversationId, std::string_view oldId,
                              std::string_view newId) {
    const std::string escapedId = base64(conversationId);
    HALVANE_LOG_INFO("escapeConversationId: " << bounded(escapedId) << ", old messageId: " << bounded(oldId)
                                              << ", new messageId: " << bounded(newId));
    call("updateMessageIdTemplate.js", {escapedId, escapeScriptString(oldId), escapeScriptString(newId)});
}

void Browser::updateFile(std::string_view conversationId, std::string_view messageId, std::uint32_t fileIndex,
                         std::string_view html) {
    const std::string escapedId = base64(conversationId);
    HALVANE_LOG_INFO("escapeConversationId: " << bounded(escapedId) << ", messageId: " << bounded(messageId)
                                              << ", fileIndex: " << fileIndex);
    call("updateFileTemplate.js",
         {escapedId, escapeScriptString(messageId), std::to_string(fileIndex), base64(html)});
}

void Browser::updateFileProgress(std::string_view conversationId, std::string_view messageId,
                                 std::uint32_t fileIndex, std::uint32_t progress) {
    call("updateFileProgressTemplate.js", {base64(conversationId), escapeScriptString(messageId),
                                           std::to_string(fileIndex), std::to_string(progress)});
}

void Browser::removeMessage(std::string_view conversationId, std::string_view messageId) {
    const std::string escapedId = base64(conversationId);
    HALVANE_LOG_INFO("escapeConversationId: " << bounded(escapedId) << ", messageId: " << bounded(messageId));
    call("removeMessageTemplate.js", {escapedId, escapeScriptString(messageId)});
}

void Browser::updateNewMessagesButton(std::string_view position, std::string_view bannerId) {
    HALVANE_LOG_INFO("show button position: " << position << ", bannerId: " << bounded(bannerId));
    call("updateNewMessagesButtonTemplate.js", {escapeScriptString(position), escapeScriptString(bannerId)});
}

void Browser::notifyNewMessagesArrived() {
    HALVANE_LOG_INFO("new messages arrived");
    call("notifyNewMessagesArrivedTemplate.js");
}

void Browser::updateNewRepliesButton(std::string_view position, const std::vector<NewReplyEntry>& entries) {
    if (const auto json = replyEntriesJson(entries)) {
        call("updateNewRepliesButtonTemplate.js", {escapeScriptString(position), escapeScriptString(*json)});
    }
}

void Browser::updateTimestampFormatStyle(std::string_view format, bool use24HourClock) {
    call("updateTimestampFormatStyleTemplate.js", {escapeScriptString(format), toBoolText(use24HourClock)});
}

void Browser::lockToBottom() {
    call("lockToBottomTemplate.js");
}

void Browser::scrollToMessage(std::string_view messageId, std::int32_t offset) {
    call("scrollToMessageTemplate.js", {escapeScriptString(messageId), std::to_string(offset)});
}

void Browser::updateInitialAvatar(std::string_view contactUri, std::string_view initials,
                                  std::string_view color, std::string_view backgroundColor) {
    call("updateInitialAvatarTemplate.js", {base64(contactUri), escapeScriptString(initials),
                                            escapeScriptString(color), escapeScriptString(backgroundColor)});
}

void Browser::updateAvatar(std::string_view contactUri, std::string_view dataUri) {
    call("updateAvatarTemplate.js", {base64(contactUri), escapeScriptString(dataUri)});
}

void Browser::updatePresence(std::string_view contactUri, std::string_view presenceClass) {
    call("updatePresenceTemplate.js", {base64(contactUri), escapeScriptString(presenceClass)});
}

void Browser::updateDisplayName(std::string_view contactUri, std::string_view displayName) {
    call("updateDisplayNameTemplate.js", {base64(contactUri), base64(displayName)});
}

void Browser::updateExternalDomain(std::string_view contactUri, std::string_view domain) {
    call("updateExternalDomainTemplate.js", {base64(contactUri), escapeScriptString(domain)});
}

void Browser::removeAvatar(std::string_view contactUri) {
    call("removeAvatarTemplate.js", {base64(contactUri)});
}

void Browser::updateReaderReceipts(std::string_view html) {
    call("updateReaderReceiptsTemplate.js", {base64(html)});
}

void Browser::updateExtraReaders(std::string_view html) {
    call("updateExtraReadersTemplate.js", {base64(html)});
}

void Browser::updateXMPPTypingIndicator(std::string_view name) {
    call("updateXMPPTypingIndicatorTemplate.js", {base64(name)});
}

void Browser::setConversationUri(std::string_view uri) {
    call("setConversationUriTemplate.js", {base64(uri)});
}

void Browser::setConversationStyle(std::string_view style) {
    call("setConversationStyleTemplate.js", {escapeScriptString(style)});
}

void Browser::setConversationTheme(std::string_view theme) {
    call("setConversationThemeTemplate.js", {escapeScriptString(theme)});
}

void Browser::clearConversationContent() {
    call("clearConversationContentTemplate.js");
}

void Browser::updateFetchMoreMessageFailed(bool backward) {
    HALVANE_LOG_INFO("backward: " << backward);
    call("updateFetchMoreMessageFailedTemplate.js", {toBoolText(backward)});
}

void Browser::updateLoadingCapability(bool backward, bool canLoadMore) {
    HALVANE_LOG_INFO("backward: " << backward << ", canLoadMore: " << canLoadMore);
    call("updateLoadingCapabilityTemplate.js", {toBoolText(backward), toBoolText(canLoadMore)});
}

void Browser::updateModeratorState(bool isSelfModerator) {
    HALVANE_LOG_INFO("isSelfModerator: " << isSelfModerator);
    call("updateModeratorTemplate.js", {toBoolText(isSelfModerator)});
}

void Browser::initLocalizedStrings(const std::shared_ptr<IResourceLoader>& loader) {
    // Also without a loader, so that a page that waits for its words gets them.
    if (const auto json = localizedWordsJson(loader.get())) {
        call("initLocalizedStringTemplate.js", {escapeScriptString(*json)});
    }
}

void Browser::ECMFileRefreshFinished(std::string_view fileId) {
    HALVANE_LOG_INFO("ECMFileRefreshFinished: " << bounded(fileId));
    call("ECMFileRefreshFinishedTemplate.js", {escapeScriptString(fileId), "copyOrRefresh"});
}

void Browser::printChats() {
    HALVANE_LOG_INFO("printChats");
    call("printChats.js");
}

void Browser::triggerGifPlay(std::string_view fileId) {
    HALVANE_LOG_INFO("triggerGifPlay: " << bounded(fileId));
    call("triggerGifPlayTemplate.js", {escapeScriptString(fileId)});
}

void Browser::getMessagesHtml() {
    HALVANE_LOG_INFO("getMessagesHtml");
    call("getMessagesHtml.js");
}

void Browser::focusOnBoundaryMessage(bool backward) {
    HALVANE_LOG_INFO("focusOnBoundaryMessage, backward:" << backward);
    call("focusOnBoundaryMessage.js", {toBoolText(backward)});
}

}  // namespace VaskelUnified
