#pragma once

#include <halvane/IResourceLoader.h>
#include <halvane/ThumbnailSize.h>
#include <tessaline/Image.h>
#include <tessaline/InstantMessageConversation.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace VaskelUnified {

/// Told when a picture that it asked for is ready. The cache holds it weakly.
class ThumbnailCacheCallback {
public:
    virtual ~ThumbnailCacheCallback() = default;

    /// The entry that was asked for with these three values is in memory, or is known there as too large
    /// to show. Called on a pool thread.
    virtual void onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                                  std::uint32_t fileIndex, bool isGif) = 0;
};

/// Pictures for the page as data URLs. A key, normally a file id, can have two entries: a thumbnail,
/// which the client's loader compresses, and a gif, whose bytes stay as they are.
///
/// Thread-safe, and no operation waits for a picture: pool threads make and load entries and report
/// them through `ThumbnailCacheCallback`, with the request's conversation id, message id and file index.
/// Work that fails is not reported, but for an entry file found damaged, which is reported so that the
/// file is drawn again and its entry made anew. A request that meets other work on the same entry starts
/// none of its own, and is reported with the entry that the other work makes; when that work makes
/// none, the request's own work runs then, and whoever asked for the work that failed hears of the entry
/// that it makes, as a fresh drawing would show it.
class IThumbnailCache {
public:
    virtual ~IThumbnailCache() = default;

    /// These four start making an entry, unless it exists and is not forced, or unless a drawing that
    /// `answerFromMemory` runs asks for an entry that is not damaged. False only for an empty key.
    virtual bool cacheThumbnail(const std::string& key, const std::string& conversationId,
                                const std::string& messageId, std::uint32_t fileIndex,
                                std::shared_ptr<Image> image, bool force) = 0;
    virtual bool cacheThumbnailFile(const std::string& key, const std::string& conversationId,
                                    const std::string& messageId, std::uint32_t fileIndex,
                                    const std::string& path, bool force) = 0;
    virtual bool cacheGif(const std::string& key, const std::string& conversationId,
                          const std::string& messageId, std::uint32_t fileIndex,
                          std::shared_ptr<Image> image) = 0;
    virtual bool cacheGifFile(const std::string& key, const std::string& conversationId,
                              const std::string& messageId, std::uint32_t fileIndex,
                              const std::string& path) = 0;

    /// Whether the entry is in memory, if only as one too large to show, or on disk, in a plain file
    /// that has not been found damaged as it is now.
    virtual bool hasThumbnail(const std::string& key) const = 0;
    virtual bool hasGif(const std::string& key) const = 0;

    /// These two answer from memory. On a miss they return false, leave their outputs alone, and start
    /// loading the entry if it is on disk, unless a drawing that `answerFromMemory` runs asks. An entry
    /// too large for memory is a miss that loads nothing: the page shows the file without that picture.
    virtual bool getThumbnailBase64(const std::string& key, const std::string& conversationId,
                                    const std::string& messageId, std::uint32_t fileIndex,
                                    std::string& dataUrl, std::shared_ptr<ThumbnailSize> size) = 0;
    virtual bool getGifBase64(const std::string& key, const std::string& conversationId,
                              const std::string& messageId, std::uint32_t fileIndex,
                              std::string& dataUrl) = 0;

    /// Runs `draw`, the drawing of a file that answers a report of its picture, on the caller's thread.
    /// Its requests with these three values show what memory holds and start no work: on a page that
    /// shows more than memory holds, the picture may have been pushed out since it was reported, and
    /// making or loading it again would only bring another report, which might come too late again. What
    /// memory no longer holds, the page goes without until the next drawing of the file.
    virtual void answerFromMemory(const std::string& conversationId, const std::string& messageId,
                                  std::uint32_t fileIndex, const std::function<void()>& draw) = 0;

    /// Asks the framework for the file's preview, which becomes the gif entry of the file id.
    virtual void fetchFilePreview(std::shared_ptr<InstantMessageConversation> conversation,
                                  const std::string& messageId, const std::string& fileId) = 0;

    virtual void setResourceLoader(std::weak_ptr<IResourceLoader> loader) = 0;
};

}  // namespace VaskelUnified
