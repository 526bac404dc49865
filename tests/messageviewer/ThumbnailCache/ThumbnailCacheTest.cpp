#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

#include <coreutils/FileUtils.h>
#include <coreutils/ThreadUtils.h>
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>

#include "frame/ThumbnailSizeImpl.h"
#include "messageviewer/ThumbnailCache/ThumbnailMemoryCache.h"
#include "support/AllocatedBytes.h"
#include "support/FakeClient.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>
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

ThumbnailKey thumbnail(const std::string& fileId) {
    return {fileId, false};
}

ThumbnailKey gif(const std::string& fileId) {
    return {fileId, true};
}

/// What memory answers for a key: its entry, "too large" or "absent".
std::string found(ThumbnailMemoryCache& memory, const ThumbnailKey& key) {
    const auto answer = memory.get(key);
    return !answer.known ? "absent" : answer.entry ? *answer.entry : "too large";
}

TEST(ThumbnailMemoryCacheTest, EvictsTheKeyThatWasLeastRecentlyGotOrPut) {
    const LogCapture log;
    ThumbnailMemoryCache memory(3, 1000);
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_TRUE(memory.put(thumbnail(key), "old"));
    }
    EXPECT_FALSE(memory.put(thumbnail("a"), "new"));
    memory.get(thumbnail("b"));
    EXPECT_TRUE(memory.has(thumbnail("c")));
    memory.put(thumbnail("d"), "");
    EXPECT_EQ(found(memory, thumbnail("c")), "absent");
    EXPECT_EQ(found(memory, thumbnail("a")), "new");
    memory.put(gif("e"), "");
    EXPECT_THAT(log.messages(), ElementsAre("cache erased, key: c", "cache erased, key: b"));
    EXPECT_EQ(found(memory, thumbnail("d")), "") << "an empty entry is still a hit";
}

TEST(ThumbnailMemoryCacheTest, AThumbnailAndAGifAreTwoEntriesWhateverTheIdSpells) {
    ThumbnailMemoryCache memory(8, 1000);
    memory.put(gif("v"), "gif of v");
    memory.put(thumbnail("v_gif"), "thumbnail of v_gif");
    memory.put(thumbnail("v"), "thumbnail of v");
    EXPECT_EQ(found(memory, gif("v")), "gif of v");
    EXPECT_EQ(found(memory, thumbnail("v_gif")), "thumbnail of v_gif");
    EXPECT_EQ(found(memory, thumbnail("v")), "thumbnail of v");
    EXPECT_EQ(found(memory, gif("v_gif")), "absent");
}

// Each entry counts its text and its id; none above a quarter of the budget, 25 bytes, is held.
TEST(ThumbnailMemoryCacheTest, KeepsWithinItsBudgetAndHoldsNoEntryAboveAQuarterOfIt) {
    const LogCapture log;
    ThumbnailMemoryCache memory(64, 100);
    const std::string twenty(20, 'x');
    for (const char* key : {"a", "b", "c", "d"}) {
        memory.put(thumbnail(key), twenty);  // 21 bytes each
    }
    EXPECT_THAT(log.messages(), IsEmpty());
    memory.get(thumbnail("a"));
    memory.put(gif("e"), twenty);
    EXPECT_THAT(log.messages(), ElementsAre("cache erased, key: b"));

    EXPECT_TRUE(memory.fits(gif("f"), 24));
    EXPECT_FALSE(memory.fits(gif("f"), 25));
    EXPECT_FALSE(memory.put(gif("e"), std::string(25, 'y'))) << "replaced";
    EXPECT_EQ(found(memory, gif("e")), "too large");
    EXPECT_TRUE(memory.has(gif("e")));
    memory.put(thumbnail("f"), std::string(24, 'z'));
    EXPECT_EQ(found(memory, thumbnail("f")), std::string(24, 'z'));
    EXPECT_THAT(log.messages(), ElementsAre("cache erased, key: b")) << "a key too large costs its id";

    memory.put(thumbnail("f"), twenty + twenty);
    memory.putTooLarge(thumbnail("g"));
    EXPECT_EQ(found(memory, thumbnail("f")), "too large");
    EXPECT_EQ(found(memory, thumbnail("g")), "too large");
    EXPECT_FALSE(memory.put(thumbnail(std::string(26, 'k')), ""));
    EXPECT_FALSE(memory.has(thumbnail(std::string(26, 'k')))) << "not even its id fits";
    for (const char* key : {"a", "c", "d"}) {
        EXPECT_EQ(found(memory, thumbnail(key)), twenty) << key;
    }
}

TEST_F(ThumbnailCacheTest, EntriesAreMadeOnThePoolAndKeptInFilesAndInMemory) {
    const TemporaryDirectory downloads;
    EXPECT_TRUE(make("ab"));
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

struct Entry {
    std::string fileId;
    bool isGif;
    std::string fileName;  // empty for an entry that lives in memory only
    std::string content;   // what the file holds; the picture is the id itself
};

// In pairs, each of which an older version kept under one name. The first of a pair is made first.
const Entry kCollidingEntries[] = {
    {"V1*", false, "", "120 80 data:image/jpg;base64,anBlZzpWMSo="},
    {"V1", false, "V1", "120 80 data:image/jpg;base64,anBlZzpWMQ=="},
    {"V2", true, "V2_gif", "120 80 data:image/gif;base64,VjI="},
    {"V2_gif", false, "", "120 80 data:image/jpg;base64,anBlZzpWMl9naWY="},
    {"V3_GIF", false, "", "120 80 data:image/jpg;base64,anBlZzpWM19HSUY="},
    {"V3", true, "V3_gif", "120 80 data:image/gif;base64,VjM="},
    {"ab", true, "ab_gif", "120 80 data:image/gif;base64,YWI="},
    {"a:b", true, "", "120 80 data:image/gif;base64,YTpi"},
    {"x\"y", false, "", "120 80 data:image/jpg;base64,anBlZzp4Ink="},
    {"xy", false, "xy", "120 80 data:image/jpg;base64,anBlZzp4eQ=="},
    {"V4_gif", true, "V4_gif_gif", "120 80 data:image/gif;base64,VjRfZ2lm"},
    {"V4_gif_gif", false, "", "120 80 data:image/jpg;base64,anBlZzpWNF9naWZfZ2lm"},
    {"w", false, "w", "120 80 data:image/jpg;base64,anBlZzp3"},
    {"w", true, "w_gif", "120 80 data:image/gif;base64,dw=="},
    // Windows may read such a name as the short name of a long one.
    {"ABCDEF~1", false, "", "120 80 data:image/jpg;base64,anBlZzpBQkNERUZ+MQ=="},
    {"abcdefgh", false, "abcdefgh", "120 80 data:image/jpg;base64,anBlZzphYmNkZWZnaA=="},
    // Three that Windows, which names files in UTF-16, would each spell "V5" and U+FFFD.
    {"V5\xFF", true, "", "120 80 data:image/gif;base64,VjX/"},
    {"V5\xED\xA0\x80", true, "", "120 80 data:image/gif;base64,VjXtoIA="},
    {"V5\xEF\xBF\xBD", true, "V5\xEF\xBF\xBD_gif", "120 80 data:image/gif;base64,VjXvv70="},
};

/// What the cache answers for the entry: "miss", or its width, height and data URL; for a gif, which
/// has no size to give, its data URL.
std::string pictureOf(IThumbnailCache& cache, const std::string& fileId, bool isGif) {
    std::string url;
    if (isGif) {
        return cache.getGifBase64(fileId, "c2", "m2", 2, url) ? url : "miss";
    }
    return thumbnailOf(cache, fileId);
}

std::string pictureOf(IThumbnailCache& cache, const Entry& entry) {
    return pictureOf(cache, entry.fileId, entry.isGif);
}

/// What the page gets from the entry.
std::string shownPicture(const Entry& entry) {
    return entry.isGif ? entry.content.substr(entry.content.find("data:")) : entry.content;
}

TEST_F(ThumbnailCacheTest, CollidingIdsEachKeepTheirOwnPictureAlsoAfterARestart) {
    for (const Entry& entry : kCollidingEntries) {
        const auto picture = makeImage(entry.fileId);
        entry.isGif ? cache->cacheGif(entry.fileId, "c1", "m1", 1, picture)
                    : cache->cacheThumbnail(entry.fileId, "c1", "m1", 1, picture, false);
        EXPECT_THAT(reports(), ElementsAre(testing::EndsWith(entry.isGif ? "true)" : "false)")))
            << entry.fileId << " was made";
    }
    Files expectedFiles;
    for (const Entry& entry : kCollidingEntries) {
        EXPECT_EQ(pictureOf(*cache, entry), shownPicture(entry)) << entry.fileId;
        if (!entry.fileName.empty()) {
            expectedFiles[entry.fileName] = entry.content;
        }
    }
    EXPECT_EQ(files(), expectedFiles);

    evictEverything();  // as after a restart
    const auto restarted = std::make_shared<ThumbnailCache>();
    restarted->addCallback(listener);
    for (const Entry& entry : kCollidingEntries) {
        const bool hasFile = !entry.fileName.empty();
        EXPECT_EQ(entry.isGif ? restarted->hasGif(entry.fileId) : restarted->hasThumbnail(entry.fileId),
                  hasFile)
            << entry.fileId;
        EXPECT_EQ(pictureOf(*restarted, entry), "miss") << entry.fileId;
        EXPECT_EQ(reports().size(), hasFile ? 1 : 0) << entry.fileId;
        EXPECT_EQ(pictureOf(*restarted, entry), hasFile ? shownPicture(entry) : "miss") << entry.fileId;
    }
    EXPECT_EQ(files(), expectedFiles);
}

TEST_F(ThumbnailCacheTest, FilesThatOrdinaryIdsWroteBeforeReadAsTheyAre) {
    const Files older{{"f-9c2e", "160 120 data:image/jpg;base64,b2xk"},
                      {"f-9c2e_gif", "160 120 data:image/gif;base64,R0lG"}};
    for (const auto& [name, content] : older) {
        std::ofstream(ThumbnailCache::getThumbnailCacheDir() + "/" + name) << content;
    }
    EXPECT_EQ(pictureOf(*cache, "f-9c2e", false), "miss");
    EXPECT_EQ(pictureOf(*cache, "f-9c2e", true), "miss");
    EXPECT_EQ(reports().size(), 2);
    EXPECT_EQ(pictureOf(*cache, "f-9c2e", false), "160 120 data:image/jpg;base64,b2xk");
    EXPECT_EQ(pictureOf(*cache, "f-9c2e", true), "data:image/gif;base64,R0lG");
    EXPECT_EQ(files(), older);
}

// The process's memory holds no entry above 12 MiB. A gif of 9 MiB and 3 bytes makes one of at least
// 12,582,942 bytes, before its size is written.
TEST_F(ThumbnailCacheTest, APictureTooLargeForMemoryIsShownWithoutItAndWrittenNowhere) {
    const std::string nineMiB((9 << 20) + 3, 'x');
    const TemporaryDirectory downloads;
    cache->cacheGif("big", "c1", "m1", 1, makeImage(nineMiB));
    cache->cacheGifFile("big:", "c1", "m1", 2, downloads.write("big.gif", nineMiB));
    loader->compress = [&](auto&&...) { return makeImage(nineMiB); };
    cache->cacheThumbnail("large", "c1", "m1", 3, makeImage("abc"), false);
    EXPECT_THAT(reports(), testing::UnorderedElementsAre("onThumbnailReady(c1, m1, 1, true)",
                                                         "onThumbnailReady(c1, m1, 2, true)",
                                                         "onThumbnailReady(c1, m1, 3, false)"));
    const std::string tooLarge = " too large to keep in memory, the page goes without it. key:";
    EXPECT_THAT(log.messages(VaskelLogLevel::Warning),
                testing::UnorderedElementsAre("gif" + tooLarge + "big, bytes:12582942",
                                              "gif" + tooLarge + "big:, bytes:12582942",
                                              "thumbnail" + tooLarge + "large, bytes:12582945"));
    EXPECT_THAT(log.messages(), testing::Not(Contains("start readLocalImage.")));
    EXPECT_EQ(files(), Files{});

    log.clear();
    std::string url = "untouched";
    EXPECT_TRUE(cache->hasGif("big"));
    EXPECT_FALSE(cache->getGifBase64("big", "c1", "m1", 1, url));
    EXPECT_EQ(thumbnailOf(*cache, "large"), "miss");
    EXPECT_EQ(url, "untouched");
    EXPECT_THAT(reports(), IsEmpty()) << "memory knows";
    EXPECT_THAT(log.messages(),
                ElementsAre("gif too large to show, key:big", "thumbnail too large to show, key:large"));

    // One that an older version wrote is not even read.
    std::ofstream(ThumbnailCache::getThumbnailCacheDir() + "/old_gif") << std::string(12582945, 'x');
    evictEverything();
    log.clear();
    EXPECT_FALSE(cache->hasGif("big"));
    EXPECT_FALSE(cache->getGifBase64("big", "c1", "m1", 1, url));
    EXPECT_FALSE(cache->getGifBase64("old", "c1", "m1", 4, url));
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, m1, 4, true)"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Warning), ElementsAre("gif" + tooLarge + "old, bytes:12582945"));
    EXPECT_FALSE(cache->getGifBase64("old", "c1", "m1", 4, url));
    EXPECT_THAT(reports(), IsEmpty());
    EXPECT_EQ(url, "untouched");
}

/// The resident memory of the process, as the kernel counts it.
std::size_t residentBytes() {
    std::size_t size = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Their ids have no file, so that the test writes nothing to the disk; in memory they are as any other.
TEST_F(ThumbnailCacheTest, SixtyFourHostileGifsOf6MiBLeaveResidentMemoryWithinTheBudget) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer keeps freed memory for itself";
#endif
    // Large blocks come from the system and go back to it when freed, as they do on Windows, rather
    // than being kept for reuse; so what is resident is what is held.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const auto before = static_cast<std::int64_t>(residentBytes());
    for (std::uint32_t i = 0; i < 64; ++i) {
        const std::string key = "hostile:" + std::to_string(i);
        cache->cacheGif(key, "c1", "m1", i, makeImage(std::string(6 << 20, 'g')));
        waitUntilIdle();
        std::string url;
        EXPECT_TRUE(cache->getGifBase64(key, "c1", "m1", i, url));
        EXPECT_EQ(url.size(), 8388630) << "shown";
    }
    EXPECT_EQ(reports().size(), 64);
    const std::int64_t grown = static_cast<std::int64_t>(residentBytes()) - before;
    std::cout << "Resident memory after 64 gifs of 6 MiB: " << grown / 1024 << " KiB more\n";
    EXPECT_LE(grown,
              static_cast<std::int64_t>(ThumbnailMemoryCache::kProcessBudget + (std::size_t{16} << 20)));
}

// The ids are the senders', and may be long.
TEST(ThumbnailMemoryCacheTest, HoldsEachIdOnceAsItCountsIt) {
    const std::size_t before = allocatedBytes();
    ThumbnailMemoryCache memory(64, std::size_t{48} << 20);
    const auto longId = [](int i) { return std::to_string(i) + std::string(700 << 10, 'i'); };
    for (int i = 0; i < 64; ++i) {
        memory.putTooLarge(thumbnail(longId(i)));
    }
    EXPECT_TRUE(memory.has(thumbnail(longId(0))));
    EXPECT_LE(allocatedBytes() - before, std::size_t{45} << 20) << "64 ids of 700 KiB";
}

// In a process of its own, which ends as a client's does; its pool starts after the handler that
// checks, so it finishes first.
TEST(ThumbnailMemoryReleaseTest, TheProcessMemoryGoesWithTheLibraryOnceThePoolHasFinished) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static std::size_t heldAtExit = 0;
    const auto run = [] {
        std::atexit([] { _exit(allocatedBytes() + (4 << 20) < heldAtExit ? 0 : 1); });
        const auto loader = std::make_shared<FakeResourceLoader>();
        auto cache = std::make_shared<ThumbnailCache>();
        cache->setResourceLoader(loader);
        cache->cacheGif("released:", "c1", "m1", 0, makeImage(std::string(6 << 20, 'g')));
        waitUntilIdle();
        std::string url;
        const bool held = cache->getGifBase64("released:", "c1", "m1", 0, url);
        url = {};
        cache = nullptr;
        heldAtExit = allocatedBytes();
        fs::remove_all(std::getenv("XDG_CACHE_HOME"));
        std::exit(held ? 0 : 2);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// A drawing asks for its file's picture with three values, those of the report that it may answer.
// What it gives here: whether the picture was shown, and how many reports followed.
TEST_F(ThumbnailCacheTest, OnlyTheDrawingThatAnswersFromMemoryStartsNoWorkForAPicturePushedOut) {
    const auto draw = [&](const std::string& key) {
        cache->cacheThumbnail(key, "c1", "m1", 1, makeImage("abc"), false);
        waitUntilIdle();
        const auto size = std::make_shared<ThumbnailSizeImpl>();
        std::string url;
        const bool shown = cache->getThumbnailBase64(key, "c1", "m1", 1, url, size);
        return std::to_string(shown) + " " + std::to_string(reports().size());
    };
    const auto answer = [&](const std::string& key, std::uint32_t fileIndex) {
        std::string drawn;
        cache->answerFromMemory("c1", "m1", fileIndex, [&] { drawn = draw(key); });
        return drawn;
    };
    struct Drawings {
        std::string key;
        std::vector<std::string> afterEviction;  // an answer, a drawing, an answer
        std::string asAnotherFilesAnswer;
    };
    const Drawings drawings[] = {
        {"with-file", {"0 0", "0 1", "1 0"}, "0 1"},  // a drawing that is no answer loads it
        {"in:memory", {"0 0", "1 1", "1 0"}, "1 1"},  // and this one it makes
    };
    for (const auto& [key, afterEviction, asAnotherFilesAnswer] : drawings) {
        EXPECT_TRUE(make(key));
        EXPECT_EQ(draw(key), "1 0") << key;
        EXPECT_TRUE(make(key, "abc", true));
        evictEverything();
        const std::vector<std::string> drawn = {answer(key, 1), draw(key), answer(key, 1)};
        EXPECT_EQ(drawn, afterEviction) << key;
        evictEverything();
        EXPECT_EQ(answer(key, 2), asAnotherFilesAnswer) << key;
    }
    EXPECT_THAT(log.messages(VaskelLogLevel::Info),
                Contains("thumbnail left memory before it was shown, not loaded again. key:with-file"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Info),
                Contains("thumbnail not made again for a drawing that answers a report. key:in:memory"));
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

// The page loads whatever address an entry holds, so only a whole picture of its own bytes is served. A
// damaged entry is reported all the same, so that the file is drawn again, and that drawing makes it
// anew from its picture, also when it answers the report.
TEST_F(ThumbnailCacheTest, OnlyAWholePictureIsServedFromAFileAndADamagedOneIsMadeAgain) {
    struct Case {
        const char* content;
        const char* served;  // nullptr for a damaged entry
    };
    const Case cases[] = {
        {kThumbnailEntry, kThumbnailEntry},
        {"x  7\ndata:image/png;base64,YWJj", "0 7 data:image/png;base64,YWJj"},
        {"x  7\nurl rest", nullptr},
        {"", nullptr},
        {"4 3 https://tracker.example/pixel.png", nullptr},
        {"4 3 data:text/html;base64,PHNjcmlwdD4=", nullptr},
        {"4 3 data:image/svg+xml,<svg/>", nullptr},
        {"120 80 data:image/jpg;base64,anBlZzph", "120 80 data:image/jpg;base64,anBlZzph"},
        {"120 80 data:image/jpg;base64,anBlZzphY", nullptr},  // cut short
        {"120 80 data:image/jpg;base64,", nullptr},
        {"120 80 data:im", nullptr},
        {"120 80 data:image/jpg;base64,anBl Zzph", nullptr},
        {"120 80 data:image/jpg;base64,anB=Zzph", nullptr},
    };
    int number = 0;
    for (const auto& [content, served] : cases) {
        const std::string key = "k" + std::to_string(number++);
        std::ofstream(ThumbnailCache::getThumbnailCacheDir() + "/" + key) << content;
        evictEverything();
        EXPECT_TRUE(cache->hasThumbnail(key)) << content;
        EXPECT_EQ(thumbnailOf(*cache, key), "miss") << content;
        EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c2, m2, 2, false)")) << content;
        if (served) {
            EXPECT_EQ(thumbnailOf(*cache, key), served) << content;
            continue;
        }
        EXPECT_FALSE(cache->hasThumbnail(key)) << content;
        EXPECT_EQ(thumbnailOf(*cache, key), "miss") << content;
        EXPECT_THAT(reports(), IsEmpty()) << content << ": loaded again";
        cache->answerFromMemory("c2", "m2", 2, [&] {
            EXPECT_TRUE(cache->cacheThumbnail(key, "c2", "m2", 2, makeImage("abc"), false));
        });
        EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c2, m2, 2, false)")) << content;
        EXPECT_EQ(thumbnailOf(*cache, key), kThumbnailEntry) << content;
        EXPECT_EQ(files().at(key), kThumbnailEntry) << content;
    }
    EXPECT_EQ(thumbnailOf(*cache, "unknown"), "miss");
    EXPECT_THAT(reports(), IsEmpty());
}

// A damaged file stays aside only as it was found: one written since, as by another process, is read,
// also when the picture that would make it again is gone.
TEST_F(ThumbnailCacheTest, ADamagedEntryWrittenAnewIsReadAgain) {
    const std::string path = ThumbnailCache::getThumbnailCacheDir() + "/k";
    std::ofstream(path) << "4 3 https://tracker.example/pixel.png";
    EXPECT_EQ(thumbnailOf(*cache, "k"), "miss");
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c2, m2, 2, false)"));
    EXPECT_FALSE(cache->hasThumbnail("k"));
    EXPECT_EQ(thumbnailOf(*cache, "k"), "miss");
    EXPECT_THAT(reports(), IsEmpty()) << "not read again as it is";

    ASSERT_TRUE(OstrimCoreUtils::FileUtils::replaceFile(path, kThumbnailEntry));
    EXPECT_TRUE(cache->hasThumbnail("k"));
    EXPECT_EQ(thumbnailOf(*cache, "k"), "miss");
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c2, m2, 2, false)"));
    EXPECT_EQ(thumbnailOf(*cache, "k"), kThumbnailEntry);
}

// Whatever file a link in the directory names, with whatever content, it is no entry: the cache reads
// nothing outside its directory. The entry is made in the link's place, and the file is left alone.
TEST_F(ThumbnailCacheTest, ALinkInTheDirectoryIsNeverReadAndMadeAgainInItsPlace) {
    const TemporaryDirectory outside;
    const std::string target = outside.write("elsewhere", "120 80 data:image/jpg;base64,c2VjcmV0");
    const fs::path link = fs::path(ThumbnailCache::getThumbnailCacheDir()) / "k";
    fs::create_symlink(target, link);
    fs::create_symlink(target, link.string() + "_gif");
    EXPECT_FALSE(cache->hasThumbnail("k"));
    EXPECT_FALSE(cache->hasGif("k"));
    EXPECT_EQ(thumbnailOf(*cache, "k"), "miss");
    EXPECT_EQ(pictureOf(*cache, "k", true), "miss");
    EXPECT_THAT(reports(), IsEmpty());

    EXPECT_TRUE(make("k"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(files().at("k"), kThumbnailEntry);
    std::ifstream reader(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator(reader), {}), "120 80 data:image/jpg;base64,c2VjcmV0");
}

// A stranger may send a file of gigabytes under a picture's name. It is not read, and the page shows the
// file without a picture.
TEST_F(ThumbnailCacheTest, APictureFileBeyondTheBoundIsNotRead) {
    const TemporaryDirectory downloads;
    const std::string path = downloads.write("holiday.png", "");
    // Sparse, and larger than all that the process has held so far, so that reading it would raise the
    // most that it ever held.
    const auto mostHeld = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<std::uintmax_t>(usage.ru_maxrss) * 1024;
    };
    const std::uintmax_t heldBefore = mostHeld();
    fs::resize_file(path, heldBefore + (std::uintmax_t{256} << 20));
    const std::size_t before = allocatedBytes();
    cache->cacheThumbnailFile("holiday", "c1", "m1", 0, path, false);
    EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, m1, 0, false)"));
    EXPECT_LE(allocatedBytes(), before + (std::size_t{1} << 20));
    EXPECT_LE(mostHeld(), heldBefore + (std::uintmax_t{64} << 20));
    EXPECT_EQ(loader->compressCount, 0);
    EXPECT_THAT(log.messages(), testing::Not(Contains("start readLocalImage.")));
    EXPECT_THAT(log.messages(VaskelLogLevel::Warning),
                ElementsAre("picture too large to read for a thumbnail, the page goes without it. "
                            "key:holiday, bytes:" +
                            std::to_string(heldBefore + (std::uintmax_t{256} << 20))));
    EXPECT_TRUE(cache->hasThumbnail("holiday"));
    EXPECT_EQ(thumbnailOf(*cache, "holiday"), "miss");
    EXPECT_THAT(reports(), IsEmpty());
    EXPECT_EQ(files(), Files{});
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

// A duplicate costs no task, but whoever asked for it hears of the entry that the running task makes, as
// its own requester does: a file shown in two messages would otherwise go without its picture in one of
// them. When the running task makes none, the task of the one that waited runs, with its own picture,
// and the requester of the failed task hears of its entry too.
TEST_F(ThumbnailCacheTest, ARunningTaskDropsItsDuplicatesTellsTheirRequestersAndKeepsTheCacheAlive) {
    for (const bool fails : {true, false}) {
        std::latch started(1);
        std::latch mayEnd(1);
        std::atomic<bool> entered = false;
        loader->compress = [&](const auto& image, ThumbnailSize&) -> std::shared_ptr<Image> {
            if (!entered.exchange(true)) {
                started.count_down();
                mayEnd.wait();
            }
            return image->bytes == makeImage("bad")->bytes ? nullptr : image;
        };
        const std::string key = fails ? "failing" : "k";
        const std::string firstPicture = fails ? "bad" : "abc";
        auto& asked = *cache;
        asked.cacheThumbnail(key, "c1", "first", 0, makeImage(firstPicture), false);
        started.wait();
        asked.cacheThumbnail(key, "c1", "second", 0, makeImage("abc"), false);
        asked.cacheThumbnail(key, "c1", "first", 0, makeImage(firstPicture), false);  // told once
        const std::weak_ptr<ThumbnailCache> released = fails ? cache : std::exchange(cache, nullptr);
        const auto skippedBoth = Contains("skip task: cacheThumbnail, key:" + key).Times(2);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!testing::Value(log.messages(), skippedBoth) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
        }
        mayEnd.count_down();
        if (fails) {
            EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, second, 0, false)",
                                               "onThumbnailReady(c1, first, 0, false)"));
            EXPECT_EQ(thumbnailOf(*cache, key), "120 80 data:image/jpg;base64,YWJj") << "its own picture";
        } else {
            EXPECT_THAT(reports(), ElementsAre("onThumbnailReady(c1, first, 0, false)",
                                               "onThumbnailReady(c1, second, 0, false)"));
            EXPECT_TRUE(released.expired());
        }
    }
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
