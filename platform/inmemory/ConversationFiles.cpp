/*
 * Finds the files of a message, changes them in place and tells the conversation's callbacks, and
 * answers requests for thumbnails and previews. With `settings.picturesAtOnce` the answer comes
 * within the request; otherwise it waits until `deliverThumbnails` or `deliverPreviews` is called.
 * File lookups go through `findFile`, so an unknown message or index ends in null or false and
 * notifies nobody.
 */
#include <inmemory/Conversation.h>

#include <inmemory/Timeline.h>

#include <atomic>

namespace VaskelUnified::InMemory {

class PreviewerImpl : public Object<FilePreviewer> {
public:
    PreviewerImpl(std::shared_ptr<Image> image, bool atOnce) : image(std::move(image)), atOnce(atOnce) {}

    void addFilePreviewCallback(std::shared_ptr<FilePreviewCallback> callback) override {
        callbacks.add(std::move(callback));
    }
    void removeFilePreviewCallback(std::shared_ptr<FilePreviewCallback> callback) override {
        callbacks.remove(callback);
    }
    void fetchPreview(std::uint32_t requestedPage) override {
        // Set before the flag, so a delivery on another thread that sees the flag also sees this
        // page.
        page = requestedPage;
        waiting = true;
        if (atOnce) {
            deliver(true);
        }
    }

    void deliver(bool success) {
        // Taking the flag down first gives a waiting request one result, even if two threads
        // deliver. Fetching page 1 and then page 2 before a delivery yields a single result, for
        // page 2.
        if (waiting.exchange(false)) {
            callbacks.notify(&FilePreviewCallback::onFilePreviewResult, page.load(),
                             success ? image : nullptr, success);
        }
    }

    OwningList<FilePreviewCallback> callbacks;

private:
    std::shared_ptr<Image> image;
    bool atOnce;
    std::atomic<std::uint32_t> page = 0;
    std::atomic<bool> waiting = false;
};

// The pointer leads into the message's own `files`, so it must not be kept across a change to that
// vector.
File* ConversationImpl::findFile(const std::string& messageId, std::int32_t fileIndex) const {
    const auto state = timeline->find(messageId);
    const bool exists = state && fileIndex >= 0 && fileIndex < std::ssize(state->data.files);
    return exists ? &state->data.files[fileIndex] : nullptr;
}

bool ConversationImpl::changeFile(const std::string& messageId, std::int32_t fileIndex,
                                  const std::function<void(File&)>& change) {
    File* const file = findFile(messageId, fileIndex);
    if (file == nullptr) {
        return false;
    }
    change(*file);
    // The id is read after the change, so a change that renames the file reports the new id.
    callbacks.notify(&IMConversationCallback::onFileInfoBasePropertyUpdated, file->id, messageId, fileIndex);
    return true;
}

bool ConversationImpl::reportProgress(const std::string& messageId, std::int32_t fileIndex,
                                      std::int32_t percent, std::int32_t bytesPerSecond) {
    File* const file = findFile(messageId, fileIndex);
    if (file == nullptr) {
        return false;
    }
    file->progress = static_cast<std::uint32_t>(percent);
    callbacks.notify(&IMConversationCallback::onFileProgress, messageId, fileIndex, percent, bytesPerSecond);
    return true;
}

void ConversationImpl::fetchThumbnails(const std::string& messageId) {
    requests.thumbnails.push_back(messageId);
    pendingThumbnails.push_back(messageId);
    if (settings.picturesAtOnce) {
        deliverThumbnails();
    }
}

void ConversationImpl::deliverThumbnails() {
    // The queue is emptied before the loop, so a callback that asks for more thumbnails fills a
    // fresh queue instead of altering the one being walked. An id queued twice does no harm: the
    // second pass finds the state `Fetched` already.
    for (const std::string& messageId : std::exchange(pendingThumbnails, {})) {
        for (std::int32_t index = 0; const File* const file = findFile(messageId, index); ++index) {
            if (file->thumbnail && file->thumbnail->state != ThumbnailState::Fetched) {
                changeFile(messageId, index,
                           [](File& changed) { changed.thumbnail->state = ThumbnailState::Fetched; });
            }
        }
    }
}

std::shared_ptr<FilePreviewer> ConversationImpl::getFilePreviewer(const std::string& messageId,
                                                                  const std::string& fileId) {
    requests.previews.push_back(fileId);
    for (std::int32_t index = 0; const File* const file = findFile(messageId, index); ++index) {
        // A file that matches but has no preview is passed over. The request has been recorded by
        // then, even if the result is null.
        if (file->id == fileId && file->preview) {
            auto previewer = std::make_shared<PreviewerImpl>(file->preview, settings.picturesAtOnce);
            previewers.add(previewer);
            return previewer;
        }
    }
    return nullptr;
}

void ConversationImpl::deliverPreviews(bool success) {
    for (const auto& previewer : previewers.all()) {
        previewer->deliver(success);
    }
}

void ConversationImpl::abandonPreviews() {
    // A waiting callback usually holds its previewer, so neither would ever be freed.
    for (const auto& previewer : previewers.all()) {
        previewer->callbacks.clear();
    }
    // A previewer still held elsewhere lives on, but `deliverPreviews` no longer reaches it.
    previewers.clear();
}

}  // namespace VaskelUnified::InMemory
