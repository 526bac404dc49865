/*
 * Stands in for three interfaces that a client implements, so that a test can watch and steer a
 * viewer without a browser or real pictures. Scripts and callbacks are kept as text that a test
 * takes in batches, each take emptying the list. The loader answers from fields that the test
 * fills beforehand and marks pictures by prefixing their bytes, so a result shows which steps it
 * went through. Callbacks and picture counts bear calls from several threads; the rest has no
 * lock.
 */
#pragma once

#include <halvane/IBrowserAdapter.h>
#include <halvane/IMessageViewerCallback.h>
#include <halvane/IResourceLoader.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

/// \file
/// The client's side of a viewer, for tests, benchmarks and fuzzers.

namespace VaskelUnified::Testing {

class RecordingBrowser : public IBrowserAdapter {
public:
    // Nothing guards this list, so a test may read it only while no other thread runs scripts.
    std::vector<std::string> scripts;

    /// The scripts since the last call.
    std::vector<std::string> take() { return std::exchange(scripts, {}); }

    void executeScript(std::string script) override { scripts.push_back(std::move(script)); }
};

/// Its pictures say what was done to them: "abc" is scaled to "64x64:abc" and compressed to "jpeg:abc".
/// Set the fields before the library uses the loader.
class FakeResourceLoader : public IResourceLoader {
public:
    using ImagePtr = std::shared_ptr<Image>;

    std::map<std::int32_t, std::string> strings;
    /// By contact uri.
    std::map<std::string, ImagePtr> photos;
    std::string photoRequestValue = "photo-request";
    // Makes scaleImage return null; the call is counted all the same.
    bool scalingFails = false;
    // compressImage reports this size for each picture, whatever its content, unless compress
    // changes it.
    std::uint32_t thumbnailWidth = 120;
    std::uint32_t thumbnailHeight = 80;
    /// Takes the place of the compression, on the pool's threads: to fail it, or to hold it up.
    std::function<ImagePtr(const ImagePtr&, ThumbnailSize&)> compress;

    // Atomic, since compression runs on the pool's threads while the test may read the counts.
    std::atomic<int> scaleCount = 0;
    std::atomic<int> compressCount = 0;

    std::string loadString(std::int32_t textId) override { return lookUp(strings, textId); }
    ImagePtr loadImage(std::int32_t /*imageId*/) override { return nullptr; }
    ImagePtr getContactPhoto(std::string contactUri) override { return lookUp(photos, contactUri); }
    std::string getPhotoRequestValue() override { return photoRequestValue; }

    ImagePtr scaleImage(ImagePtr image, std::int32_t width, std::int32_t height) override {
        ++scaleCount;
        return scalingFails ? nullptr : prefixed(std::to_string(width) + "x" + std::to_string(height), image);
    }

    ImagePtr compressImage(ImagePtr image, std::shared_ptr<ThumbnailSize> size) override {
        ++compressCount;
        size->setWidth(thumbnailWidth);
        size->setHeight(thumbnailHeight);
        // The size is filled in first, so a compress function sees the defaults and can overwrite
        // them. It gets the picture unprefixed and its result goes out as it is, null included.
        return compress ? compress(image, *size) : prefixed("jpeg", image);
    }

private:
    template <class Key, class Value>
    static Value lookUp(const std::map<Key, Value>& map, const Key& key) {
        const auto entry = map.find(key);
        // A missing key gives a value-initialised result: an empty string for texts, a null
        // pointer for photos.
        return entry == map.end() ? Value() : entry->second;
    }

    static ImagePtr prefixed(const std::string& prefix, const ImagePtr& image) {
        // Null passes through, so a picture that failed to load does not turn up later as a bare
        // prefix.
        if (!image) {
            return nullptr;
        }
        const std::string bytes = prefix + ":" + std::string(image->bytes.begin(), image->bytes.end());
        // A new image, so the caller's stays as it was. Scaling abc to 64x64 and then compressing
        // it gives jpeg:64x64:abc.
        return std::make_shared<Image>(Image{{bytes.begin(), bytes.end()}});
    }
};

/// Records each call as a text such as "onThumbnailReady(c1, m1, 0, false)". Thread-safe.
class RecordingCallback : public IMessageViewerCallback {
public:
    /// The calls since the last `take`.
    std::vector<std::string> take() {
        const std::scoped_lock lock(mutex);
        return std::exchange(calls, {});
    }

    /// The same once there are `count` of them. The time limit only keeps a failing test from hanging.
    std::vector<std::string> waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // The condition is tested before the wait and after each wake-up, so calls that came
        // earlier count and a chance wake-up does not end it. On a time-out the test gets the
        // fewer calls there are and can show them.
        recorded.wait_for(lock, std::chrono::seconds(30), [&] { return calls.size() >= count; });
        return std::exchange(calls, {});
    }

    void onDeleteMessage(std::string conversationId, std::string messageId) override {
        // __func__ must be named here: inside record it would give record.
        record(__func__, conversationId, messageId);
    }
    void onResendMessage(std::string conversationId, std::string messageId) override {
        record(__func__, conversationId, messageId);
    }
    void onToggleMessageFlag(std::string conversationId, std::string messageId) override {
        record(__func__, conversationId, messageId);
    }
    void onQuoteMessage(std::string conversationId, std::string messageId) override {
        record(__func__, conversationId, messageId);
    }
    void onShowContactDetail(std::string contactUri, std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height) override {
        record(__func__, contactUri, left, top, width, height);
    }
    void onPreviewFile(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onDownloadFile(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onCancelFile(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onDeclineFile(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onLinkClicked(std::string url, std::string linkType) override { record(__func__, url, linkType); }
    void onCallMeMessage(std::string contactUri) override { record(__func__, contactUri); }
    void onRobotMessage(std::string robotUri, std::string actionType, std::string message) override {
        record(__func__, robotUri, actionType, message);
    }
    void onThumbnailReady(std::string conversationId, std::string messageId, std::uint32_t fileIndex,
                          bool isGif) override {
        record(__func__, conversationId, messageId, fileIndex, isGif);
    }
    void onBrowseFile(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onEcmFileCopyLink(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onEcmFileRefresh(std::string fileId, std::string messageId) override {
        record(__func__, fileId, messageId);
    }
    void onStartOneToOneConversation(std::string contactUri) override { record(__func__, contactUri); }
    void onDismissContactDetail() override { record(__func__); }
    void onMessagesHtml(std::string html) override { record(__func__, html); }
    void onWebviewChanged() override { record(__func__); }
    void onWebviewHeightChanged(std::int32_t height) override { record(__func__, height); }
    void onMessageLongPressed(std::string messageId) override { record(__func__, messageId); }
    void onShowReaderReceipts() override { record(__func__); }
    void onShowContactProfile(std::string contactUri) override { record(__func__, contactUri); }

private:
    static std::string toText(const std::string& text) { return text; }
    // Arguments have to be std::string when they reach toText: a string literal would pick this
    // overload, as a pointer converts to bool in preference to a class.
    static std::string toText(bool flag) { return flag ? "true" : "false"; }
    static std::string toText(std::int32_t number) { return std::to_string(number); }
    static std::string toText(std::uint32_t number) { return std::to_string(number); }

    template <class... Arguments>
    void record(const char* name, const Arguments&... arguments) {
        std::string call = std::string(name) + "(";
        // Empty for the first argument and a comma from then on: exchange hands out the old value
        // and stores the new one. The fold runs left to right, which keeps the arguments in order.
        // With no arguments the variable goes unused, hence the attribute.
        [[maybe_unused]] const char* separator = "";
        ((call += std::exchange(separator, ", ") + toText(arguments)), ...);
        // The text is finished before the lock is taken, so other callers wait only for the
        // append.
        const std::scoped_lock lock(mutex);
        calls.push_back(call + ")");
        recorded.notify_all();
    }

    std::mutex mutex;
    std::condition_variable recorded;
    std::vector<std::string> calls;
};

}  // namespace VaskelUnified::Testing
