#pragma once

#include "frame/NotificationHelper.h"
#include "messageviewer/ThumbnailCache/IThumbnailCache.h"
#include "messageviewer/ThumbnailCache/ThumbnailMemoryCache.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace VaskelUnified {

class FilePreviewController;

/// One viewer's way to the entries that all viewers share, in memory and in the cache directory.
///
/// An entry is the text "<width> <height> <data URL>", and its file holds just that. A thumbnail's file
/// is named by its key, and a gif's by its key followed by "_gif". A key that such a name would not
/// spell back, because it holds one of the characters `" * / : < > ? \ |` or is not well-formed UTF-8,
/// because a thumbnail's name would be a gif's, or because Windows would read the name as something
/// else, has no file: its entries live in memory only, and no other key's file is ever read or written
/// for it.
///
/// An entry too large for the memory cache is neither kept nor written: memory only remembers that it
/// is too large, and the page shows the file without that picture. So is a picture whose file or
/// buffer is larger than such an entry could hold: a thumbnail's source is not read then, any more
/// than a gif's, as a stranger may send a file of gigabytes under a picture's name.
///
/// Only a plain file of the directory is an entry, never a link, and only one whose picture is a
/// `data:image/` URL of Base64 text that is whole: the page loads whatever address an entry holds. A
/// damaged or unreadable entry is reported as ready all the same, so that the file is drawn again, and
/// that drawing, also one that answers a report, makes it anew from its source picture while that
/// exists. Until then, or until its file is written anew, the entry counts as missing.
///
/// A ready report is answered by drawing the file again. When the page shows more than memory holds,
/// the picture reported may be pushed out before that drawing asks for it; making or loading it again
/// would report it again, and so on for ever. So the drawing that `answerFromMemory` runs starts no work
/// for the file's pictures: what memory no longer holds, the page goes without until the next drawing.
/// Every other drawing starts what it needs.
///
/// The cache must be owned by a shared pointer. A running task shares it, so it may be destroyed on a
/// pool thread. Each cache shares the process's `ThumbnailMemoryCache`, which the library releases when
/// it unloads; the last cache, or the last of their tasks, releases it after that.
class ThumbnailCache final : public NotificationHelper<ThumbnailCacheCallback>,
                             public IThumbnailCache,
                             public std::enable_shared_from_this<ThumbnailCache> {
public:
    ThumbnailCache();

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
    void answerFromMemory(const std::string& conversationId, const std::string& messageId,
                          std::uint32_t fileIndex, const std::function<void()>& draw) override;
    void fetchFilePreview(std::shared_ptr<InstantMessageConversation> conversation,
                          const std::string& messageId, const std::string& fileId) override;
    void setResourceLoader(std::weak_ptr<IResourceLoader> loader) override;

private:
    struct Request;
    struct Job;
    using JobPointer = std::shared_ptr<const Job>;
    using EntryFileStamp = std::optional<std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    /// The conversation id, message id and file index of a request, such as those of the drawing that
    /// `answerFromMemory` runs.
    using Requester = std::tuple<std::string, std::string, std::uint32_t>;
    /// A drawing of the file asks through its renderer; the framework hands over a fetched preview.
    enum class Asker { Drawing, Framework };

    bool cacheInternal(const Request& request, const std::string& path, std::shared_ptr<Image> image,
                       bool force, Asker asker);
    void makeEntry(const Request& request, const std::string& path, const std::shared_ptr<Image>& image);
    std::shared_ptr<Image> compressImage(const std::shared_ptr<Image>& image,
                                         const std::shared_ptr<ThumbnailSize>& size);
    bool getBase64Internal(const Request& request, std::string& dataUrl,
                           const std::shared_ptr<ThumbnailSize>& size);
    void loadEntry(const Request& request, const std::string& path);
    /// Remembers that the entry is too large for memory, which the page then goes without, and says so.
    void keepAsTooLarge(const char* function, const Request& request, std::uintmax_t entrySize);
    /// Whether the source picture of these many bytes may be read and compressed: only if it could be
    /// kept in memory as it is, as a gif is.
    bool sourceFits(const Request& request, std::uintmax_t bytes) const;
    /// Counts the entry as missing until it is made again or its file changes, and has its file drawn
    /// again to make it.
    void setAsideDamaged(const Request& request, const std::string& path, const char* why);
    bool isDamaged(const ThumbnailKey& key) const;
    /// Tells the requester of a task that made nothing when the entry is there all the same.
    void tellIfMadeMeanwhile(const Request& request);
    void notifyReady(const Request& request);
    /// Whether the request is one of the drawing that `answerFromMemory` runs.
    bool answersFromMemory(const Request& request);

    /// Runs `task` on the pool, unless by then the cache is gone or a task of that key is running. In
    /// that case the requester waits for the running task, and hears of its entry as its own requester
    /// does: a file shown in two messages would otherwise go without its picture in one of them. When
    /// the running task ends without an entry, the task of one that waited runs in its place, as its
    /// own copy of the picture may serve.
    void runOnSeparatedThread(const std::string& taskName, const Request& request,
                              std::function<void()> task);
    void runJob(JobPointer job);
    bool claimTaskKey(const JobPointer& job);
    /// Tells the requesters that waited for the task, and those whose tasks failed before it, if its
    /// entry is in memory; otherwise gives the job of the next one that waited, which then holds the key.
    JobPointer releaseTaskKey(const ThumbnailKey& taskKey);

    void onFilePreviewFetched(const std::string& conversationId, const std::string& messageId,
                              const std::string& fileId, std::uint32_t fileIndex,
                              std::shared_ptr<Image> image);

    // The files, in ThumbnailCacheFiles.cpp. The empty path stands for an entry that has no file.
    static std::string getFilePath(const ThumbnailKey& key);
    /// Whether the entry file is there, under its own name, and is no link.
    static bool entryFileExists(const std::string& path);
    /// When the file was last written, and its length; nothing when it is not there.
    static EntryFileStamp entryFileStamp(const std::string& path);
    static void doWriteFile(const std::string& path, const std::string& content);
    /// Nothing when the file is not a plain one, or is longer than `maxLength`.
    static std::optional<std::string> readEntryFile(const std::string& path, std::uintmax_t maxLength);
    static std::shared_ptr<Image> readLocalImage(const std::string& path, std::uintmax_t maxLength);

    const std::shared_ptr<ThumbnailMemoryCache> memory;

    std::mutex loaderMutex;
    std::weak_ptr<IResourceLoader> resourceLoader;

    std::once_flag previewControllerMade;
    std::shared_ptr<FilePreviewController> previewController;

    /// Whose request a running task serves, and who else asked for its entry meanwhile, with the task
    /// that each of them would have run, and whose tasks before it made no entry.
    struct RunningTask {
        Requester requester;
        std::map<Requester, JobPointer> waiting;
        std::set<Requester> failed;
    };
    std::mutex taskMutex;
    std::map<ThumbnailKey, RunningTask> runningTasks;

    /// The entries found damaged, with their files as they were then: a file written since, as by
    /// another process, is read again.
    mutable std::mutex damagedMutex;
    std::map<ThumbnailKey, EntryFileStamp> damagedEntries;

    std::mutex answerMutex;
    std::optional<Requester> answering;
};

}  // namespace VaskelUnified
