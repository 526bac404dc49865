#pragma once

#include <halvane/IBrowserAdapter.h>
#include <halvane/IMessageViewerCallback.h>
#include <halvane/IResourceLoader.h>
#include <tessaline/UnifiedBusinessObject.h>

#include <cstdint>

namespace VaskelUnified {

TESSALINE_PLAIN_FAMILY(MessageViewer);

/// Shows one conversation at a time in the client's embedded page, and keeps that page current.
///
/// A client gets one viewer per chat window from `HalvaneFactory`. It calls `initialize` and hands
/// in its adapter, loader and callbacks, in any order, and then loads a conversation. Whatever needs
/// a step of that set-up is ignored until the step is done.
///
/// One thread: the one on which the framework reports its changes. Texts are UTF-8.
///
/// A file message that holds a picture shows a thumbnail of it. Outside cloud mode it is made from the
/// file at the file's local path, which the library reads itself: a file of more than about 9 MiB is
/// not read, and its block is drawn without a picture. In cloud mode it is made from the thumbnail
/// that the framework fetched. The loader's `IResourceLoader::compressImage` makes it, on the library's
/// pool threads. Thumbnails are kept in memory and on disk, between runs, one file per file id, in the
/// directory "Thumbnail Cache" of the user's cache directory for the library: `halvane` under
/// XDG_CACHE_HOME, or under ~/.cache without it, and under LOCALAPPDATA on Windows. The framework's
/// reset of its data deletes that directory.
class HALVANE_INTERFACE MessageViewer : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "MessageViewer"; }

    virtual void addObserver(std::weak_ptr<MessageViewerObserver> observer) = 0;
    virtual void removeObserver(std::weak_ptr<MessageViewerObserver> observer) = 0;
    virtual std::shared_ptr<MessageViewerNotifiers> getMessageViewerNotifiers() = 0;

    /// Connects the viewer to the framework. A second call changes nothing.
    virtual void initialize() = 0;

    /// Shows the conversation from the given message on, and has the page highlight that message.
    virtual void loadConversation(std::string conversationId, std::string highlightMessageId) = 0;
    /// Shows the conversation where the user left it; at first that is its end.
    virtual void loadConversation(std::string conversationId) = 0;

    /// Serves a request of the page, a JSON object with "name" and "params", before it returns. A text
    /// that is empty, is not JSON or is no object is logged and dropped, and so is a request that lacks
    /// a member that its kind needs, one log line for each missing member. A request of an unknown name,
    /// or whose member has the wrong JSON type, is dropped without a log. The page hears of neither.
    virtual void handleJavascriptRequest(std::string request) = 0;

    /// The viewer shares ownership of the adapter and of the loader. Either may be replaced.
    virtual void setBrowserAdapter(std::shared_ptr<IBrowserAdapter> adapter) = 0;
    virtual void setResourceLoader(std::shared_ptr<IResourceLoader> loader) = 0;

    /// A conversation is marked read only while its window has the focus and shows its end.
    virtual void setMessageViewerInFocus(bool inFocus, std::string conversationId) = 0;

    /// Callbacks are held weakly and called in the order in which they were added.
    virtual void addMessageViewerCallback(std::shared_ptr<IMessageViewerCallback> callback) = 0;
    virtual void removeMessageViewerCallback(std::shared_ptr<IMessageViewerCallback> callback) = 0;

    /// 1 is "minimal", any other number "default". The viewer keeps the last style, theme and time format
    /// that it was given, and gives them again to each page that loads later.
    virtual void setConversationStyle(std::int32_t style) = 0;
    /// 1 is "dark", 2 "highcontrast", 3 "distinct", any other number "default".
    virtual void setConversationTheme(std::int32_t theme) = 0;

    /// A self-contained HTML transcript of the messages that did not come from history; empty for
    /// an unknown conversation.
    virtual std::string getAutoSaveHtml(std::string conversationId) = 0;
    /// Asks the page for what it shows. The answer is `IMessageViewerCallback::onMessagesHtml`.
    virtual void getMessagesHtml() = 0;

    /// Tells the viewer that what `IMessageViewerCallback::onEcmFileRefresh` asked for is done.
    virtual void refreshEcmFileFinished(std::string conversationId, std::string messageId,
                                        std::string fileId) = 0;
    virtual void scrollToBottom(std::string conversationId) = 0;
    /// Draws one file of a shown message again, as is due after `IMessageViewerCallback::onThumbnailReady`.
    /// The call that answers such a report shows what memory holds and starts no work for the picture,
    /// so that a page with more pictures than memory holds comes to rest; any other call starts what it
    /// needs. Each report is answered by one call, whatever the viewer then draws; reports of the same
    /// picture of a file that come before the call are answered by it. A second call is one as any
    /// other, and any later one shows what memory holds, until the file or the page is drawn anew: a
    /// client that answers twice costs a drawing more, never a loop. A message named by the id that it
    /// had before it was renamed is drawn under its present id.
    virtual void updateFile(std::string conversationId, std::string messageId, std::int32_t fileIndex,
                            bool withGif) = 0;

    /// Both values reach the page as they are; it formats the times itself.
    virtual void updateTimestampFormatStyle(std::string format, bool use24HourClock) = 0;
    virtual void printChats() = 0;
    /// Moves the keyboard focus to the first or last message, for a user who tabs into the page.
    virtual void focusOnBoundaryMessage(bool backward) = 0;
};

}  // namespace VaskelUnified
