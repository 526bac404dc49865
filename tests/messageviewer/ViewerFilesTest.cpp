#include <gmock/gmock.h>

#include <coreutils/ThreadUtils.h>

#include "MessageBuilder/HtmlAsBrowser.h"
#include "PageContent.h"
#include "ViewerFixture.h"
#include "messageviewer/ClientCallbacks.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

/// \file
/// Files, thumbnails and the people on the page.

namespace VaskelUnified {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

InMemory::File pictureFile(const std::string& fileId, ThumbnailState state = ThumbnailState::NotFetched) {
    return {.id = fileId,
            .name = fileId + ".png",
            .thumbnail = InMemory::Thumbnail{
                .width = 4, .height = 3, .image = InMemory::makeImage("png"), .state = state}};
}

/// Answers the report, such as "onThumbnailReady(c1, m1, 0, false)", as a client does: by drawing the
/// file that it names again.
void answerReport(MessageViewer& viewer, const std::string& report) {
    std::vector<std::string> values;
    for (std::size_t at = report.find('(') + 1; at < report.size();) {
        const std::size_t end = std::min(report.find(", ", at), report.size() - 1);
        values.push_back(report.substr(at, end - at));
        at = end + 2;
    }
    viewer.updateFile(values.at(0), values.at(1), std::stoi(values.at(2)), values.at(3) == "true");
}

class ViewerFilesTest : public testing::Test, public Testing::ViewerFixture {
protected:
    ViewerFilesTest() { viewer->setResourceLoader(loader); }

    void addFiles(const std::string& messageId, std::vector<InMemory::File> files) {
        chat->add({.id = messageId, .from = "ann@example.com", .files = std::move(files)});
    }
    /// Only the calls that redraw a file.
    std::vector<std::string> fileCalls() {
        std::vector<std::string> calls;
        for (std::string& call : pageCalls()) {
            if (call.starts_with("updateFile")) {
                calls.push_back(call.substr(0, call.find(',', call.find(',', call.find(',') + 1) + 1)) + ")");
            }
        }
        return calls;
    }

    /// Answers the reports as a client does, by drawing each file again, until no more come, and gives
    /// the scripts that the page was given meanwhile. Reports that would not end fail the test. A
    /// careless client may answer each report more than once.
    std::vector<std::string> answerReportsAndTakeScripts(int answersEach = 1) {
        std::vector<std::string> scripts;
        for (int round = 0; round < 100; ++round) {
            OstrimCoreUtils::ThreadUtils::waitUntilIdle();
            std::ranges::move(page->take(), std::back_inserter(scripts));
            const std::vector<std::string> reports = client->take();
            if (reports.empty()) {
                return scripts;
            }
            for (int i = 0; i < answersEach; ++i) {
                answer(reports);
            }
        }
        ADD_FAILURE() << "the reports do not end";
        return scripts;
    }

    void answer(const std::vector<std::string>& reports) {
        for (const std::string& report : reports) {
            answerReport(*viewer, report);
        }
    }

    /// What a viewer made now shows of the conversation, the truth that a kept page is compared with.
    Testing::PageContent loadAfresh(const std::string& conversationId) const {
        const auto freshPage = std::make_shared<Testing::RecordingBrowser>();
        const auto fresh = HalvaneFactory::getInstance()->createMessageViewer();
        fresh->setBrowserAdapter(freshPage);
        fresh->setResourceLoader(loader);
        fresh->initialize();
        fresh->loadConversation(conversationId);
        Testing::PageContent loaded;
        loaded.apply(freshPage->take());
        return loaded;
    }

    std::shared_ptr<Testing::FakeResourceLoader> loader = std::make_shared<Testing::FakeResourceLoader>();
};

TEST_F(ViewerFilesTest, MissingThumbnailsAreFetchedOncePerMessageInIdOrder) {
    addFiles("m2", {pictureFile("a"), pictureFile("b"), pictureFile("c")});
    addFiles("m10", {pictureFile("d")});
    viewer->loadConversation("c1");
    chat->requests.thumbnails.clear();
    request("triggerThumbnails", R"({"conversationId":"c1","thumbnails":[)"
                                 R"({"fileid":"a","messageid":"m2","fileidx":"0"},)"
                                 R"({"fileid":"b","messageid":"m2","fileidx":" 1abc"},)"
                                 R"({"fileid":"c","messageid":"m2","fileidx":"2"},)"
                                 R"({"fileid":"d","messageid":"m10","fileidx":"0"}]})");
    EXPECT_THAT(chat->requests.thumbnails, ElementsAre("m10", "m2"));
}

TEST_F(ViewerFilesTest, AnEntryWithoutAFileIndexOfItsMessageIsSkippedAndTheOthersAreServed) {
    addFiles("m1", {pictureFile("a")});
    addFiles("m2", {pictureFile("b")});
    addFiles("m3", {pictureFile("served")});
    viewer->loadConversation("c1");
    pageCalls();
    chat->requests.thumbnails.clear();
    for (const char* index : {R"()", R"(,"fileidx":"x")", R"(,"fileidx":"-1")", R"(,"fileidx":"1")",
                              R"(,"fileidx":"99999999999")", R"(,"fileidx":7)"}) {
        request("triggerThumbnails", std::string(R"({"conversationId":"c1","thumbnails":[)") +
                                         R"({"fileid":"b","messageid":"m2"},)" +
                                         R"({"fileid":"a","messageid":"m1")" + index + "}," +
                                         R"({"fileid":"served","messageid":"m3","fileidx":"0"}]})");
        EXPECT_THAT(chat->requests.thumbnails, ElementsAre("m3")) << index;
        chat->requests.thumbnails.clear();
    }
    EXPECT_THAT(pageCalls(), IsEmpty());
}

TEST_F(ViewerFilesTest, ACachedThumbnailRedrawsItsShownFileAtOnce) {
    addFiles("m1", {pictureFile("a"), pictureFile("b", ThumbnailState::Fetched)});
    viewer->loadConversation("c1");
    viewer->refreshEcmFileFinished("c1", "m1", "b");
    EXPECT_THAT(client->waitFor(1), ElementsAre("onThumbnailReady(c1, m1, 1, false)"));
    pageCalls();
    chat->requests.thumbnails.clear();
    request("triggerThumbnails", R"({"conversationId":"c1","thumbnails":[)"
                                 R"({"fileid":"b","messageid":"m1","fileidx":"1"},)"
                                 R"({"fileid":"b","messageid":"elsewhere","fileidx":"1"}]})");
    EXPECT_THAT(fileCalls(), ElementsAre("updateFile(c1, m1, 1)"));
    EXPECT_THAT(chat->requests.thumbnails, IsEmpty());
}

TEST_F(ViewerFilesTest, AnimatedPicturesPlayOnlyWhenShownAndAreFetchedWhenMissing) {
    // The process keeps the pictures of every viewer, so a repeated run needs a file of its own.
    static int run = 0;
    const std::string id = "g" + std::to_string(run++);
    addFiles("m1", {{.id = id, .name = "g.gif", .preview = InMemory::makeImage("gif")}});
    const std::string play =
        R"({"fileId":")" + id + R"(","messageId":"m1","conversationId":"c1","fileIndex":)";
    request("autoPlayGifFile", play + "0}");
    EXPECT_THAT(chat->requests.previews, IsEmpty());

    viewer->loadConversation("c1");
    pageCalls();
    request("autoPlayGifFile", play + "0}");
    EXPECT_THAT(chat->requests.previews, ElementsAre(id));
    chat->deliverPreviews();
    EXPECT_THAT(client->waitFor(1), ElementsAre("onThumbnailReady(c1, m1, 0, true)"));

    request("autoPlayGifFile", play + "4294967296}");
    EXPECT_THAT(pageCalls(),
                ElementsAre(testing::StartsWith("updateFile(c1, m1, 0, "), "gifPlay(" + id + ")"));
}

/// The indexes of the files whose animated picture the page calls show, each checked to be that of the
/// file, whose picture begins with its id, a prefix followed by the index, and a dot.
std::set<std::string> filesShownWithTheirGif(const std::vector<std::string>& scripts,
                                             const std::string& prefix) {
    constexpr std::string_view kGif = "data:image/gif;base64,";
    std::set<std::string> shown;
    for (const std::string& script : scripts) {
        const Testing::PageCall call = Testing::parsePageCall(script);
        const std::string html =
            call.function == "updateFile" ? Testing::decodeBase64(call.arguments.at(3)) : "";
        if (const std::size_t at = html.find(kGif); at != std::string::npos) {
            const std::string picture = Testing::decodeBase64(html.substr(at + kGif.size(), 64));
            EXPECT_EQ(picture.substr(0, picture.find('.')), prefix + call.arguments.at(2));
            shown.insert(call.arguments.at(2));
        }
    }
    return shown;
}

// A client draws each file again when it hears that its picture is ready. A page that shows more than
// memory holds, in entries or in bytes, has some pictures pushed out before they are drawn; the page
// must then go without them rather than hear of them again and again.
TEST_F(ViewerFilesTest, RedrawingEachReportedFileComesToRestWhenThePageOutgrowsMemory) {
    struct Crowd {
        std::string conversationId;
        std::string idPrefix;  // with a ':' the pictures live in memory only
        int files;
        std::size_t gifBytes;
        std::size_t leastShown;
    };
    // The process keeps the pictures of every viewer, so a repeated run needs files of its own. Each
    // crowd has a page of its own, which shows its files only.
    static int run = 0;
    const std::string runId = std::to_string(run++);
    const Crowd crowds[] = {{"c-many" + runId, "many" + runId + "-", 40, 100, 12},
                            {"c-large" + runId, "large" + runId + ":", 8, std::size_t{6} << 20, 5}};
    loader->compress = [](const auto&, ThumbnailSize& size) {
        size.setWidth(4);
        size.setHeight(3);
        return InMemory::makeImage("jpeg");
    };
    const Testing::TemporaryDirectory downloads;
    for (const Crowd& crowd : crowds) {
        const std::string messageId = "m-" + crowd.idPrefix;
        std::vector<InMemory::File> files;
        for (int i = 0; i < crowd.files; ++i) {
            const std::string id = crowd.idPrefix + std::to_string(i);
            std::string content = id + ".";
            content.resize(crowd.gifBytes, '.');
            files.push_back({.id = id,
                             .name = std::to_string(i) + ".gif",
                             .localPath = downloads.write(std::to_string(i) + ".gif", content),
                             .state = FileTransferState::DownloadCompleted});
        }
        services.conversations->create({.id = crowd.conversationId})
            ->add({.id = messageId, .from = "ann@example.com", .files = std::move(files)});
        viewer->loadConversation(crowd.conversationId);
        page->take();
        std::set<std::string> shown;
        // One report at a time, each after the pool has finished what the drawing before started, so
        // that the reports that wait meanwhile may find their pictures pushed out. What the last answer
        // brings is heard too.
        std::deque<std::string> waiting;
        for (int answered = 0;; ++answered) {
            OstrimCoreUtils::ThreadUtils::waitUntilIdle();
            std::ranges::move(client->take(), std::back_inserter(waiting));
            shown.merge(filesShownWithTheirGif(page->take(), crowd.idPrefix));
            if (waiting.empty() || answered == 10 * crowd.files) {
                break;
            }
            answerReport(*viewer, waiting.front());
            waiting.pop_front();
        }
        EXPECT_THAT(waiting, IsEmpty()) << crowd.idPrefix;
        EXPECT_GE(shown.size(), crowd.leastShown) << crowd.idPrefix;
    }
}

/// The contents of the thumbnails in the HTML, each without the prefix that the fake loader's
/// compression puts before it.
std::set<std::string> thumbnailsInHtml(const std::string& html) {
    constexpr std::string_view kThumbnail = "data:image/jpg;base64,";
    std::set<std::string> thumbnails;
    for (std::size_t at = html.find(kThumbnail); at != std::string::npos; at = html.find(kThumbnail, at)) {
        at += kThumbnail.size();
        const std::string picture = Testing::decodeBase64(html.substr(at, html.find('"', at) - at));
        thumbnails.insert(picture.substr(picture.find(':') + 1));
    }
    return thumbnails;
}

/// The same of what the scripts give the page.
std::set<std::string> thumbnailsIn(const std::vector<std::string>& scripts) {
    std::set<std::string> thumbnails;
    for (const std::string& script : scripts) {
        for (const std::string& argument : Testing::parsePageCall(script).arguments) {
            thumbnails.merge(thumbnailsInHtml(Testing::decodeBase64(argument)));
        }
    }
    return thumbnails;
}

/// Pictures of files that twenty messages of "c1" and one of "c2" hold, more than memory holds, and one
/// more file, with a picture of its own, in the newest message of "c1", twenty messages later.
class ViewerCrowdedFilesTest : public ViewerFilesTest {
protected:
    ViewerCrowdedFilesTest() {
        for (int i = 1; i <= 20; ++i) {
            chat->add({.id = id(i), .from = "ann@example.com", .files = crowd(4)});
        }
        addRoots(19, 21);
        addShown();
        services.conversations->create({.id = "c2"})
            ->add({.id = "m1", .from = "ann@example.com", .files = crowd(70)});
        loader->compress = [gate = gate, picture = picture](const auto& image, ThumbnailSize&) {
            const std::string bytes(image->bytes.begin(), image->bytes.end());
            if (bytes == picture) {
                std::unique_lock lock(gate->mutex);
                gate->opened.wait(lock, [&] { return !gate->held; });
            }
            return InMemory::makeImage("jpeg:" + bytes);
        };
    }

    void addShown() {
        addFiles(kShown, {{.id = prefix + "shown",
                           .name = "shown.png",
                           .localPath = shownPath,
                           .state = FileTransferState::DownloadCompleted}});
    }

    /// As many files, each with a picture of its own.
    std::vector<InMemory::File> crowd(int count) {
        std::vector<InMemory::File> files;
        for (int i = 0; i < count; ++i) {
            files.push_back({.id = prefix + "crowd" + std::to_string(crowded++),
                             .name = "crowd.png",
                             .localPath = crowdPath,
                             .state = FileTransferState::DownloadCompleted});
        }
        return files;
    }

    /// Holds the shown file's picture up while it is made, until `release`.
    void hold() { setHeld(true); }
    void release() { setHeld(false); }

    /// The thumbnails that the page was given while `answerReportsAndTakeScripts` answered.
    std::set<std::string> answerReports(int answersEach = 1) {
        return thumbnailsIn(answerReportsAndTakeScripts(answersEach));
    }

    static constexpr const char* kShown = "m40";
    static constexpr const char* kShownReport = "onThumbnailReady(c1, m40, 0, false)";
    // The process keeps the pictures of every viewer, so each test needs files of its own.
    inline static int run = 0;
    const std::string prefix = "crowded" + std::to_string(run++) + "-";
    const std::string picture = prefix + "picture";
    int crowded = 0;
    const Testing::TemporaryDirectory downloads;
    const std::string crowdPath = downloads.write("crowd.png", "crowd");
    const std::string shownPath = downloads.write("shown.png", picture);

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool held = false;
    };

    void setHeld(bool held) {
        const std::lock_guard lock(gate->mutex);
        gate->held = held;
        gate->opened.notify_all();
    }

    const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

// A client draws each file again when it hears that its picture is ready, and the viewer lets that
// drawing start no work, so that a page with more pictures than memory holds comes to rest. But when
// the report comes while the page shows another conversation, other messages, or the file without its
// picture, that drawing is not made, or does not ask for the picture; nor is it when the client never
// answers. The picture, pushed out of memory meanwhile, must come back when the file is drawn again,
// and no report may stay open, for a later drawing to be taken for its answer.
TEST_F(ViewerCrowdedFilesTest, APictureComesBackWhenItsFileIsDrawnAgainAfterItsReportWasDropped) {
    struct Road {
        const char* name;
        std::function<void()> leave;
        bool answered;
        std::function<void()> comeBack;
    };
    const auto switchAway = [&] { viewer->loadConversation("c2"); };
    const auto switchBack = [&] { viewer->loadConversation("c1"); };
    const auto scrollAway = [&] {
        request("scrollToMessage", R"({"conversationId":"c1","messageId":"m01","offset":0})");
    };
    const auto scrollBack = [&] { request("scrollToBottom", R"({"conversationId":"c1"})"); };
    const auto remove = [&] { chat->remove(kShown); };
    const auto setPath = [&](const std::string& path) {
        return
            [&, path] { chat->changeFile(kShown, 0, [&](InMemory::File& file) { file.localPath = path; }); };
    };
    const Road roads[] = {
        {"switched", switchAway, true, switchBack},
        {"scrolled", scrollAway, true, scrollBack},
        {"switched, never answered", switchAway, false, switchBack},
        {"scrolled, never answered", scrollAway, false, scrollBack},
        {"removed and added again", remove, true, [&] { addShown(); }},
        {"without its picture for a while", setPath(""), true, setPath(shownPath)},
    };
    for (const Road& road : roads) {
        // The other conversation pushes the picture out of memory, if an earlier road left it there.
        switchAway();
        answerReports();
        hold();
        viewer->loadConversation("c1");
        road.leave();
        release();
        OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        std::vector<std::string> reports = client->take();
        ASSERT_THAT(reports, Contains(kShownReport)) << road.name;
        if (!road.answered) {
            std::erase(reports, kShownReport);
        }
        answer(reports);
        answerReports();
        road.comeBack();
        EXPECT_THAT(answerReports(), Contains(picture)) << road.name;

        // Other pictures push it out again, and the client draws the file again of its own accord.
        const std::string more = "more" + std::to_string(crowded);
        chat->add({.id = more, .from = "ann@example.com", .files = crowd(70)});
        answerReports();
        viewer->updateFile("c1", kShown, 0, false);
        EXPECT_THAT(answerReports(), Contains(picture)) << road.name;
        chat->remove(more);
    }
}

// The drawing that answers a report is the one that a client makes when it hears of it.
TEST_F(ViewerCrowdedFilesTest, AReportThatReachesNoClientLeavesNoDrawingWithoutItsPicture) {
    viewer->removeMessageViewerCallback(client);
    viewer->loadConversation("c1");
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
    viewer->addMessageViewerCallback(client);
    chat->add({.id = "more", .from = "ann@example.com", .files = crowd(70)});
    answerReports();
    viewer->updateFile("c1", kShown, 0, false);
    EXPECT_THAT(answerReports(), Contains(picture));
}

// However often a client hears of a file's pictures, it leaves at most one report open for each, and
// none for a message that has left the page. Each line: which reports are open after the steps before.
TEST(ClientCallbacksTest, AFileHasOneOpenReportOfEachPictureUntilItsMessageLeaves) {
    ClientCallbacks callbacks;
    const auto client = std::make_shared<Testing::RecordingCallback>();
    callbacks.addCallback(client);
    for (int i = 0; i < 3; ++i) {
        callbacks.onThumbnailReady("c1", "m1", 0, false);
        callbacks.onThumbnailReady("c1", "m1", 0, true);
        callbacks.onThumbnailReady("c1", "m1", 1, false);
        callbacks.onThumbnailReady("c1", "m2", 0, false);
        callbacks.onThumbnailReady("c2", "m1", 0, false);
    }
    EXPECT_TRUE(callbacks.closeReport("c1", "m1", 0, false));   // the thumbnail's
    EXPECT_TRUE(callbacks.closeReport("c1", "m1", 0, false));   // the gif's, drawn without it
    EXPECT_FALSE(callbacks.closeReport("c1", "m1", 0, false));  // no more
    callbacks.closeReportsOfMessage("c1", "m1");
    EXPECT_FALSE(callbacks.closeReport("c1", "m1", 1, false));
    EXPECT_TRUE(callbacks.closeReport("c1", "m2", 0, true));
    EXPECT_TRUE(callbacks.closeReport("c2", "m1", 0, false));
    EXPECT_FALSE(callbacks.closeReport("c2", "m1", 0, false));
}

// A client need not answer each report of a file, if it draws the file once after them all. The file
// is then reported no more, and a later drawing of the file is no answer: it makes the picture again.
TEST_F(ViewerCrowdedFilesTest, AFileReportedTwiceAndAnsweredOnceIsDrawnAgainWithItsPicture) {
    hold();
    viewer->loadConversation("c1");
    release();
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
    std::vector<std::string> reports = client->take();
    ASSERT_THAT(reports, Contains(kShownReport));
    std::erase(reports, kShownReport);
    answer(reports);
    answerReports();
    chat->add({.id = "more1", .from = "ann@example.com", .files = crowd(70)});
    answerReports();
    // The page asks for the picture, which is on disk, so it is loaded and reported again.
    request("triggerThumbnails", R"({"conversationId":"c1","thumbnails":[{"fileid":")" + prefix +
                                     R"(shown","messageid":"m40","fileidx":"0"}]})");
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
    reports = client->take();
    ASSERT_THAT(reports, ElementsAre(kShownReport));
    answer(reports);
    EXPECT_THAT(answerReports(), Contains(picture));

    chat->add({.id = "more2", .from = "ann@example.com", .files = crowd(70)});
    answerReports();
    viewer->updateFile("c1", kShown, 0, false);
    EXPECT_THAT(answerReports(), Contains(picture));
}

// A report about a file that leaves the page is closed with it, though nobody answered it: a message
// that comes back with the same id, shown with its picture, is drawn again as any other.
TEST_F(ViewerCrowdedFilesTest, AReportIsClosedWhenItsMessageLeavesThePage) {
    const std::pair<const char*, std::function<void()>> departures[] = {
        {"removed", [&] { chat->remove(kShown); }},
    };
    for (const auto& [name, depart] : departures) {
        hold();
        viewer->loadConversation("c1");
        depart();
        release();
        OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        std::vector<std::string> reports = client->take();
        ASSERT_THAT(reports, Contains(kShownReport)) << name;
        std::erase(reports, kShownReport);
        answer(reports);
        answerReports();
        // Back with its old id, its picture still in memory, which a drawing shows without a report.
        addShown();
        OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        EXPECT_THAT(client->take(), IsEmpty()) << name;

        const std::string more = "more-" + std::string(name);
        chat->add({.id = more, .from = "ann@example.com", .files = crowd(70)});
        answerReports();
        viewer->updateFile("c1", kShown, 0, false);
        EXPECT_THAT(answerReports(), Contains(picture)) << name;
        chat->remove(more);
        // The other conversation pushes the picture out before the next departure.
        viewer->loadConversation("c2");
        answerReports();
    }
}

// A client that answers each report twice would start work with each second answer, and bring another
// report, for ever on a page that shows more pictures than memory holds. It comes to rest, and a
// picture pushed out still comes back when the page asks for it.
TEST_F(ViewerCrowdedFilesTest, AClientThatAnswersEachReportTwiceComesToRest) {
    viewer->loadConversation("c1");
    EXPECT_THAT(answerReports(2), Contains(picture));
    chat->add({.id = "more", .from = "ann@example.com", .files = crowd(70)});
    answerReports(2);
    request("triggerThumbnails", R"({"conversationId":"c1","thumbnails":[{"fileid":")" + prefix +
                                     R"(shown","messageid":"m40","fileidx":"0"}]})");
    EXPECT_THAT(answerReports(2), Contains(picture));
}

TEST(ClientCallbacksTest, ALoadARemovalAndARenamingCloseOrMoveTheReportsOfTheirMessages) {
    struct Road {
        const char* name;
        std::function<void(ClientCallbacks&)> event;
        std::vector<std::string> openAfter;  // the reports "c1 m1 0", "c1 m2 0" and "c2 m1 0"
    };
    const Road roads[] = {
        {"a load", [](ClientCallbacks& callbacks) { callbacks.closeReports(); }, {}},
        {"a removal",
         [](ClientCallbacks& callbacks) { callbacks.closeReportsOfMessage("c1", "m1"); },
         {"c1 m2", "c2 m1"}},
        {"a renaming",
         [](ClientCallbacks& callbacks) { callbacks.renameMessage("c1", "m1", "s1"); },
         {"c1 s1", "c1 m2", "c2 m1"}},
        {"a renaming onto a shown id",
         [](ClientCallbacks& callbacks) { callbacks.renameMessage("c1", "m1", "m2"); },
         {"c1 m2", "c2 m1"}},
    };
    for (const Road& road : roads) {
        ClientCallbacks callbacks;
        const auto client = std::make_shared<Testing::RecordingCallback>();
        callbacks.addCallback(client);
        callbacks.onThumbnailReady("c1", "m1", 0, false);
        callbacks.onThumbnailReady("c1", "m2", 0, false);
        callbacks.onThumbnailReady("c2", "m1", 0, false);
        road.event(callbacks);
        std::vector<std::string> open;
        for (const auto& [conversationId, messageId] : std::vector<std::pair<std::string, std::string>>{
                 {"c1", "m1"}, {"c1", "s1"}, {"c1", "m2"}, {"c2", "m1"}}) {
            if (callbacks.closeReport(conversationId, messageId, 0, false)) {
                open.push_back(conversationId + " " + messageId);
            }
        }
        EXPECT_EQ(open, road.openAfter) << road.name;
    }
}

// After an answer, the client's first drawing of its own accord is as any other, and starts what the
// file needs; a later one counts as an answer, until the file is drawn anew.
TEST(ClientCallbacksTest, AfterAnAnswerOnlyTheFirstDrawingOfTheClientsOwnIsNoAnswer) {
    ClientCallbacks callbacks;
    const auto client = std::make_shared<Testing::RecordingCallback>();
    callbacks.addCallback(client);
    EXPECT_FALSE(callbacks.takeAnswer("c1", "m1", 0, false)) << "never reported";
    callbacks.onThumbnailReady("c1", "m1", 0, false);
    EXPECT_TRUE(callbacks.takeAnswer("c1", "m1", 0, false));
    EXPECT_FALSE(callbacks.takeAnswer("c1", "m1", 0, false));
    EXPECT_TRUE(callbacks.takeAnswer("c1", "m1", 0, false));
    EXPECT_FALSE(callbacks.takeAnswer("c1", "m1", 1, false)) << "another file";
    callbacks.onThumbnailReady("c1", "m1", 0, true);
    EXPECT_TRUE(callbacks.takeAnswer("c1", "m1", 0, true));
    EXPECT_TRUE(callbacks.takeAnswer("c1", "m1", 0, false));
    callbacks.closeReportsOfMessage("c1", "m1");
    EXPECT_FALSE(callbacks.takeAnswer("c1", "m1", 0, false)) << "drawn anew";
    callbacks.onThumbnailReady("c1", "m1", 0, false);
    EXPECT_TRUE(callbacks.takeAnswer("c1", "m1", 0, false));
    callbacks.closeReports();
    EXPECT_FALSE(callbacks.takeAnswer("c1", "m1", 0, false)) << "a load";
}

/// The file's HTML as the page was last given it for the message, or as a load gave it in the message.
std::string lastDrawingOfFile(const std::vector<std::string>& scripts, const std::string& messageId) {
    std::string html;
    for (const std::string& script : scripts) {
        const Testing::PageCall call = Testing::parsePageCall(script);
        if (call.function == "updateFile" && call.arguments.at(1) == messageId &&
            call.arguments.at(2) == "0") {
            html = Testing::decodeBase64(call.arguments.at(3));
        }
    }
    return html;
}

// A file message renamed while its picture is made, as one that the user sends, is reported under the
// id that the page knows it by, and so is drawn with its picture, as a fresh load draws it. So is the
// answer to a report told before the renaming, which names the old id.
TEST_F(ViewerFilesTest, AFileMessageRenamedWhileItsPictureIsMadeGetsItsPicture) {
    struct Road {
        const char* name;
        bool answeredAfter;  // the report is told before the renaming, and answered after it
        std::vector<std::string> newIds;
    };
    const Road roads[] = {
        {"renamed in its place", false, {"s1"}},
        {"renamed twice", false, {"s1", "t1"}},
        {"answered after the renaming", true, {"s1"}},
    };
    static int run = 0;
    for (const Road& road : roads) {
        struct Gate {
            std::mutex mutex;
            std::condition_variable opened;
            bool held = true;
        };
        const auto gate = std::make_shared<Gate>();
        loader->compress = [gate](const auto& image, ThumbnailSize&) {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [&] { return !gate->held; });
            return InMemory::makeImage("jpeg:" + std::string(image->bytes.begin(), image->bytes.end()));
        };
        const auto release = [&] {
            const std::lock_guard lock(gate->mutex);
            gate->held = false;
            gate->opened.notify_all();
        };
        const std::string conversationId = "renamed" + std::to_string(run++);
        const std::string picture = conversationId + "-picture";
        const Testing::TemporaryDirectory downloads;
        const auto conversation = services.conversations->create({.id = conversationId});
        conversation->addAll({{.id = "m0", .from = "ann@example.com", .text = "before"},
                              {.id = "m1",
                               .from = "ann@example.com",
                               .files = {{.id = conversationId + "-file",
                                          .name = "sent.png",
                                          .localPath = downloads.write("sent.png", picture),
                                          .state = FileTransferState::DownloadCompleted}}}});
        viewer->loadConversation(conversationId);
        // The drawing asked for the picture under the old id, whenever the work runs.
        if (road.answeredAfter) {
            release();
            OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        }
        std::vector<std::string> reports = client->take();
        std::string oldId = "m1";
        for (const std::string& newId : road.newIds) {
            ASSERT_TRUE(conversation->changeId(oldId, newId)) << road.name;
            oldId = newId;
        }
        release();
        OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        std::ranges::move(client->take(), std::back_inserter(reports));
        EXPECT_THAT(reports, testing::SizeIs(1)) << road.name;
        for (const std::string& report : reports) {
            answerReport(*viewer, report);
        }
        OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        EXPECT_THAT(client->take(), IsEmpty()) << road.name;
        const std::string kept = lastDrawingOfFile(page->take(), oldId);
        EXPECT_THAT(thumbnailsInHtml(kept), ElementsAre(picture)) << road.name;

        const Testing::PageContent loaded = loadAfresh(conversationId);
        const Testing::PageMessage* const message = loaded.find(oldId);
        ASSERT_NE(message, nullptr) << road.name;
        EXPECT_THAT(message->html, testing::HasSubstr(kept)) << road.name;
    }
}

// One file in two messages, each with its own copy. When the first copy makes no picture while the
// second drawing waits for it, the second copy makes it, and both messages show it, as a fresh load does.
TEST_F(ViewerFilesTest, AFileInTwoMessagesGetsItsPictureInBothWhenTheFirstCopyFails) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool held = true;
    };
    const auto gate = std::make_shared<Gate>();
    loader->compress = [gate](const auto& image, ThumbnailSize&) -> std::shared_ptr<Image> {
        const std::string bytes(image->bytes.begin(), image->bytes.end());
        if (bytes == "broken") {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [&] { return !gate->held; });
            return nullptr;
        }
        return InMemory::makeImage("jpeg:" + bytes);
    };
    // The process keeps the pictures of every viewer, so each run needs a file of its own.
    static int run = 0;
    const std::string fileId = "shared-file" + std::to_string(run++);
    const Testing::TemporaryDirectory downloads;
    const auto conversation = services.conversations->create({.id = "shared"});
    const auto copy = [&](const std::string& name, const std::string& content) {
        return InMemory::File{.id = fileId,
                              .name = name,
                              .localPath = downloads.write(name, content),
                              .state = FileTransferState::DownloadCompleted};
    };
    conversation->addAll({{.id = "m1", .from = "ann@example.com", .files = {copy("first.png", "broken")}},
                          {.id = "m2", .from = "bob@example.com", .files = {copy("second.png", "whole")}}});
    viewer->loadConversation("shared");
    {
        const std::lock_guard lock(gate->mutex);
        gate->held = false;
        gate->opened.notify_all();
    }
    const std::vector<std::string> scripts = answerReportsAndTakeScripts();

    const Testing::PageContent loaded = loadAfresh("shared");
    for (const char* messageId : {"m1", "m2"}) {
        const std::string kept = lastDrawingOfFile(scripts, messageId);
        const Testing::PageMessage* const truth = loaded.find(messageId);
        ASSERT_NE(truth, nullptr) << messageId;
        EXPECT_THAT(thumbnailsInHtml(kept), ElementsAre("whole")) << messageId;
        EXPECT_THAT(truth->html, testing::HasSubstr(kept)) << messageId;
    }
}

TEST_F(ViewerFilesTest, ARefreshedCloudFileIsCachedAgainUnderItsOwnIndex) {
    addFiles("m1", {pictureFile("a", ThumbnailState::Fetched), pictureFile("b", ThumbnailState::Fetched),
                    pictureFile("c", ThumbnailState::Fetched)});
    viewer->loadConversation("c1");
    pageCalls();

    viewer->refreshEcmFileFinished("c1", "m1", "c");
    EXPECT_THAT(pageCalls(), ElementsAre("fileRefreshed(c, copyOrRefresh)"));
    EXPECT_THAT(client->waitFor(1), ElementsAre("onThumbnailReady(c1, m1, 2, false)"));

    viewer->refreshEcmFileFinished("c1", "m1", "nope");
    EXPECT_THAT(pageCalls(), ElementsAre("fileRefreshed(nope, copyOrRefresh)"));
}

TEST_F(ViewerFilesTest, TheClientMayReleaseTheViewerWhileAThumbnailIsMade) {
    // Not shown, so that only the refresh makes a thumbnail.
    addFiles("m1", {pictureFile("released", ThumbnailState::Fetched)});
    struct Gate {
        std::atomic<bool> first = true;
        std::latch started{1};
        std::latch mayEnd{1};
    };
    const auto gate = std::make_shared<Gate>();
    loader->compress = [gate](const auto& image, ThumbnailSize&) {
        if (gate->first.exchange(false)) {
            gate->started.count_down();
            gate->mayEnd.wait();
        }
        return image;
    };
    const Testing::LogCapture log;
    viewer->refreshEcmFileFinished("c1", "m1", "released");
    gate->started.wait();
    const std::weak_ptr<MessageViewer> released = std::exchange(viewer, nullptr);
    EXPECT_TRUE(released.expired());

    gate->mayEnd.count_down();
    const auto ended = Contains("end cache thumbnail by buffer, key:released");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!testing::Value(log.messages(), ended) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    EXPECT_THAT(log.messages(), ended);
    EXPECT_THAT(client->take(), IsEmpty());
}

TEST_F(ViewerFilesTest, FileChangesReachOnlyTheShownActiveConversation) {
    addFiles("m1", {pictureFile("a")});
    viewer->loadConversation("c1");
    pageCalls();

    chat->reportProgress("m1", 0, 40, 1000);
    EXPECT_THAT(pageCalls(), ElementsAre("updateFileProgress(c1, m1, 0, 40)"));
    chat->changeFile("m1", 0, [](InMemory::File& file) { file.progress = 50; });
    EXPECT_THAT(fileCalls(), ElementsAre("updateFile(c1, m1, 0)"));
    viewer->updateFile("c1", "m1", 0, false);
    EXPECT_THAT(fileCalls(), ElementsAre("updateFile(c1, m1, 0)"));

    const Testing::LogCapture log;
    viewer->updateFile("c2", "m1", 0, false);
    viewer->updateFile("c1", "m1", -1, false);
    EXPECT_THAT(pageCalls(), IsEmpty());
    EXPECT_THAT(log.messages(VaskelLogLevel::Info),
                ElementsAre("conversation has changed during update file thumbnail."));
}

TEST_F(ViewerFilesTest, ASignInToTheFileStorageReloadsTheActiveConversation) {
    services.fileStorage->loggedIn.set(true);
    EXPECT_THAT(pageCalls(), IsEmpty());
    addFiles("m1", {pictureFile("a")});
    viewer->loadConversation("c1");
    pageCalls();
    services.fileStorage->loggedIn.set(false);
    EXPECT_THAT(messageCalls(), ElementsAre("loadConversation(c1, true, [m1], , 0, , , false)"));
}

TEST_F(ViewerFilesTest, PeopleChangeOnThePageWithoutARebuild) {
    request("subscribeVisibleContacts", R"({"contactUris":["bob@example.com"]})");
    allPageCalls();
    const auto bob = services.contacts->contact("bob@example.com", "Bob");
    bob->name.set("Robert");
    bob->externalDomain.set("example.org");
    const auto calls = allPageCalls();
    EXPECT_THAT(calls, Contains("updateDisplayName(bob@example.com, Robert)"));
    EXPECT_THAT(calls, Contains("updateExternalDomain(bob@example.com, example.org)"));
    EXPECT_THAT(calls, Contains(testing::MatchesRegex(
                           R"(updateInitialAvatar\(bob@example.com, R, #[0-9A-F]{6}, #[0-9A-F]{6}\))")));
}

// A name may come XML-escaped; the page and the transcript read its references once, whichever way
// the name reaches them.
TEST_F(ViewerFilesTest, ANameReadsTheSameOnEveryRoad) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"R&amp;D team", "R&D team"},
        {"a &lt;b&gt; &#x43;", "a <b> C"},
        {"Tom &amp;amp; Jerry", "Tom &amp; Jerry"},
        {"Ann & Bob", "Ann & Bob"},
    };
    const auto bob = chat->participant("bob@example.com", "bob@example.com")->contact;
    bob->name.set("Bob");
    chat->add({.id = "m1", .from = "bob@example.com", .text = "hello"});
    viewer->loadConversation("c1");
    request("subscribeVisibleContacts", R"({"contactUris":["bob@example.com"]})");
    allPageCalls();
    // The text that the one call of `function` among `scripts` carries as its argument `index`.
    const auto argumentOf = [](const std::vector<std::string>& scripts, std::string_view function,
                               std::size_t index) {
        std::vector<std::string> found;
        for (const std::string& script : scripts) {
            if (const auto call = Testing::parsePageCall(script); call.function == function) {
                found.push_back(Testing::decodeBase64(call.arguments.at(index)));
            }
        }
        EXPECT_EQ(found.size(), 1U) << function;
        return found.empty() ? std::string() : found.front();
    };
    for (const auto& [name, shown] : cases) {
        bob->name.set(name);
        EXPECT_THAT(allPageCalls(), Contains("updateDisplayName(bob@example.com, " + shown + ")")) << name;

        viewer->loadConversation("c1");
        EXPECT_THAT(Testing::textsOfClass(argumentOf(page->take(), "loadConversation", 2), "actor"),
                    ElementsAre(shown))
            << name;

        chat->startTyping("bob@example.com");
        EXPECT_THAT(pageCalls(), ElementsAre("updateXMPPTypingName(" + shown + ")")) << name;
        chat->stopTyping();
        pageCalls();

        EXPECT_THAT(Testing::textsOfClass(viewer->getAutoSaveHtml("c1"), "buddyName"), ElementsAre(shown))
            << name;

        // Readers show in the cloud only, the first eight by their avatars and the others by name.
        services.system->cloudMode = true;
        chat->setReaders({"bob@example.com"});
        EXPECT_THAT(Testing::attributesOfClass(argumentOf(page->take(), "updateReaderReceipts", 0), "reader",
                                               "tooltip"),
                    ElementsAre(shown))
            << name;
        chat->setReaders({"r1@example.com", "r2@example.com", "r3@example.com", "r4@example.com",
                          "r5@example.com", "r6@example.com", "r7@example.com", "r8@example.com",
                          "bob@example.com"});
        const auto scripts = page->take();
        EXPECT_THAT(Testing::attributesOfClass(argumentOf(scripts, "updateReaderReceipts", 0),
                                               "extraReadersContainer", "tooltip"),
                    ElementsAre(shown + "<br>"))
            << name;
        EXPECT_EQ(Testing::textOf(argumentOf(scripts, "updateExtraReaders", 0)), shown) << name;
        chat->setReaders({});
        page->take();
        services.system->cloudMode = false;
    }
}

TEST_F(ViewerFilesTest, ColoursAndPresenceReachThePageAsItsWords) {
    services.contacts->avatarColor = 0x00FF00;
    request("subscribeVisibleContacts", R"({"contactUris":["bob@example.com"]})");
    allPageCalls();
    const auto bob = services.contacts->contact("bob@example.com", "Bob");
    bob->name.set("Robert");
    EXPECT_THAT(allPageCalls(), Contains("updateInitialAvatar(bob@example.com, R, #00FF00, #E8EAED)"));
    bob->presence->state.set(PresenceState::Away);
    EXPECT_THAT(allPageCalls(), ElementsAre("updatePresence(bob@example.com, pill_away)"));
}

TEST_F(ViewerFilesTest, TypingTheRoleAndTheReadersFollowTheConversation) {
    addRoots(1);
    chat->participant("bob@example.com", "bob@example.com")->contact->name.set("Bob");
    viewer->loadConversation("c1");
    pageCalls();

    chat->startTyping("bob@example.com");
    EXPECT_THAT(pageCalls(), ElementsAre("updateXMPPTypingName(Bob)"));
    chat->stopTyping();
    EXPECT_THAT(pageCalls(), ElementsAre("updateXMPPTypingName()"));

    chat->self->role.set(ParticipantRole::Moderator);
    EXPECT_THAT(pageCalls(), ElementsAre("updateModeratorState(true)"));
    chat->self->role.set(ParticipantRole::Member);
    EXPECT_THAT(pageCalls(), ElementsAre("updateModeratorState(false)"));

    chat->setReaders({"bob@example.com"});
    EXPECT_THAT(pageCalls(), ElementsAre("updateReaderReceipts()"));
}

TEST_F(ViewerFilesTest, ATypistIsNamedByTheirContactOnlyWhenTheConversationKnowsNoBetterName) {
    addRoots(1);
    chat->participant("bob@example.com", "bob@example.com")->contact->name.set("Bob");
    chat->participant("cat@example.com", "Cathy")->contact->name.set("Catherine");
    viewer->loadConversation("c1");
    pageCalls();

    chat->startTyping("cat@example.com");
    EXPECT_THAT(pageCalls(), ElementsAre("updateXMPPTypingName(Cathy)"));
    chat->startTyping("");
    EXPECT_THAT(pageCalls(), IsEmpty());

    services.system->cloudMode = true;
    chat->startTyping("bob@example.com");
    chat->stopTyping();
    EXPECT_THAT(pageCalls(), IsEmpty());
}

TEST_F(ViewerFilesTest, ReadersOfAConversationThatIsGoneAreEmpty) {
    addRoots(1);
    viewer->loadConversation("c1");
    pageCalls();
    services.conversations->remove("c1");
    const Testing::LogCapture log;
    chat->setReaders({"bob@example.com"});
    EXPECT_THAT(pageCalls(), ElementsAre("updateReaderReceipts()"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Error), ElementsAre("Conversation not found: c1"));
}

TEST_F(ViewerFilesTest, TheTranscriptHoldsEveryMessageWhateverThePageShows) {
    chat->add({.id = "m00", .from = "ann@example.com", .text = "the very first"});
    addRoots(30);
    viewer->loadConversation("c1");
    EXPECT_THAT(messageCalls(), ElementsAre(testing::Not(testing::HasSubstr("m00"))));
    EXPECT_THAT(viewer->getAutoSaveHtml("c1"), testing::HasSubstr("the very first"));

    const Testing::LogCapture log;
    EXPECT_EQ(viewer->getAutoSaveHtml("nope"), "");
    EXPECT_THAT(log.messages(VaskelLogLevel::Error), ElementsAre("not find conversation: nope"));
}

}  // namespace
}  // namespace VaskelUnified
