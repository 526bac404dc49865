/*
 * Runs preview fetches against the framework's previewers and passes the pictures that succeed to
 * the completion. A fetch is entered in the pending map under its message id and file id, started,
 * and then ended once: by its result, by a start that failed or by the controller's destructor.
 * The exchange in finish decides which of them it is.
 */
#include "messageviewer/ThumbnailCache/FilePreviewController.h"

#include "frame/CallGuarded.h"
#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"

#include <atomic>

namespace VaskelUnified {

/// One fetch. It and the previewer own each other until `finish`.
class FilePreviewContext final : public FilePreviewCallback,
                                 public std::enable_shared_from_this<FilePreviewContext> {
public:
    FilePreviewContext(std::shared_ptr<InstantMessageConversation> conversation, std::string messageId,
                       std::string fileId, std::weak_ptr<FilePreviewController> controller)
        : conversation(std::move(conversation)),
          messageId(std::move(messageId)),
          fileId(std::move(fileId)),
          controller(std::move(controller)) {}

    /// True when a fetch was started. The spelling is what readers of the log search for.
    bool FetchPreivew() {
        // Kept in a member before the callback is added, since finish needs the same previewer to
        // take the callback off again.
        previewer = conversation->getFilePreviewer(messageId, fileId);
        if (!previewer) {
            return false;
        }
        HALVANE_LOG_INFO("fetch file preview, msgId: " << bounded(messageId)
                                                       << ", fileId: " << bounded(fileId));
        // Registered first, so that a result reported from inside fetchPreview is not missed.
        previewer->addFilePreviewCallback(shared_from_this());
        previewer->fetchPreview(0);
        return true;
    }

    /// Leaves the previewer. True for the first caller only: a result and the controller's end may meet,
    /// and a previewer that several viewers share reports once for each of them.
    bool finish() {
        if (finished.exchange(true)) {
            return false;
        }
        if (previewer) {
            previewer->removeFilePreviewCallback(shared_from_this());
        }
        return true;
    }

    void onFilePreviewResult(std::uint32_t /*page*/, std::shared_ptr<Image> image, bool success) override {
        const auto self = shared_from_this();  // Both owners are about to let go.
        if (!finish()) {
            return;
        }
        // The locked pointer keeps the controller alive through the call. With the controller
        // gone, the picture is dropped.
        if (const auto liveController = controller.lock()) {
            liveController->OnFilePreviewFetched(*self, std::move(image), success);
        }
    }
    void onFilePreviewPageCount(std::uint32_t /*pageCount*/) override {}
    void onFilePreviewPageText(std::uint32_t /*page*/, std::string /*text*/) override {}
    void onFilePreviewExpired() override {}

    const std::shared_ptr<InstantMessageConversation> conversation;
    const std::string messageId;
    const std::string fileId;

private:
    // Weak, because the controller owns the context through its pending map, and a strong pointer
    // back would close a cycle.
    const std::weak_ptr<FilePreviewController> controller;
    std::shared_ptr<FilePreviewer> previewer;
    std::atomic<bool> finished = false;
};

FilePreviewController::~FilePreviewController() {
    // Walked without the mutex: once the destructor runs, the weak pointers in the contexts no
    // longer lock, so no result can reach the map.
    for (const auto& [ids, context] : pendingContexts) {
        context->finish();
    }
}

void FilePreviewController::FetchFilePreview(const std::shared_ptr<InstantMessageConversation>& conversation,
                                             const std::string& messageId, const std::string& fileId) {
    if (!conversation) {
        return;
    }
    const auto context =
        std::make_shared<FilePreviewContext>(conversation, messageId, fileId, weak_from_this());
    // Pending before it starts, because the result may come before the start returns.
    if (!addPending(context)) {
        HALVANE_LOG_INFO("fetch preview has already been tried, msgId: " << bounded(messageId)
                                                                         << ", fileId: " << bounded(fileId));
        return;
    }
    const bool started = callGuarded("fetchPreview", [&] { return context->FetchPreivew(); });
    // When a result has already ended this fetch, finish returns false and the map is left alone.
    // Entries are erased by their ids, so a second removal could take out a newer fetch of the
    // same file.
    if (!started && context->finish()) {
        removePending(*context);
    }
}

void FilePreviewController::OnFilePreviewFetched(const FilePreviewContext& context,
                                                 std::shared_ptr<Image> image, bool succeeded) {
    HALVANE_LOG_INFO("file preview fetched, msgId: " << bounded(context.messageId)
                                                     << ", fileId: " << bounded(context.fileId)
                                                     << ", success: " << succeeded);
    // Before the completion runs, so that the same file can be fetched again, also after a
    // failure. The context outlives its entry here because onFilePreviewResult holds it.
    removePending(context);
    if (!onPreviewFetched || !succeeded) {
        return;
    }
    // Looked up now and not when the fetch began, as the message's files may have changed since; a
    // negative index ends it without a report.
    const std::int32_t index = findFileIndex(context.conversation, context.messageId, context.fileId);
    if (index >= 0) {
        onPreviewFetched(context.conversation->getConversationId(), context.messageId, context.fileId,
                         static_cast<std::uint32_t>(index), std::move(image));
    }
}

bool FilePreviewController::addPending(const std::shared_ptr<FilePreviewContext>& context) {
    const std::lock_guard lock(pendingMutex);
    return pendingContexts.try_emplace({context->messageId, context->fileId}, context).second;
}

void FilePreviewController::removePending(const FilePreviewContext& context) {
    const std::lock_guard lock(pendingMutex);
    pendingContexts.erase({context.messageId, context.fileId});
}

}  // namespace VaskelUnified
