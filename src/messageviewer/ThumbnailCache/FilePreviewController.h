#pragma once

#include <tessaline/FilePreviewer.h>
#include <tessaline/InstantMessageConversation.h>

#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace VaskelUnified {

class FilePreviewContext;

/// Fetches previews from the framework, one at a time for each file of each message.
///
/// Thread-safe. It must be owned by a shared pointer; the fetches that are pending when it goes are
/// abandoned.
class FilePreviewController : public std::enable_shared_from_this<FilePreviewController> {
public:
    /// Takes a preview of a file that is still in its message, on the thread on which the framework
    /// reports. It may still be running when the controller's owner lets go of the controller.
    using Completion =
        std::function<void(const std::string& conversationId, const std::string& messageId,
                           const std::string& fileId, std::uint32_t fileIndex, std::shared_ptr<Image> image)>;

    explicit FilePreviewController(Completion completion) : onPreviewFetched(std::move(completion)) {}
    ~FilePreviewController();

    void FetchFilePreview(const std::shared_ptr<InstantMessageConversation>& conversation,
                          const std::string& messageId, const std::string& fileId);

private:
    friend class FilePreviewContext;

    void OnFilePreviewFetched(const FilePreviewContext& context, std::shared_ptr<Image> image,
                              bool succeeded);
    bool addPending(const std::shared_ptr<FilePreviewContext>& context);
    void removePending(const FilePreviewContext& context);

    const Completion onPreviewFetched;
    std::mutex pendingMutex;
    /// By message id and file id.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<FilePreviewContext>> pendingContexts;
};

}  // namespace VaskelUnified
