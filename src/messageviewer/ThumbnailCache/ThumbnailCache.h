#pragma once

#include "frame/NotificationHelper.h"
#include "messageviewer/ThumbnailCache/IThumbnailCache.h"

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace VaskelUnified {

class FilePreviewController;

/// One viewer's way to the entries that all viewers share, in memory and in the cache directory.
///
/// An entry is the text "<width> <height> <data URL>", and its file holds just that. The cache must be
/// owned by a shared pointer. A running task shares it, so it may be destroyed on a pool thread.
class ThumbnailCache final : public NotificationHelper<ThumbnailCacheCallback>,
                             public IThumbnailCache,
                             public std::enable_shared_from_this<ThumbnailCache> {
public:
    /// The directory of the entry files, created when missing; empty when it cannot be.
    static std::string getThumbnailCacheDir();

    bool cacheThumbnail(const std::string& key, const std::string& conversationId,
                        const std::string& messageId, std::uint32_t fileIndex, std::shared_ptr<Image> image,
                        bool force) override;
    bool cacheThumbnailFile(const std::string& key, const std::string& conversationId,
                            const std::string& messageId, std::uint32_t fileIndex, const std::string& path,
                            bool force) override;
    bool cacheGif(const std::string& key, const std::string& conversationId, const std::string& messageId,
                  std::uint32_t fileIndex, std::shared_ptr<Image> image) override;
    bool cacheGifFile(const std::string& key, const std::string& conversationId, const std::string& messageId,
                      std::uint32_t fileIndex, const std::string& path) override;
    bool hasThumbnail(const std::string& key) const override;
    bool hasGif(const std::string& key) const override;
    bool getThumbnailBase64(const std::string& key, const std::string& conversationId,
                            const std::string& messageId, std::uint32_t fileIndex, std::string& dataUrl,
                            std::shared_ptr<ThumbnailSize> size) override;
    bool getGifBase64(const std::string& key, const std::string& conversationId, const std::string& messageId,
                      std::uint32_t fileIndex, std::string& dataUrl) override;
    void fetchFilePreview(std::shared_ptr<InstantMessageConversation> conversation,
                          const std::string& messageId, const std::string& fileId) override;
    void setResourceLoader(std::weak_ptr<IResourceLoader> loader) override;

private:
    struct Request;

    /// Follows a gif's key in memory and among the tasks, and its file name on disk.
    static constexpr std::string_view kGifSuffix = "_gif";

    bool cacheInternal(const Request& request, const std::string& path, std::shared_ptr<Image> image,
                       bool force);
    void makeEntry(const Request& request, const std::string& path, const std::shared_ptr<Image>& image);
    std::shared_ptr<Image> compressImage(const std::shared_ptr<Image>& image,
                                         const std::shared_ptr<ThumbnailSize>& size);
    bool getBase64Internal(const Request& request, std::string& dataUrl,
                           const std::shared_ptr<ThumbnailSize>& size);
    void loadEntry(const Request& request, const std::string& path);
    void notifyReady(const Request& request);

    /// Runs `task` on the pool, unless by then the cache is gone or a task of that key is running.
    void runOnSeparatedThread(const std::string& taskName, const std::string& taskKey,
                              std::function<void()> task);
    bool claimTaskKey(const std::string& taskKey);
    void releaseTaskKey(const std::string& taskKey);

    void onFilePreviewFetched(const std::string& conversationId, const std::string& messageId,
                              const std::string& fileId, std::uint32_t fileIndex,
                              std::shared_ptr<Image> image);

    // The files, in ThumbnailCacheFiles.cpp. The empty path stands for an entry that may have no file.
    static std::string toFileName(const std::string& key);
    static std::string getFilePath(const std::string& key, std::string_view suffix);
    static std::string getThumbnailFilePath(const std::string& key) { return getFilePath(key, ""); }
    static std::string getGifFilePath(const std::string& key) { return getFilePath(key, kGifSuffix); }
    static void doWriteFile(const std::string& path, const std::string& content);
    static std::optional<std::string> readEntryFile(const std::string& path);
    static std::shared_ptr<Image> readLocalImage(const std::string& path);

    std::mutex loaderMutex;
    std::weak_ptr<IResourceLoader> resourceLoader;

    std::once_flag previewControllerMade;
    std::shared_ptr<FilePreviewController> previewController;

    std::mutex taskMutex;
    std::set<std::string> runningTaskKeys;
};

}  // namespace VaskelUnified
