/*
 * Holds the texts of the calls into the page's script and picks one of them by name during
 * compilation. The ScriptCall constructor searches the table, and what is left at run time is a
 * view of the call with its placeholders still in it. A placeholder between single quotes lands
 * inside a JavaScript string, so the value put there has to be escaped for one; {{0}} of
 * focusOnBoundaryMessage.js stands bare and is read as a JavaScript expression. Renaming a row
 * breaks the build where the old name is used, rather than the page at run time.
 */
#pragma once

#include "frame/Table.h"

#include <string_view>

namespace VaskelUnified {

/// Every call that the page's script must answer, by name.
// clang-format off
inline constexpr Row<std::string_view, std::string_view> ScriptCallTemplates[] = {
    {"loadConversationTemplate.js",
     "messageManager.loadConversation('{{0}}', '{{1}}', '{{2}}', '{{3}}', '{{4}}', '{{5}}', '{{6}}', '{{7}}');"},
    {"addMessagesByIdTemplate.js", "messageManager.addMessagesById('{{0}}', '{{1}}', '{{2}}');"},
    {"addMessagesTemplate.js", "messageManager.addMessages('{{0}}', '{{1}}', '{{2}}');"},
    {"updateMessageTemplate.js", "messageManager.updateMessage('{{0}}', '{{1}}', '{{2}}');"},
    {"updateMessageIdTemplate.js", "messageManager.updateMessageId('{{0}}', '{{1}}', '{{2}}');"},
    {"updateFileTemplate.js", "messageManager.updateFile('{{0}}', '{{1}}', '{{2}}', '{{3}}');"},
    {"updateFileProgressTemplate.js",
     "messageManager.updateFileProgress('{{0}}', '{{1}}', '{{2}}', '{{3}}');"},
    {"removeMessageTemplate.js", "messageManager.removeMessage('{{0}}', '{{1}}');"},
    {"updateNewMessagesButtonTemplate.js", "messageManager.updateNewMessagesButton('{{0}}', '{{1}}');"},
    {"notifyNewMessagesArrivedTemplate.js", "messageManager.notifyNewMessagesArrived();"},
    {"updateNewRepliesButtonTemplate.js", "messageManager.updateNewReplyButton('{{0}}', '{{1}}')"},
    {"updateTimestampFormatStyleTemplate.js", "messageManager.setTimeStampFormatType('{{0}}', '{{1}}')"},
    {"lockToBottomTemplate.js", "lockToBottom();"},
    {"scrollToMessageTemplate.js", "scrollToMessage('{{0}}', '{{1}}');"},
    {"updateInitialAvatarTemplate.js",
     "contactManager.updateInitialAvatar('{{0}}', '{{1}}', '{{2}}', '{{3}}');"},
    {"updateAvatarTemplate.js", "contactManager.updateAvatar('{{0}}', '{{1}}');"},
    {"updatePresenceTemplate.js", "contactManager.updatePresence('{{0}}', '{{1}}');"},
    {"updateDisplayNameTemplate.js", "contactManager.updateDisplayName('{{0}}', '{{1}}');"},
    {"updateExternalDomainTemplate.js", "contactManager.updateExternalDomain('{{0}}', '{{1}}');"},
    {"removeAvatarTemplate.js", "contactManager.removeAvatarInPhotoStyleSheet('{{0}}');"},
    {"updateReaderReceiptsTemplate.js", "contactManager.updateReaderReceipts('{{0}}');"},
    {"updateExtraReadersTemplate.js", "contactManager.updateExtraReaders('{{0}}');"},
    {"updateXMPPTypingIndicatorTemplate.js", "messageManager.updateXMPPTypingName('{{0}}');"},
    {"setConversationUriTemplate.js", "setConversationUri('{{0}}');"},
    {"setConversationStyleTemplate.js", "setConversationStyle('{{0}}');"},
    {"setConversationThemeTemplate.js", "setConversationTheme('{{0}}');"},
    {"clearConversationContentTemplate.js", "clearConversationContent();"},
    {"updateFetchMoreMessageFailedTemplate.js", "updateFetchMoreMessageFailed('{{0}}');"},
    {"updateLoadingCapabilityTemplate.js", "updateLoadingCapability('{{0}}', '{{1}}');"},
    {"updateModeratorTemplate.js", "updateModeratorState('{{0}}');"},
    {"initLocalizedStringTemplate.js", "localizationManager.initLocalizedStrings('{{0}}');"},
    {"ECMFileRefreshFinishedTemplate.js", "messageManager.fileRefreshed('{{0}}', '{{1}}');"},
    {"printChats.js", "printChats();"},
    {"triggerGifPlayTemplate.js", "gifHandle.gifPlay('{{0}}');"},
    {"getMessagesHtml.js", "getMessagesHtml();"},
    {"focusOnBoundaryMessage.js", "focusMessageHandle.focusOnBoundaryMessage({{0}});"},
};
// clang-format on

/// A call text, looked up while compiling: a name that is not in the table does not compile.
struct ScriptCall {
    // Not explicit, so a string literal can stand where a ScriptCall is expected; being consteval,
    // it refuses a name that is known at run time only. For a missing name value() has nothing to
    // return, which is no constant expression, and the compiler stops there.
    // ScriptCall("printChats.js") ends up holding "printChats();".
    consteval ScriptCall(const char* name) : text(lookUp(ScriptCallTemplates, name).value()) {}

    // Points into the table's string literals, which last as long as the program, so a copy is
    // cheap and the view does not dangle.
    std::string_view text;
};

}  // namespace VaskelUnified
