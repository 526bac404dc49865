#pragma once

#include <tessaline/UnifiedCallback.h>

#include <cstdint>

namespace VaskelUnified {

/// Tells the client what the user did on the page. The viewer neither acts on these requests nor
/// checks their values: they are as the page sent them.
///
/// `onThumbnailReady` is called on a pool thread; the rest on the viewer's thread.
class HALVANE_INTERFACE IMessageViewerCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "IMessageViewerCallback"; }

    virtual void onDeleteMessage(std::string conversationId, std::string messageId) = 0;
    virtual void onResendMessage(std::string conversationId, std::string messageId) = 0;
    virtual void onToggleMessageFlag(std::string conversationId, std::string messageId) = 0;
    virtual void onQuoteMessage(std::string conversationId, std::string messageId) = 0;
    /// The rectangle is that of the page element which the contact's card belongs to.
    virtual void onShowContactDetail(std::string contactUri, std::int32_t left, std::int32_t top,
                                     std::int32_t width, std::int32_t height) = 0;
    virtual void onPreviewFile(std::string fileId, std::string messageId) = 0;
    virtual void onDownloadFile(std::string fileId, std::string messageId) = 0;
    virtual void onCancelFile(std::string fileId, std::string messageId) = 0;
    virtual void onDeclineFile(std::string fileId, std::string messageId) = 0;
    virtual void onLinkClicked(std::string url, std::string linkType) = 0;
    virtual void onCallMeMessage(std::string contactUri) = 0;
    virtual void onRobotMessage(std::string robotUri, std::string actionType, std::string message) = 0;
    /// A picture is ready. To show it, call `MessageViewer::updateFile` once, on the viewer's thread.
    /// The message id is the one that the page knows the message by, also when the message was renamed
    /// while the picture was made.
    virtual void onThumbnailReady(std::string conversationId, std::string messageId, std::uint32_t fileIndex,
                                  bool isGif) = 0;
    virtual void onBrowseFile(std::string fileId, std::string messageId) = 0;
    virtual void onEcmFileCopyLink(std::string fileId, std::string messageId) = 0;
    /// Answer with `MessageViewer::refreshEcmFileFinished`.
    virtual void onEcmFileRefresh(std::string fileId, std::string messageId) = 0;
    virtual void onStartOneToOneConversation(std::string contactUri) = 0;
    virtual void onDismissContactDetail() = 0;
    /// The page's answer to `MessageViewer::getMessagesHtml`.
    virtual void onMessagesHtml(std::string html) = 0;
    virtual void onWebviewChanged() = 0;
    virtual void onWebviewHeightChanged(std::int32_t height) = 0;
    virtual void onMessageLongPressed(std::string messageId) = 0;
    virtual void onShowReaderReceipts() = 0;
    virtual void onShowContactProfile(std::string contactUri) = 0;
};

}  // namespace VaskelUnified
