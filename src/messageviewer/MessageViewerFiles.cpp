/*
 * Keeps the files inside shown messages up to date on the page: their pictures, GIFs and progress.
 * Redraws go through drawFile, which builds the html of one file and hands it to the browser. It
 * is reached from the framework's file events, from the page's thumbnail and GIF requests, and
 * from the client's reports through updateFile. Where the cache lacks a picture, the request paths
 * ask for it and leave the drawing to a later call. Drawing and progress skip a message that is
 * not in view, so calls that come late change nothing.
 */
#include "messageviewer/MessageViewerImpl.h"

#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"

#include <cstdlib>
#include <limits>
#include <set>

namespace VaskelUnified {
namespace {

// The map is const and may lack the key, hence find: operator[] would not compile here, and at()
// would throw.
std::string getField(const JavascriptRequestHandler::ThumbnailMap& entry, const char* key) {
    const auto field = entry.find(key);
    return field != entry.end() ? field->second : "";
}

/// The decimal number that the text begins with, if it can be the index of a file.
std::optional<std::int32_t> parseFileIndex(const std::string& text) {
    char* end = nullptr;
    // Reading stops at the first character that is no digit, so "12abc" gives 12. A number too
    // long for 64 bits is clamped to the largest value, which the range test below then rejects.
    const std::int64_t number = std::strtoll(text.c_str(), &end, 10);
    // An end that has not moved means that no digits were read. The cast below relies on the
    // range: "2147483647" passes, while "2147483648" and "-1" give nothing.
    if (end == text.c_str() || number < 0 || number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

// Null stands both for no message and for a message of another type, so a caller cannot tell the
// two apart.
std::shared_ptr<AdvancedFileMessage> findFileMessage(const InstantMessageConversation& conversation,
                                                     const std::string& messageId) {
    return std::dynamic_pointer_cast<AdvancedFileMessage>(conversation.getMessageById(messageId));
}

/// Empty when there is no message, or no file at that index.
std::shared_ptr<AdvancedFileInfo> getFile(const std::shared_ptr<AdvancedFileMessage>& message,
                                          std::int32_t index) {
    const auto files = message ? message->getFileList() : nullptr;
    // As an unsigned position, -1 would be a huge number, which the tests below turn away. In a
    // message with two files, 0 and 1 give a file and 2 gives null.
    const auto position = static_cast<std::size_t>(index);
    return files && index >= 0 && position < files->size() ? (*files)[position] : nullptr;
}

}  // namespace

bool MessageViewerImpl::isMessageInView(const std::string& conversationId,
                                        const std::string& messageId) const {
    const auto context = getConvContext(conversationId);
    return context && context->isMessageInView(messageId);
}

std::shared_ptr<AdvancedFileMessage> MessageViewerImpl::findShownFileMessage(
    const std::string& conversationId, const std::string& messageId, const char* caller) const {
    // A message out of view is an ordinary case and is dropped without a log entry. The two
    // failures after it mean that the data did not match, and they are logged.
    if (!isMessageInView(conversationId, messageId)) {
        return nullptr;
    }
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        HALVANE_LOG_AS(caller, LogHelper::kError, "not find conversation: " << bounded(conversationId));
        return nullptr;
    }
    auto message = findFileMessage(*conversation, messageId);
    if (!message) {
        HALVANE_LOG_AS(caller, LogHelper::kError,
                       "not an AdvancedFileMessage message, Id:  " << bounded(messageId));
    }
    return message;
}

// Also the way in for triggerThumbnails and autoPlayGifFile. These drawings answer no report, so
// they may start work for a missing picture.
void MessageViewerImpl::onFileInfoBasePropertyUpdated(const std::string& conversationId,
                                                      const std::string& messageId, std::int32_t fileIndex,
                                                      bool withGif) {
    drawFile(conversationId, messageId, fileIndex, withGif, false);
}

void MessageViewerImpl::drawFile(const std::string& conversationId, const std::string& messageId,
                                 std::int32_t fileIndex, bool withGif, bool answersReport) {
    const auto message = findShownFileMessage(
        conversationId, messageId, "VaskelUnified::MessageViewerImpl::onFileInfoBasePropertyUpdated");
    // To the builder a negative index means the whole message, which the page would put in a file's place.
    if (!message || fileIndex < 0) {
        return;
    }
    const Turn turn(*this);
    std::string html;
    // A lambda, so that the same drawing can run alone or inside answerFromMemory. It fills html
    // by reference, and html is read right after, so it must have run by then.
    const auto draw = [&] {
        html = makeMessageBuilder(findConversation(conversationId))
                   .buildFileOfMessage(message, fileIndex, withGif);
    };
    const auto index = static_cast<std::uint32_t>(fileIndex);
    // If memory held one picture and the page showed two, drawing the first could push out the
    // second, whose report would draw it again and push out the first, without end. Answering a
    // report from memory breaks that circle.
    if (answersReport && thumbnailCache) {
        thumbnailCache->answerFromMemory(conversationId, messageId, index, draw);
    } else {
        draw();
    }
    browser->updateFile(conversationId, messageId, index, html);
}

void MessageViewerImpl::onFileProgressChanged(const std::string& conversationId, const std::string& messageId,
                                              std::int32_t fileIndex, std::int32_t percent,
                                              std::int32_t /*bytesPerSecond*/) {
    if (isMessageInView(conversationId, messageId)) {
        browser->updateFileProgress(conversationId, messageId, static_cast<std::uint32_t>(fileIndex),
                                    static_cast<std::uint32_t>(percent));
    }
}

// Sorts the page's entries in two: a file whose picture is cached is drawn at once, and the
// messages of the others are gathered and fetched after the loop.
void MessageViewerImpl::triggerThumbnails(const std::string& conversationId,
                                          const std::vector<ThumbnailMap>& thumbnails) {
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
        return;
    }
    if (!thumbnailCache) {
        return;
    }
    // A set, because a fetch names a whole message: three missing pictures in one message lead to
    // one fetch, not three.
    std::set<std::string> pendingMessageIds;
    for (const auto& entry : thumbnails) {
        const std::string messageId = getField(entry, "messageid");
        const auto fileIndex = parseFileIndex(getField(entry, "fileidx"));
        const auto message = findFileMessage(*conversation, messageId);
        // A message that was not found is not skipped, and its id can still reach the fetch below.
        // A known file message is skipped when it has no file at that index.
        if (!fileIndex || (message && !getFile(message, *fileIndex))) {
            continue;
        }
        if (thumbnailCache->hasThumbnail(getField(entry, "fileid"))) {
            onFileInfoBasePropertyUpdated(conversationId, messageId, *fileIndex, false);
        } else {
            pendingMessageIds.insert(messageId);
        }
    }
    for (const std::string& messageId : pendingMessageIds) {
        conversation->fetchThumbnails(messageId);
    }
}

void MessageViewerImpl::autoPlayGifFile(const std::string& fileId, std::int64_t fileIndex,
                                        const std::string& messageId, const std::string& conversationId) {
    if (!findShownFileMessage(conversationId, messageId,
                              "VaskelUnified::MessageViewerImpl::autoPlayGifFile")) {
        return;
    }
    if (thumbnailCache->hasGif(fileId)) {
        // The file is drawn with its GIF before the page is told to play it. In the other order,
        // the page would be told to play what it does not show yet.
        onFileInfoBasePropertyUpdated(conversationId, messageId, static_cast<std::int32_t>(fileIndex), true);
        browser->triggerGifPlay(fileId);
    } else {
        thumbnailCache->fetchFilePreview(findConversation(conversationId), messageId, fileId);
    }
}

// The order of the steps matters: the present id comes first because takeAnswer looks the report
// up by it, and the checks that can end the call come after the report is answered.
void MessageViewerImpl::updateFile(std::string conversationId, std::string messageId, std::int32_t fileIndex,
                                   bool withGif) {
    // A report told before the message was renamed names it by its old id.
    messageId = callbacks->presentMessageId(conversationId, messageId);
    // Whatever becomes of the drawing, the report is answered: left open, it would have a later drawing
    // of the file taken for its answer, and that drawing would go without the picture.
    const bool answersReport =
        fileIndex >= 0 &&
        callbacks->takeAnswer(conversationId, messageId, static_cast<std::uint32_t>(fileIndex), withGif);
    if (!imServiceCallbackAdapter) {
        return;
    }
    // The work may end after the user has moved to another conversation, and then the drawing is
    // dropped.
    if (conversationId != imServiceCallbackAdapter->getActiveConversationId()) {
        HALVANE_LOG_INFO("conversation has changed during update file thumbnail.");
        return;
    }
    drawFile(conversationId, messageId, fileIndex, withGif, answersReport);
}

void MessageViewerImpl::refreshEcmFileFinished(std::string conversationId, std::string messageId,
                                               std::string fileId) {
    HALVANE_LOG_INFO("ECM finished refresh. conversation:" << bounded(conversationId)
                                                           << ", message id:" << bounded(messageId)
                                                           << ", fileId:" << bounded(fileId));
    const Turn turn(*this);
    browser->ECMFileRefreshFinished(fileId);

    // The page has its notice by now, whatever follows. The rest only fills the cache, so without
    // a cache the lookup is skipped too.
    const auto conversation = thumbnailCache ? findConversation(conversationId) : nullptr;
    if (!conversation) {
        return;
    }
    const std::int32_t index = findFileIndex(conversation, messageId, fileId);
    // A negative index gives no file here, so the cast to unsigned below runs only for a position
    // that is in the list.
    const auto file = getFile(findFileMessage(*conversation, messageId), index);
    if (const auto thumbnail = file ? file->getThumbnailInfo() : nullptr) {
        thumbnailCache->cacheThumbnail(fileId, conversationId, messageId, static_cast<std::uint32_t>(index),
                                       thumbnail->getImage(), true);
    }
}

// Loads the whole active conversation again, not just its ECM files. While no conversation is
// active, nothing is loaded.
void MessageViewerImpl::onEcmLoginStatusChanged() {
    HALVANE_LOG_INFO("reload the conversation, refresh ECM messages");
    if (const std::string activeId = imServiceCallbackAdapter->getActiveConversationId(); !activeId.empty()) {
        reloadConversation(activeId, "");
    }
}

}  // namespace VaskelUnified
