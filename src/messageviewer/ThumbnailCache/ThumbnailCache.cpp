/*
 * Turns pictures into entries, each the text of a width, a height and a data URL, and answers the
 * page from them. A lookup tries memory first and on a miss may start a load from disk, while the
 * cache calls start the making of an entry. Both run as pool tasks and report through notifyReady,
 * after which a lookup can find the entry in memory. Tasks for one entry run one after another
 * under a key in runningTasks, where other requesters wait. The pool holds the cache weakly, so a
 * shared pointer has to own it.
 */
#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

#include <coreutils/FileUtils.h>
#include <coreutils/StringUtils.h>
#include <coreutils/ThreadUtils.h>

#include "frame/Base64.h"
#include "frame/CallGuarded.h"
#include "frame/LogHelper.h"
#include "frame/ThumbnailSizeImpl.h"
#include "messageviewer/ThumbnailCache/FilePreviewController.h"

#include <charconv>

namespace VaskelUnified {
namespace {

// A task logs under the operation that started it.
constexpr const char* kMakingTask = "VaskelUnified::ThumbnailCache::cacheInternal";
constexpr const char* kLoadingTask = "VaskelUnified::ThumbnailCache::getBase64Internal";

struct EntryKind {
    const char* word;
    const char* makingTaskName;
    const char* loadingTaskName;
    const char* dataUrlPrefix;
};

// "image/jpg" is no registered type, but it is what the stored entries hold and browsers accept it.
constexpr EntryKind kThumbnail{"thumbnail", "cacheThumbnail", "getThumbnail", "data:image/jpg;base64,"};
constexpr EntryKind kGif{"gif", "cacheGif", "getGif", "data:image/gif;base64,"};

/// Released with the library's statics. Each cache shares it, and so does each running task through
/// its cache, so a task that the pool finishes while the statics go still finds it.
std::shared_ptr<ThumbnailMemoryCache> sharedMemoryCache() {
    static const auto cache = std::make_shared<ThumbnailMemoryCache>(ThumbnailMemoryCache::kProcessEntries,
                                                                     ThumbnailMemoryCache::kProcessBudget);
    return cache;
}

/// The width, the height and the prefix of the kind, each followed by what separates it from the next.
std::string formatHead(const ThumbnailSize& size, const EntryKind& kind) {
    // For a thumbnail of 200 by 100 this gives "200 100 data:image/jpg;base64,", and the payload
    // follows without a gap, because parseEntry splits at white space.
    return std::to_string(size.getWidth()) + ' ' + std::to_string(size.getHeight()) + ' ' +
           kind.dataUrlPrefix;
}

/// The length of the Base64 text of that many bytes, padded and without line breaks.
std::uintmax_t base64Length(std::uintmax_t bytes) {
    // The division rounds up to whole groups of three bytes, and each group becomes four
    // characters: 4 bytes give (4 + 2) / 3 * 4 = 8, and no bytes give 0.
    return (bytes + 2) / 3 * 4;
}

/// The shortest entry that these bytes can make, whatever the size that the loader reports.
std::uintmax_t smallestEntrySize(const EntryKind& kind, std::uintmax_t bytes) {
    // One digit each for width and height is the least that a head can hold. A gif of 3 bytes
    // comes to 4 + 22 + 4 = 30 characters.
    return std::string_view("0 0 ").size() + std::string_view(kind.dataUrlPrefix).size() +
           base64Length(bytes);
}

std::string formatEntry(const std::string& head, const Image& image) {
    const std::string payload = encodeBase64(image.bytes.data(), image.bytes.size(), false);
    // Added up in one string, the payload could leave it twice as large as it needs.
    std::string entry;
    entry.reserve(head.size() + payload.size());
    return entry.append(head).append(payload);
}

/// Cuts the next run without white space off the front of `text`.
std::string_view takeToken(std::string_view& text) {
    // From "200 100 data" it returns "200" and leaves " 100 data"; from nothing but white space it
    // returns an empty view and leaves text empty. The result points into the caller's characters
    // and lasts as long as they do.
    const auto isSpace = [](char c) { return OstrimCoreUtils::isAsciiSpace(c); };
    const auto begin = std::ranges::find_if_not(text, isSpace);
    const auto end = std::find_if(begin, text.end(), isSpace);
    text = {end, text.end()};
    return {begin, end};
}

// The whole token has to be a number in range. For "12px" from_chars stops at the p, short of the
// end, and for "4294967296" it passes all digits but leaves number at 0, so both give 0, as does
// an empty token.
std::uint32_t toNumberOrZero(std::string_view token) {
    std::uint32_t number = 0;
    const char* const end = token.data() + token.size();
    return std::from_chars(token.data(), end, number).ptr == end ? number : 0;
}

bool isBase64Text(std::string_view text) {
    // Counts the trailing equals signs: in "QUI=" the last other character is at 2, so 4 - 2 - 1 =
    // 1. In a text of equals signs alone the search finds nothing, min makes the count 0, and the
    // digit check then refuses them. For an empty text the unsigned arithmetic wraps round to 0.
    const std::size_t padding = text.size() - std::min(text.find_last_not_of('='), text.size() - 1) - 1;
    const auto isDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/';
    };
    return !text.empty() && text.size() % 4 == 0 && padding <= 2 &&
           std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), isDigit);
}

/// Whether the entry's picture is a picture in its own bytes, cut nowhere, and nothing follows it. The
/// page would load any other address, from the network or a file of the machine.
bool isWholePicture(std::string_view entry) {
    constexpr std::string_view kImage = "data:image/";
    constexpr std::string_view kBase64 = ";base64,";
    takeToken(entry);
    takeToken(entry);
    const std::string_view dataUrl = takeToken(entry);
    // The payload runs from the first marker to the end of the token, so a second marker inside it
    // fails the digit check on its semicolon.
    const std::size_t payload = dataUrl.find(kBase64);
    return dataUrl.starts_with(kImage) && payload != dataUrl.npos &&
           isBase64Text(dataUrl.substr(payload + kBase64.size())) && takeToken(entry).empty();
}

// Expects an entry from formatEntry or one that passed isWholePicture, and checks nothing but the
// two numbers. Gif lookups pass no size, and then the numbers are read just to get past them.
void parseEntry(std::string_view entry, std::string& dataUrl, const std::shared_ptr<ThumbnailSize>& size) {
    const std::uint32_t width = toNumberOrZero(takeToken(entry));
    const std::uint32_t height = toNumberOrZero(takeToken(entry));
    if (size) {
        size->setWidth(width);
        size->setHeight(height);
    }
    dataUrl = takeToken(entry);
}

}  // namespace

/// An entry, and the three values by which whoever asked for it knows the answer.
struct ThumbnailCache::Request {
    // Requests are built from braces in this order. The first three are all strings, so swapping
    // two of them would still compile and send reports to the wrong place.
    std::string key;
    std::string conversationId;
    std::string messageId;
    std::uint32_t fileIndex;
    bool isGif;

    const EntryKind& kind() const { return isGif ? kGif : kThumbnail; }
    // The kind is part of the key, so a file's thumbnail and its gif have separate entries and do
    // not wait for each other's tasks.
    ThumbnailKey entryKey() const { return {key, isGif}; }
    Requester requester() const { return {conversationId, messageId, fileIndex}; }
    std::string filePath() const { return getFilePath(entryKey()); }
};

ThumbnailCache::ThumbnailCache() : memory(sharedMemoryCache()) {}

bool ThumbnailCache::cacheThumbnail(const std::string& key, const std::string& conversationId,
                                    const std::string& messageId, std::uint32_t fileIndex,
                                    std::shared_ptr<Image> image, bool force) {
    return cacheInternal({key, conversationId, messageId, fileIndex, false}, "", std::move(image), force,
                         Asker::Drawing);
}

bool ThumbnailCache::cacheThumbnailFile(const std::string& key, const std::string& conversationId,
                                        const std::string& messageId, std::uint32_t fileIndex,
                                        const std::string& path, bool force) {
    return cacheInternal({key, conversationId, messageId, fileIndex, false}, path, nullptr, force,
                         Asker::Drawing);
}

bool ThumbnailCache::cacheGif(const std::string& key, const std::string& conversationId,
                              const std::string& messageId, std::uint32_t fileIndex,
                              std::shared_ptr<Image> image) {
    // Only a fetched preview comes this way, which the user asked for by playing the picture.
    return cacheInternal({key, conversationId, messageId, fileIndex, true}, "", std::move(image), false,
                         Asker::Framework);
}

bool ThumbnailCache::cacheGifFile(const std::string& key, const std::string& conversationId,
                                  const std::string& messageId, std::uint32_t fileIndex,
                                  const std::string& path) {
    return cacheInternal({key, conversationId, messageId, fileIndex, true}, path, nullptr, false,
                         Asker::Drawing);
}

bool ThumbnailCache::hasThumbnail(const std::string& key) const {
    const ThumbnailKey entryKey{key, false};
    return memory->has(entryKey) || (!isDamaged(entryKey) && entryFileExists(getFilePath(entryKey)));
}

bool ThumbnailCache::hasGif(const std::string& key) const {
    const ThumbnailKey entryKey{key, true};
    return memory->has(entryKey) || (!isDamaged(entryKey) && entryFileExists(getFilePath(entryKey)));
}

bool ThumbnailCache::getThumbnailBase64(const std::string& key, const std::string& conversationId,
                                        const std::string& messageId, std::uint32_t fileIndex,
                                        std::string& dataUrl, std::shared_ptr<ThumbnailSize> size) {
    return getBase64Internal({key, conversationId, messageId, fileIndex, false}, dataUrl, size);
}

bool ThumbnailCache::getGifBase64(const std::string& key, const std::string& conversationId,
                                  const std::string& messageId, std::uint32_t fileIndex,
                                  std::string& dataUrl) {
    return getBase64Internal({key, conversationId, messageId, fileIndex, true}, dataUrl, nullptr);
}

void ThumbnailCache::fetchFilePreview(std::shared_ptr<InstantMessageConversation> conversation,
                                      const std::string& messageId, const std::string& fileId) {
    // A result may outlive the cache, so it needs a weak pointer, which a constructor cannot give.
    std::call_once(previewControllerMade, [this] {
        previewController =
            std::make_shared<FilePreviewController>([weakSelf = weak_from_this()](const auto&... preview) {
                if (const auto self = weakSelf.lock()) {
                    self->onFilePreviewFetched(preview...);
                }
            });
    });
    // Once call_once has returned, the controller exists for this thread too, so the pointer is
    // read without a lock.
    previewController->FetchFilePreview(conversation, messageId, fileId);
}

void ThumbnailCache::answerFromMemory(const std::string& conversationId, const std::string& messageId,
                                      std::uint32_t fileIndex, const std::function<void()>& draw) {
    // What was there comes back at the end, also when the drawing throws.
    struct Answering {
        ThumbnailCache& cache;
        std::optional<Requester> outer;
        ~Answering() {
            const std::lock_guard lock(cache.answerMutex);
            cache.answering = std::move(outer);
        }
    };
    std::unique_lock lock(answerMutex);
    // The former value goes into the scope and comes back from there, so a drawing nested in
    // another gives the outer one its requester again.
    const Answering scope{*this, std::exchange(answering, Requester{conversationId, messageId, fileIndex})};
    // A lookup made by the drawing takes this mutex in answersFromMemory, so holding it across
    // draw would deadlock.
    lock.unlock();
    draw();
}

void ThumbnailCache::setResourceLoader(std::weak_ptr<IResourceLoader> loader) {
    const std::lock_guard lock(loaderMutex);
    resourceLoader = std::move(loader);
}

// True means that the request was accepted, not that an entry will follow. With force, neither an
// existing entry nor the rule for drawings that answer a report stops the work; an empty key still
// does.
bool ThumbnailCache::cacheInternal(const Request& request, const std::string& path,
                                   std::shared_ptr<Image> image, bool force, Asker asker) {
    if (request.key.empty()) {
        return false;
    }
    if (!force && (request.isGif ? hasGif(request.key) : hasThumbnail(request.key))) {
        return true;
    }
    // A damaged entry was reported so that this drawing makes it.
    if (!force && asker == Asker::Drawing && answersFromMemory(request) && !isDamaged(request.entryKey())) {
        HALVANE_LOG_INFO(request.kind().word << " not made again for a drawing that answers a report. key:"
                                             << bounded(request.key));
        return true;
    }
    HALVANE_LOG_INFO("cache " << request.kind().word << " on new thread. key:" << bounded(request.key));
    // The task works on its own copies, because the caller's references may end before it runs.
    runOnSeparatedThread(
        request.kind().makingTaskName, request,
        [this, request, path, image = std::move(image)] { makeEntry(request, path, image); });
    return true;
}

// Runs on the pool with the entry's key claimed, so no other task of this cache works on the same
// entry. A return either follows a put into memory and a report, or leaves memory as it was, and
// from that releaseTaskKey sees whether a waiting job must try.
void ThumbnailCache::makeEntry(const Request& request, const std::string& path,
                               const std::shared_ptr<Image>& image) {
    const std::string work =
        request.kind().word + std::string(path.empty() ? " by buffer" : " by path") + ", key:" + request.key;
    HALVANE_LOG_AS(kMakingTask, LogHelper::kInfo, "start cache " << bounded(work));

    // Known before the picture is read or compressed: a file's length is the sender's choice.
    const auto bytes = path.empty()
                           ? (image ? std::optional<std::uintmax_t>(image->bytes.size()) : std::nullopt)
                           : OstrimCoreUtils::FileUtils::fileSize(path);
    if (bytes && !sourceFits(request, *bytes)) {
        // A gif's own bytes go into its entry, so a source that is too large means an entry that
        // is too large. A thumbnail's entry might have been small, but its source is not read. In
        // both cases the mark in memory makes hasGif or hasThumbnail true, and while it lasts,
        // unforced requests start no new work.
        if (request.isGif) {
            keepAsTooLarge(kMakingTask, request, smallestEntrySize(request.kind(), *bytes));
        } else {
            HALVANE_LOG_AS(kMakingTask, LogHelper::kWarning,
                           "picture too large to read for a thumbnail, the page goes without it. key:"
                               << bounded(request.key) << ", bytes:" << *bytes);
            memory->putTooLarge(request.entryKey());
            notifyReady(request);
        }
        return;
    }
    const auto source = path.empty() ? image : readLocalImage(path, bytes.value_or(0));
    if (!source) {
        // The failure itself is not reported. Unless the entry is there by now, releaseTaskKey
        // passes the work to a requester that waits.
        tellIfMadeMeanwhile(request);
        return;
    }
    // A gif is compressed too, for the size at which it is shown.
    const auto size = std::make_shared<ThumbnailSizeImpl>();
    const auto compressed = compressImage(source, size);
    if (!compressed) {
        tellIfMadeMeanwhile(request);
        return;
    }
    const Image& stored = request.isGif ? *source : *compressed;
    const std::string head = formatHead(*size, request.kind());
    // The exact size is known before the encoding, so a text that does not fit in memory is not
    // built.
    if (const std::uintmax_t entrySize = head.size() + base64Length(stored.bytes.size());
        !memory->fits(request.entryKey(), entrySize)) {
        keepAsTooLarge(kMakingTask, request, entrySize);
        return;
    }
    std::string entry = formatEntry(head, stored);
    if (const std::string entryPath = request.filePath(); !entryPath.empty()) {
        // Written before the text is moved into memory, which leaves this string without it.
        doWriteFile(entryPath, entry);
    }
    memory->put(request.entryKey(), std::move(entry));
    {
        const std::lock_guard lock(damagedMutex);
        damagedEntries.erase(request.entryKey());
    }
    // After the put, because the drawing that answers looks in memory and starts no work of its
    // own on a miss.
    notifyReady(request);
    HALVANE_LOG_AS(kMakingTask, LogHelper::kInfo, "end cache " << bounded(work));
}

std::shared_ptr<Image> ThumbnailCache::compressImage(const std::shared_ptr<Image>& image,
                                                     const std::shared_ptr<ThumbnailSize>& size) {
    HALVANE_LOG_INFO("start compressImage");
    // The mutex covers just the copy of the pointer. Compressing under it would hold up
    // setResourceLoader, and the locked pointer keeps the loader alive meanwhile.
    std::unique_lock lock(loaderMutex);
    const auto loader = resourceLoader.lock();
    lock.unlock();
    if (!loader) {
        HALVANE_LOG_ERROR("resource loader is empty");
        return nullptr;
    }
    auto compressed = loader->compressImage(image, size);
    // A picture without bytes counts as a failure: its entry would have no payload, which
    // isBase64Text refuses when the file is loaded.
    if (!compressed || compressed->bytes.empty()) {
        HALVANE_LOG_ERROR("fail to compress image");
        return nullptr;
    }
    HALVANE_LOG_INFO("end compressImage");
    return compressed;
}

bool ThumbnailCache::getBase64Internal(const Request& request, std::string& dataUrl,
                                       const std::shared_ptr<ThumbnailSize>& size) {
    // Three answers are possible: not known, which goes on to the disk; known without an entry,
    // which is too large and ends here; and known with its text.
    if (const auto found = memory->get(request.entryKey()); found.known) {
        if (!found.entry) {
            HALVANE_LOG_INFO(request.kind().word << " too large to show, key:" << bounded(request.key));
            return false;
        }
        parseEntry(*found.entry, dataUrl, size);
        HALVANE_LOG_INFO("get " << request.kind().word
                                << " base64 from memory cache. key:" << bounded(request.key));
        return true;
    }
    if (answersFromMemory(request)) {
        HALVANE_LOG_INFO(request.kind().word << " left memory before it was shown, not loaded again. key:"
                                             << bounded(request.key));
        return false;
    }
    if (const std::string path = request.filePath();
        !isDamaged(request.entryKey()) && entryFileExists(path)) {
        HALVANE_LOG_INFO("get " << request.kind().word << " on new thread. key:" << bounded(request.key));
        runOnSeparatedThread(request.kind().loadingTaskName, request,
                             [this, request, path] { loadEntry(request, path); });
    }
    // False also when a load was started, since its picture comes with the report. A damaged file
    // is not loaded, and hasThumbnail and hasGif deny it too, so the cache calls can go on to make
    // the entry anew.
    return false;
}

void ThumbnailCache::loadEntry(const Request& request, const std::string& path) {
    if (isDamaged(request.entryKey())) {
        notifyReady(request);  // One that waited for the task that found it so.
        return;
    }
    // One that an older version wrote need not be read to be known as too large.
    if (const auto length = OstrimCoreUtils::FileUtils::fileSize(path);
        length && !memory->fits(request.entryKey(), *length)) {
        // The file's length is that of the whole entry text, so it is compared as it stands,
        // without base64Length.
        keepAsTooLarge(kLoadingTask, request, *length);
        return;
    }
    auto entry = readEntryFile(path, ThumbnailMemoryCache::kProcessBudget);
    if (!entry) {
        HALVANE_LOG_AS(kLoadingTask, LogHelper::kError, "fail to open file, " << bounded(path));
        setAsideDamaged(request, path, "unreadable");
        return;
    }
    if (!memory->fits(request.entryKey(), entry->size())) {
        keepAsTooLarge(kLoadingTask, request, entry->size());  // It grew since.
        return;
    }
    // Checked before it enters memory, because a lookup parses what it finds there without this
    // check.
    if (!isWholePicture(*entry)) {
        setAsideDamaged(request, path, "damaged");
        return;
    }
    memory->put(request.entryKey(), std::move(*entry));
    HALVANE_LOG_AS(kLoadingTask, LogHelper::kInfo,
                   request.kind().loadingTaskName << " from file cache. key:" << bounded(request.key));
    notifyReady(request);
}

// Reported like a picture, so that the file is drawn and its lookup finds the entry known but
// absent. Both making and loading end here, so the caller passes the name to log under.
void ThumbnailCache::keepAsTooLarge(const char* function, const Request& request, std::uintmax_t entrySize) {
    HALVANE_LOG_AS(function, LogHelper::kWarning,
                   request.kind().word << " too large to keep in memory, the page goes without it. key:"
                                       << bounded(request.key) << ", bytes:" << entrySize);
    memory->putTooLarge(request.entryKey());
    notifyReady(request);
}

bool ThumbnailCache::sourceFits(const Request& request, std::uintmax_t bytes) const {
    // For a gif this is a lower bound of the entry, so what it refuses could not have fitted. For
    // a thumbnail it limits the source that is read, as the entry itself holds the compressed
    // picture.
    return memory->fits(request.entryKey(), smallestEntrySize(request.kind(), bytes));
}

// The file stays where it is and its stamp marks it. The report brings a drawing whose lookup
// misses; isDamaged then lets cacheInternal past the rule for such drawings, and makeEntry makes
// the entry anew.
void ThumbnailCache::setAsideDamaged(const Request& request, const std::string& path, const char* why) {
    HALVANE_LOG_AS(kLoadingTask, LogHelper::kWarning,
                   why << " " << request.kind().word << " entry, made again from its picture. key:"
                       << bounded(request.key) << ", path:" << bounded(path));
    {
        const std::lock_guard lock(damagedMutex);
        damagedEntries.insert_or_assign(request.entryKey(), entryFileStamp(path));
    }
    notifyReady(request);
}

bool ThumbnailCache::isDamaged(const ThumbnailKey& key) const {
    EntryFileStamp found;
    {
        const std::lock_guard lock(damagedMutex);
        const auto damaged = damagedEntries.find(key);
        if (damaged == damagedEntries.end()) {
            return false;
        }
        found = damaged->second;
    }
    // Compared outside the mutex, with the stamp copied above. A file whose stamp has changed
    // since it was marked gets another try, and an unchanged one stays out.
    return found == entryFileStamp(getFilePath(key));
}

void ThumbnailCache::tellIfMadeMeanwhile(const Request& request) {
    // Another copy of the same file, whose task ran to its end before this one began, made the entry:
    // this requester would otherwise never hear of it, where a fresh drawing shows the picture.
    if (memory->has(request.entryKey())) {
        notifyReady(request);
    }
}

void ThumbnailCache::notifyReady(const Request& request) {
    notify(&ThumbnailCacheCallback::onThumbnailReady, request.conversationId, request.messageId,
           request.fileIndex, request.isGif);
}

bool ThumbnailCache::answersFromMemory(const Request& request) {
    const std::lock_guard lock(answerMutex);
    // While no such drawing runs, answering is empty and equals no requester.
    return answering == request.requester();
}

/// A task on the pool, and the request that it serves.
struct ThumbnailCache::Job {
    std::string taskName;
    ThumbnailKey taskKey;
    Requester requester;
    std::function<void()> task;
};

void ThumbnailCache::runOnSeparatedThread(const std::string& taskName, const Request& request,
                                          std::function<void()> task) {
    auto job =
        std::make_shared<const Job>(Job{taskName, request.entryKey(), request.requester(), std::move(task)});
    // The weak pointer lets the cache go while tasks are queued. Once locked, it keeps the cache
    // alive through runJob, and with it the bare this that the tasks capture.
    auto poolTask = [weakSelf = weak_from_this(), job]() mutable {
        if (const auto self = weakSelf.lock()) {
            self->runJob(std::move(job));
        } else {
            HALVANE_LOG_INFO("ThumbnailCache has destroyed when child thread is running.");
        }
    };
    OstrimCoreUtils::ThreadUtils::runInThreadPool(std::move(poolTask), taskName);
}

void ThumbnailCache::runJob(JobPointer job) {
    if (!claimTaskKey(job)) {
        HALVANE_LOG_INFO("skip task: " << job->taskName << ", key:" << bounded(job->taskKey.logName()));
        return;
    }
    // A job handed over by releaseTaskKey runs on this same thread, with the key still claimed. A
    // claimed key has to be released in the end: one left in runningTasks would keep later
    // requests for its entry from running.
    while (job) {
        callGuarded(job->taskName, std::cref(job->task));
        // The old job lives until the assignment, so the reference to its key holds through the
        // call.
        job = releaseTaskKey(job->taskKey);
    }
}

bool ThumbnailCache::claimTaskKey(const JobPointer& job) {
    const std::lock_guard lock(taskMutex);
    const auto [running, claimed] = runningTasks.try_emplace(job->taskKey, RunningTask{job->requester, {}});
    // The running task reports to its own requester, so a second job of that one is dropped. For
    // another requester the first waiting job is kept, and later ones are dropped as well.
    if (!claimed && running->second.requester != job->requester) {
        running->second.waiting.try_emplace(job->requester, job);
    }
    return claimed;
}

// Say A runs while B and C wait, and B is next. If A makes no entry, B's job is taken out and
// returned with the key still claimed, and A goes into failed. If B then makes the entry, told
// becomes A and C, the key is given up and both are notified. If B and C fail too, the last call
// finds no entry and tells nobody.
ThumbnailCache::JobPointer ThumbnailCache::releaseTaskKey(const ThumbnailKey& taskKey) {
    std::set<Requester> told;
    {
        const std::lock_guard lock(taskMutex);
        const auto running = runningTasks.find(taskKey);
        if (running == runningTasks.end()) {
            return nullptr;
        }
        // An entry marked as too large counts as made here, so the waiting jobs are not run to
        // find the same again.
        if (!memory->has(taskKey) && !running->second.waiting.empty()) {
            auto next = running->second.waiting.extract(running->second.waiting.begin());
            running->second.failed.insert(std::exchange(running->second.requester, next.key()));
            return std::move(next.mapped());
        }
        told = std::move(running->second.failed);
        for (const auto& [requester, job] : running->second.waiting) {
            told.insert(requester);
        }
        told.erase(running->second.requester);  // Its own task told it.
        runningTasks.erase(running);
    }
    if (!memory->has(taskKey)) {
        return nullptr;
    }
    for (const auto& [conversationId, messageId, fileIndex] : told) {
        // Called without taskMutex and after the key is free, so a request that a callback leads
        // to can claim the entry.
        notifyReady({taskKey.fileId, conversationId, messageId, fileIndex, taskKey.isGif});
    }
    return nullptr;
}

void ThumbnailCache::onFilePreviewFetched(const std::string& conversationId, const std::string& messageId,
                                          const std::string& fileId, std::uint32_t fileIndex,
                                          std::shared_ptr<Image> image) {
    // An empty file id is refused by cacheInternal, and a null image leaves makeEntry without a
    // source, so neither makes an entry.
    cacheGif(fileId, conversationId, messageId, fileIndex, std::move(image));
}

}  // namespace VaskelUnified
