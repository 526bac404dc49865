#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

#include <coreutils/ThreadUtils.h>
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>

#include "frame/ThumbnailSizeImpl.h"
#include "messageviewer/ThumbnailCache/ThumbnailMemoryCache.h"
#include "support/FakeClient.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <latch>
#include <random>
#include <thread>

namespace VaskelUnified::Testing {
namespace {

namespace fs = std::filesystem;
using InMemory::makeImage;
using OstrimCoreUtils::ThreadUtils::waitUntilIdle;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Files = std::map<std::string, std::string>;

// What becomes of the picture "abc".
constexpr const char* kThumbnailEntry = "120 80 data:image/jpg;base64,anBlZzphYmM=";
constexpr const char* kGifEntry = "120 80 data:image/gif;base64,YWJj";

struct Listener : ThumbnailCacheCallback {
    void onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                          std::uint32_t fileIndex, bool isGif) override {
        client.onThumbnailReady(conversationId, messageId, fileIndex, isGif);
    }
    RecordingCallback client;
};

void resetData() {
    HalvaneFactory::getInstance()->InvokeResetData(ResetDataOptionEnum::ResetCaches);
}

std::string thumbnailOf(IThumbnailCache& cache, const std::string& key) {
    const auto size = std::make_shared<ThumbnailSizeImpl>();
    std::string url;
    if (!cache.getThumbnailBase64(key, "c2", "m2", 2, url, size)) {
        return "miss";
    }
    return std::to_string(size->getWidth()) + " " + std::to_string(size->getHeight()) + " " + url;
}

class ThumbnailCacheTest : public testing::Test {
protected:
    ThumbnailCacheTest() {
        evictEverything();
        resetData();
        cache->addCallback(listener);
        cache->setResourceLoader(loader);
        log.clear();
    }
    ~ThumbnailCacheTest() override { waitUntilIdle(); }

    static void evictEverything() { fillMemory("filler", 64); }

    /// Puts that many new entries into memory through another viewer's cache; they have no files.
    static void fillMemory(const std::string& prefix, int count) {
        const auto filler = std::make_shared<ThumbnailCache>();
        const auto itsLoader = std::make_shared<FakeResourceLoader>();
        filler->setResourceLoader(itsLoader);
        for (int i = 0; i < count; ++i) {
            filler->cacheThumbnail(prefix + std::to_string(i) + ".", "", "", 0, makeImage("x"), true);
        }
        waitUntilIdle();
    }

    static Files files() {
        Files found;
        for (const auto& entry : fs::directory_iterator(ThumbnailCache::getThumbnailCacheDir())) {
            std::getline(std::ifstream(entry.path()), found[entry.path().filename()], '\0');
        }
        return found;
    }

    std::vector<std::string> reports() const {
        waitUntilIdle();
        return listener->client.take();
    }

    /// Whether the thumbnail was reported.
    bool make(const std::string& key, const std::string& picture = "abc", bool force = false) const {
        cache->cacheThumbnail(key, "c1", "m1", 1, makeImage(picture), force);
        return reports() == std::vector<std::string>{"onThumbnailReady(c1, m1, 1, false)"};
    }

    std::shared_ptr<InMemory::ConversationImpl> makeChat(const std::string& id = "c1") const {
        auto chat = services.conversations->create({.id = id});
        chat->add({.id = "m1", .files = {{.id = "f0"}, {.id = "f1", .preview = makeImage("abc")}}});
        return chat;
    }

    std::vector<std::string> errors() const { return log.messages(VaskelLogLevel::Error); }

    InMemory::Services services;
    const std::shared_ptr<FakeResourceLoader> loader = std::make_shared<FakeResourceLoader>();
    const std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<ThumbnailCache> cache = std::make_shared<ThumbnailCache>();
    LogCapture log;
};

TEST(ThumbnailMemoryCacheTest, EvictsTheKeyThatWasLeastRecentlyGotOrPut) {
    const LogCapture log;
    ThumbnailMemoryCache memory(3);
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_TRUE(memory.put(key, "old"));
    }
    EXPECT_FALSE(memory.put("a", "new"));
    memory.get("b");
    EXPECT_TRUE(memory.has("c"));
    memory.put("d", "");
    EXPECT_EQ(memory.get("c"), nullptr);
    EXPECT_EQ(*memory.get("a"), "new");
    memory.put("e", "");
    EXPECT_THAT(log.messages(), ElementsAre("cache erased, key: c", "cache erased, key: b"));
    EXPECT_THAT(memory.get("d"), testing::Pointee(std::string())) << "an empty entry is still a hit";
}

TEST_F(ThumbnailCacheTest, EntriesAreMadeOnThePoolAndKeptInFilesAndInMemory) {
    const TemporaryDirectory downloads;
    EXPECT_TRUE(make(R"("a*/:<>?\|b)"));
    cache->cacheGifFile("g", "c1", "m1", 3, downloads.write("g.gif", "abc"));
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, m1, 3, true)"));
    EXPECT_EQ(files(), (Files{{"ab", kThumbnailEntry}, {"g_gif", kGifEntry}}));
    EXPECT_FALSE(cache->hasThumbnail("g"));

    const fs::path directory = ThumbnailCache::getThumbnailCacheDir();
    resetData();
    std::string url;
    EXPECT_TRUE(cache->hasGif("g"));
    EXPECT_TRUE(std::make_shared<ThumbnailCache>()->getGifBase64("g", "c1", "m1", 3, url));
    EXPECT_EQ(url, "data:image/gif;base64,YWJj");
    EXPECT_FALSE(fs::exists(directory)) << "a memory hit touches no file";
}

TEST_F(ThumbnailCacheTest, AnEntryIsRemadeOnlyByForceAndNeverInPlace) {
    EXPECT_FALSE(cache->cacheThumbnail("", "c1", "m1", 0, makeImage("abc"), true));
    make("k");
    std::ifstream reader(ThumbnailCache::getThumbnailCacheDir() + "/k");
    EXPECT_FALSE(make("k", "new"));
    EXPECT_TRUE(make("k", "new", true));
    EXPECT_EQ(files(), (Files{{"k", "120 80 data:image/jpg;base64,anBlZzpuZXc="}}));
    EXPECT_EQ(std::string(std::istreambuf_iterator(reader), {}), kThumbnailEntry);
}

TEST_F(ThumbnailCacheTest, AFileIsLoadedInTheBackgroundEvenWhenDamaged) {
    const Files readAs{{kThumbnailEntry, kThumbnailEntry}, {"x  7\nurl rest", "0 7 url"}, {"", "0 0 "}};
    for (const auto& [content, expected] : readAs) {
        std::ofstream(ThumbnailCache::getThumbnailCacheDir() + "/k") << content;
        evictEverything();
        EXPECT_TRUE(cache->hasThumbnail("k"));
        EXPECT_EQ(thumbnailOf(*cache, "k"), "miss");
        EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c2, m2, 2, false)"));
        EXPECT_EQ(thumbnailOf(*cache, "k"), expected);
    }
    EXPECT_EQ(thumbnailOf(*cache, "unknown"), "miss");
    EXPECT_THAT(reports(), IsEmpty());
}

TEST_F(ThumbnailCacheTest, AnEntryEvictedAfterItWasFoundIsAMiss) {
    EXPECT_TRUE(make("k"));
    resetData();  // Only memory holds it now, so nothing can bring it back.
    EXPECT_TRUE(cache->hasThumbnail("k"));
    fillMemory("other", 63);
    EXPECT_TRUE(cache->hasThumbnail("k")) << "memory holds 64 entries";
    fillMemory("last", 1);

    const auto size = std::make_shared<ThumbnailSizeImpl>();
    size->setWidth(7);
    size->setHeight(5);
    std::string url = "untouched";
    EXPECT_FALSE(cache->getThumbnailBase64("k", "c2", "m2", 2, url, size));
    EXPECT_EQ(url, "untouched");
    EXPECT_EQ(size->getWidth(), 7);
    EXPECT_EQ(size->getHeight(), 5);
    EXPECT_FALSE(cache->hasThumbnail("k"));
    EXPECT_THAT(reports(), IsEmpty());
    EXPECT_THAT(errors(), Contains("cache erased, key: k"));
}

TEST_F(ThumbnailCacheTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
    make("k");
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit fullDisk{10, limit.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    const bool reported = make("k", "new", true) && make("other");
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(reported);
    EXPECT_EQ(files(), (Files{{"k", kThumbnailEntry}}));
    EXPECT_THAT(errors(), Contains(StartsWith("fail to open thumbnail file, ")).Times(2));
}

TEST_F(ThumbnailCacheTest, AShortReadIsAFailure) {
    // The kernel gives such a file the length of a page, and only a few bytes.
    const std::string path = "/sys/devices/system/cpu/online";
    if (!fs::exists(path) || fs::file_size(path) < 4096) {
        GTEST_SKIP() << "no file here is shorter than its length";
    }
    cache->cacheThumbnailFile("k", "c1", "m1", 0, path, false);
    EXPECT_THAT(reports(), IsEmpty());
    EXPECT_THAT(errors(), ElementsAre("fail to open image file, " + path));
}

TEST_F(ThumbnailCacheTest, AKeyThatNamesNoPlainFileLivesInMemoryOnly) {
    using namespace std::string_literals;
    for (const std::string& key :
         {":"s, "."s, "../"s, "a\0b"s, "a."s, ".. "s, "CON"s, "n:ul .png"s, "Com1"s}) {
        EXPECT_TRUE(make(key)) << key;
        EXPECT_EQ(thumbnailOf(*cache, key), kThumbnailEntry) << key;
    }
    cache->cacheGif("..", "c1", "m1", 0, makeImage("abc"));
    waitUntilIdle();
    make("console");
    EXPECT_EQ(files(), (Files{{"console", kThumbnailEntry}}));
    EXPECT_THAT(log.messages(), Contains("start writeThumbnailFile.").Times(1));
}

TEST_F(ThumbnailCacheTest, WithoutADirectoryNoFileIsWritten) {
    const std::string directory = ThumbnailCache::getThumbnailCacheDir();
    fs::remove(directory);
    std::ofstream(directory) << "in the way";
    EXPECT_TRUE(make("k"));
    fs::remove(directory);
    EXPECT_THAT(errors(), Contains("fail to create thumbnail cache directory" + directory));
    EXPECT_THAT(log.messages(), testing::Not(Contains("start writeThumbnailFile.")));
}

TEST_F(ThumbnailCacheTest, NoFailureLeavesTheKeyStuck) {
    cache->cacheThumbnail("k", "c1", "m1", 0, nullptr, false);
    cache->cacheGif("k", "c1", "m1", 0, nullptr);
    cache->cacheThumbnailFile("k", "c1", "m1", 0, "no such file", false);
    EXPECT_THAT(reports(), IsEmpty());
    loader->compress = [](auto&&...) { return nullptr; };
    EXPECT_FALSE(make("k"));
    loader->compress = [](auto&&...) -> std::shared_ptr<Image> { throw std::runtime_error("bad picture"); };
    EXPECT_FALSE(make("k"));
    cache->setResourceLoader({});
    EXPECT_FALSE(make("k"));
    EXPECT_THAT(errors(), ElementsAre("fail to compress image", "cacheThumbnail failed: bad picture",
                                      "resource loader is empty"));

    loader->compress = nullptr;
    cache->setResourceLoader(loader);
    EXPECT_TRUE(make("k"));
}

TEST_F(ThumbnailCacheTest, ARunningTaskDropsItsDuplicatesAndKeepsTheCacheAlive) {
    std::latch started(1);
    std::latch mayEnd(1);
    loader->compress = [&](const auto& image, ThumbnailSize&) {
        started.count_down();
        mayEnd.wait();
        return image;
    };
    cache->cacheThumbnail("k", "c1", "first", 0, makeImage("abc"), false);
    started.wait();
    cache->cacheThumbnail("k", "c1", "second", 0, makeImage("abc"), false);
    const std::weak_ptr<ThumbnailCache> released = std::exchange(cache, nullptr);
    const auto skipped = Contains("skip task: cacheThumbnail, key:k");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!testing::Value(log.messages(), skipped) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    mayEnd.count_down();
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, first, 0, false)"));
    EXPECT_TRUE(released.expired());
}

TEST_F(ThumbnailCacheTest, ATaskWhoseCacheIsGoneBeforeItStartsDoesNothing) {
    // Far more waiting tasks than the pool has threads, so the cache's task queues behind them.
    std::latch release(1);
    for (int i = 0; i < 64; ++i) {
        OstrimCoreUtils::ThreadUtils::runInThreadPool([&] { release.wait(); }, "occupy");
    }
    cache->cacheThumbnail("k", "c1", "m1", 0, makeImage("abc"), false);
    cache = nullptr;
    release.count_down();
    EXPECT_THAT(reports(), IsEmpty());
    EXPECT_THAT(log.messages(), Contains("ThumbnailCache has destroyed when child thread is running."));
    EXPECT_FALSE(std::make_shared<ThumbnailCache>()->hasThumbnail("k"));
}

TEST_F(ThumbnailCacheTest, APreviewIsFetchedOnceAtATimeAndBecomesTheFilesGif) {
    const auto chat = makeChat();
    for (const char* fileId : {"f0", "f0", "f1", "f1"}) {
        cache->fetchFilePreview(chat, "m1", fileId);
    }
    chat->deliverPreviews(false);
    EXPECT_THAT(chat->requests.previews, ElementsAre("f0", "f0", "f1"));
    EXPECT_THAT(reports(), IsEmpty());

    cache->fetchFilePreview(chat, "m1", "f1");
    std::thread([&] { chat->deliverPreviews(); }).join();
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, m1, 1, true)"));
    EXPECT_EQ(files(), (Files{{"f1_gif", kGifEntry}}));
}

TEST_F(ThumbnailCacheTest, APreviewThatComesAtOnceOrTooLateLeavesNothingBehind) {
    const auto chat = makeChat();
    const auto owners = chat.use_count();  // Each fetch that is still held owns the conversation.
    cache->fetchFilePreview(chat, "m1", "f1");
    cache = std::make_shared<ThumbnailCache>();
    EXPECT_EQ(chat.use_count(), owners);
    chat->deliverPreviews();
    EXPECT_THAT(reports(), IsEmpty());

    const auto quickChat = makeChat("c2");
    quickChat->settings.picturesAtOnce = true;
    cache->fetchFilePreview(quickChat, "m1", "f1");
    cache->fetchFilePreview(quickChat, "m1", "f1");
    EXPECT_THAT(log.messages(), Contains("file preview fetched, msgId: m1, fileId: f1, success: 1").Times(2));
    EXPECT_EQ(quickChat.use_count(), owners);
}

// More keys than memory holds, so that entries are evicted and loaded under the readers' feet.
TEST_F(ThumbnailCacheTest, AHitIsAlwaysWholeWhileCachesLoadersAndTheDirectoryComeAndGo) {
    const auto chat = makeChat();
    std::atomic<int> hits = 0;
    std::mutex chatMutex;  // The conversation takes requests from one thread at a time.
    const auto useCaches = [&](unsigned seed) {
        std::minstd_rand random(seed);
        auto own = std::make_shared<ThumbnailCache>();
        auto ownLoader = loader;
        for (int step = 0; step < 1500; ++step) {
            const std::string key = "stress" + std::to_string(random() % 80);
            own->setResourceLoader(ownLoader);
            own->cacheThumbnail(key, "c1", "m1", 0, makeImage("abc"), random() % 4 == 0);
            if (const std::string entry = thumbnailOf(*own, key); entry != "miss") {
                EXPECT_EQ(entry, kThumbnailEntry);
                ++hits;
            }
            if (step % 10 == 0) {
                ownLoader = std::make_shared<FakeResourceLoader>();
                own->setResourceLoader(ownLoader);
                chat->deliverPreviews();
                const std::scoped_lock lock(chatMutex);
                own->fetchFilePreview(chat, "m1", "f1");
            }
            if (step % 50 == 25) {
                waitUntilIdle();
            } else if (step % 50 == 0) {
                own = std::make_shared<ThumbnailCache>();
            } else if (step % 400 == 399) {
                resetData();
            }
        }
    };
    const auto owners = chat.use_count();
    {
        const std::jthread viewers[] = {std::jthread(useCaches, 1), std::jthread(useCaches, 2),
                                        std::jthread(useCaches, 3)};
    }
    waitUntilIdle();
    EXPECT_GT(hits, 0);
    EXPECT_EQ(chat.use_count(), owners);
    for (const auto& [name, content] : files()) {
        EXPECT_EQ(content, name == "f1_gif" ? kGifEntry : kThumbnailEntry) << name;
    }
}

}  // namespace
}  // namespace VaskelUnified::Testing
