/*
 * Declares the calls through which requests from the page reach the viewer, as an abstract
 * interface that an implementation fills in. No call returns a value, so a result or a failure has
 * to reach the page by some other way. Messages, files and contacts are named by plain strings,
 * which the implementation has to resolve itself and which may match nothing.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VaskelUnified {

/// What the page can ask of the viewer. The values have the right types and are otherwise as the
/// page sent them, so they may be empty, unknown or out of range.
class JavascriptRequestHandler {
public:
    /// Holds at least one of "fileid", "messageid" and "fileidx", and none of them empty.
    using ThumbnailMap = std::map<std::string, std::string>;

    // Virtual, so that an implementation can be destroyed through a pointer to this type.
    virtual ~JavascriptRequestHandler() = default;

    virtual void requestMoreMessages(const std::string& conversationId, bool wantsOlder) = 0;
    virtual void deleteMessage(const std::string& conversationId, const std::string& messageId) = 0;
    virtual void resendMessage(const std::string& conversationId, const std::string& messageId) = 0;
    virtual void toggleMessageFlag(const std::string& conversationId, const std::string& messageId) = 0;
    virtual void quoteMessage(const std::string& conversationId, const std::string& messageId) = 0;
    // The file id comes before the message id here and in the other file calls. Both are strings,
    // so swapped arguments still compile.
    virtual void previewFile(const std::string& fileId, const std::string& messageId) = 0;
    // The conversation id comes last here, not first as in the message calls. The index is signed
    // and may be negative or past the end.
    virtual void autoPlayGifFile(const std::string& fileId, std::int64_t fileIndex,
                                 const std::string& messageId, const std::string& conversationId) = 0;
    // Taken by value, so an implementation can move the list into its own storage.
    virtual void subscribeVisibleContacts(std::vector<std::string> contactUris) = 0;
    // Top comes before left, so the pair reads as y, then x.
    virtual void showContactDetail(const std::string& uri, std::int64_t top, std::int64_t left,
                                   std::int64_t width, std::int64_t height) = 0;
    // The offset has 64 bits, while `ConvContext::setScrollPosition` takes 32: 2147483648 would
    // not fit and needs a range check before it is narrowed.
    virtual void recordConversationState(const std::string& conversationId, const std::string& messageId,
                                         std::int64_t offset) = 0;
    virtual void documentLoaded() = 0;
    virtual void scrollToBottom(const std::string& conversationId) = 0;
    virtual void scrollToMessage(const std::string& conversationId, const std::string& messageId,
                                 std::int32_t offset) = 0;
    virtual void markReplyAsRead(const std::string& conversationId,
                                 const std::vector<std::string>& replyMessageIds) = 0;
    virtual void linkClicked(const std::string& linkUrl, const std::string& linkType) = 0;
    virtual void sendConsoleLog(const std::string& level, const std::string& consoleLog) = 0;
    // A map may hold just one of its keys, so look each up with `find`: for an entry with only
    // "fileidx", `at("fileid")` would throw.
    virtual void triggerThumbnails(const std::string& conversationId,
                                   const std::vector<ThumbnailMap>& thumbnails) = 0;
    virtual void robotMessage(const std::string& robotUri, const std::string& actionType,
                              const std::string& message) = 0;
    virtual void callMeMessage(const std::string& contactUri) = 0;
    virtual void declineFile(const std::string& fileId, const std::string& messageId) = 0;
    virtual void cancelFile(const std::string& fileId, const std::string& messageId) = 0;
    virtual void downloadFile(const std::string& fileId, const std::string& messageId) = 0;
    virtual void browseFile(const std::string& fileId, const std::string& messageId) = 0;
    virtual void startOneToOneConversation(const std::string& contactUri) = 0;
    virtual void dismissContactDetail() = 0;
    // The action is free text, so an implementation needs a branch for values it does not know.
    virtual void ecmFileAction(const std::string& fileId, const std::string& messageId,
                               const std::string& actionType) = 0;
    virtual void messagesHtml(const std::string& html) = 0;
    virtual void webviewChanged() = 0;
    // Signed, so zero and negative heights can arrive.
    virtual void webviewHeightChanged(std::int64_t height) = 0;
    virtual void messageLongPressed(const std::string& messageId) = 0;
    virtual void showReaderReceipts() = 0;
    virtual void showContactProfile(const std::string& contactUri) = 0;
};

}  // namespace VaskelUnified
