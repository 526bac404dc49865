/*
 * Drives a message viewer from both sides, with JSON requests as its page would send them and with
 * direct calls as its client would make them, and compares what comes out at the other end. The
 * fixture supplies the viewer, a recording client, a recording page, a chat and replaceable
 * services. Reading the recorded calls also empties the record, so each check covers only what
 * happened since the last one, and some reads serve just to discard earlier calls. Tests that need
 * another operating mode, a viewer without a page or a framework with services left out build
 * their own viewer beside or instead of the fixture's.
 */
#include <gmock/gmock.h>

#include "ViewerFixture.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <thread>

/// \file
/// The page's requests that the client answers, those that the viewer answers itself, and the set-up
/// around them.

namespace VaskelUnified {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// GoogleTest makes a new object for each test, so the viewer, chat and callbacks start fresh every
// time. The fixture is a separate base, which lets a test with other options construct it directly
// as a local object.
class ViewerRequestsTest : public testing::Test, public Testing::ViewerFixture {};

// Each row is sent as one request and must give exactly one callback, or none. The rows also pin
// conversions: showContactDetail names top before left, yet the callback gets left first, so top
// 10 and left 20 arrive as 20, 10. The height 4294967301 is 2^32 + 5 and arrives as its low 32
// bits, 5. The actionType of ecmFileAction is matched with its case, so "CopyLink" gives no
// callback although "copylink" does.
TEST_F(ViewerRequestsTest, TheUsersActionsReachTheClientWithTheirValuesInOrder) {
    const struct {
        std::string name;
        std::string params;
        std::string call;  // empty for none
    } cases[] = {
        {"deleteMessage", R"({"conversationId":"c","messageId":"m"})", "onDeleteMessage(c, m)"},
        {"resendMessage", R"({"conversationId":"c","messageId":"m"})", "onResendMessage(c, m)"},
        {"toggleMessageFlag", R"({"conversationId":"c","messageId":"m"})", "onToggleMessageFlag(c, m)"},
        {"quoteMessage", R"({"conversationId":"c","messageId":"m"})", "onQuoteMessage(c, m)"},
        {"previewFile", R"({"fileId":"f","messageId":"m"})", "onPreviewFile(f, m)"},
        {"downloadFile", R"({"fileId":"f","messageId":"m"})", "onDownloadFile(f, m)"},
        {"cancelFile", R"({"fileId":"f","messageId":"m"})", "onCancelFile(f, m)"},
        {"declineFile", R"({"fileId":"f","messageId":"m"})", "onDeclineFile(f, m)"},
        {"browseFile", R"({"fileId":"f","messageId":"m"})", "onBrowseFile(f, m)"},
        {"showContactDetail", R"({"uri":"u","top":10,"left":20,"width":300,"height":400})",
         "onShowContactDetail(u, 20, 10, 300, 400)"},
        {"linkClicked", R"({"linkUrl":"http://x/","linkType":"url"})", "onLinkClicked(http://x/, url)"},
        {"callMeMessage", R"({"contactUri":"u"})", "onCallMeMessage(u)"},
        {"robotMessage", R"({"robotUri":"r","actionType":"a","message":"t"})", "onRobotMessage(r, a, t)"},
        {"startOneToOneConversation", R"({"contactUri":"u"})", "onStartOneToOneConversation(u)"},
        {"dismissContactDetail", "{}", "onDismissContactDetail()"},
        {"ecmFileAction", R"({"fileId":"f","messageId":"m","actionType":"copylink"})",
         "onEcmFileCopyLink(f, m)"},
        {"ecmFileAction", R"({"fileId":"f","messageId":"m","actionType":"refresh"})",
         "onEcmFileRefresh(f, m)"},
        {"ecmFileAction", R"({"fileId":"f","messageId":"m","actionType":"CopyLink"})", ""},
        {"ecmFileAction", R"({"fileId":"f","messageId":"m","actionType":""})", ""},
        {"messagesHtml", R"({"html":"<p>x</p>"})", "onMessagesHtml(<p>x</p>)"},
        {"webviewChanged", "{}", "onWebviewChanged()"},
        {"webviewHeightChanged", R"({"height":4294967301})", "onWebviewHeightChanged(5)"},
        {"messageLongPressed", R"({"messageId":"m"})", "onMessageLongPressed(m)"},
        {"showReaderReceipts", "{}", "onShowReaderReceipts()"},
        {"showContactProfile", R"({"contactUri":"u"})", "onShowContactProfile(u)"},
    };
    // A second listener shows that a request reaches every registered callback, not just the first
    // or the latest.
    const auto second = std::make_shared<Testing::RecordingCallback>();
    viewer->addMessageViewerCallback(second);
    viewer->addMessageViewerCallback(client);  // once is enough
    for (const auto& [name, params, call] : cases) {
        request(name, params);
        // A row without a call has to compare with an empty list; a list holding one empty string
        // would not match it.
        const auto expected = call.empty() ? std::vector<std::string>() : std::vector{call};
        EXPECT_EQ(client->take(), expected) << name << params;
        EXPECT_EQ(second->take(), expected) << name << params;
    }
    // Checked once after the loop, so it covers all rows: none of these requests may send anything
    // to the page.
    EXPECT_THAT(pageCalls(), IsEmpty());
}

TEST_F(ViewerRequestsTest, ARemovedOrReleasedCallbackHearsNothingMore) {
    auto released = std::make_shared<Testing::RecordingCallback>();
    viewer->addMessageViewerCallback(released);
    // Drops the test's own reference while the callback is still registered. The next request must
    // cope with that and still reach the client.
    released.reset();
    // Removing null, or a callback that was never added, must leave the registered client in
    // place, which the request below proves.
    viewer->removeMessageViewerCallback(nullptr);
    viewer->removeMessageViewerCallback(std::make_shared<Testing::RecordingCallback>());
    request("callMeMessage", R"({"contactUri":"u"})");
    EXPECT_THAT(client->take(), ElementsAre("onCallMeMessage(u)"));

    viewer->removeMessageViewerCallback(client);
    request("callMeMessage", R"({"contactUri":"u"})");
    EXPECT_THAT(client->take(), IsEmpty());
}

TEST_F(ViewerRequestsTest, ConsoleLinesAreLoggedAtTheirLevel) {
    const struct {
        std::string level;
        // The messages expected at the level `at`. The lower-case "warn" expects none, as level
        // names are matched with their case.
        std::vector<std::string> logged;
        VaskelLogLevel at;
    } cases[] = {
        {"LOG", {"text"}, VaskelLogLevel::Info},     {"INFO", {"text"}, VaskelLogLevel::Info},
        {"WARN", {"text"}, VaskelLogLevel::Warning}, {"ERROR", {"text"}, VaskelLogLevel::Error},
        {"DEBUG", {"text"}, VaskelLogLevel::Debug},  {"TRACE", {"text"}, VaskelLogLevel::Trace},
        {"warn", {}, VaskelLogLevel::Warning},
    };
    for (const auto& [level, logged, at] : cases) {
        // A new capture for each row, so that a line logged for one level can't count for the
        // next.
        const Testing::LogCapture log;
        request("sendLog", R"({"level":")" + level + R"(","consoleLog":"text"})");
        EXPECT_EQ(log.messages(at), logged) << level;
        // Every record captured during the request must name this function, so a line logged from
        // elsewhere on the way would fail here too.
        for (const auto& record : log.records()) {
            EXPECT_EQ(record.function, "VaskelUnified::MessageViewerImpl::sendConsoleLog") << level;
        }
    }
}

// Without a loader the page still gets the full call, with each word that is checked here left
// empty.
TEST_F(ViewerRequestsTest, ALoadedDocumentGetsItsWordsAlsoWithoutAResourceLoader) {
    request("documentLoaded", "{}");
    EXPECT_THAT(pageCalls(),
                ElementsAre(testing::StartsWith(R"(initLocalizedStrings({"today": "", "yesterday": "", )")));
}

TEST_F(ViewerRequestsTest, ALoadedDocumentGetsItsWordsAndALookForItsPage) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    // Words are looked up by number: 6 fills "today" and 45 fills "newReplies". "yesterday" has no
    // entry here and so must arrive empty.
    loader->strings = {{6, "Heute"}, {45, "it's new"}};
    viewer->setResourceLoader(loader);
    // The parameters are a bare number instead of an object, and the request must be answered all
    // the same.
    request("documentLoaded", "7");
    const auto calls = pageCalls();
    // No style, theme or time format has been set yet, so the words are the only call. The check
    // is fatal because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0], testing::StartsWith(R"(initLocalizedStrings({"today": "Heute", "yesterday": "")"));
    EXPECT_THAT(calls[0], testing::HasSubstr(R"("newReplies": "it's new")"));

    const struct {
        // Used for both the style and the theme. Only 1 gives a style other than the default,
        // while 1, 2 and 3 each name a theme; 4 is outside both ranges and falls back to the
        // default.
        std::int32_t number;
        std::string style, theme;
    } looks[] = {{0, "default", "default"},
                 {1, "minimal", "dark"},
                 {2, "default", "highcontrast"},
                 {3, "default", "distinct"},
                 {4, "default", "default"}};
    for (const auto& [number, style, theme] : looks) {
        viewer->setConversationStyle(number);
        viewer->setConversationTheme(number);
        EXPECT_THAT(pageCalls(), ElementsAre("setConversationStyle(" + style + ")",
                                             "setConversationTheme(" + theme + ")"));
    }
    viewer->focusOnBoundaryMessage(true);
    viewer->updateTimestampFormatStyle("HH:mm", false);
    viewer->getMessagesHtml();
    viewer->printChats();
    EXPECT_THAT(pageCalls(),
                ElementsAre("focusOnBoundaryMessage(true)", "setTimeStampFormatType(HH:mm, false)",
                            "getMessagesHtml()", "printChats()"));
}

TEST_F(ViewerRequestsTest, APageLoadedAnewGetsTheWordsLookAndPhotosThatTheFirstPageHad) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    loader->strings = {{6, "Heute"}};
    // The process keeps every photo, so these people are met here only.
    loader->photos = {{"reload-ann@example.com", InMemory::makeImage("ann")},
                      {"reload-cy@example.com", InMemory::makeImage("cy")}};
    viewer->setResourceLoader(loader);
    request("documentLoaded", "{}");
    viewer->setConversationTheme(1);
    viewer->setConversationStyle(1);
    viewer->updateTimestampFormatStyle("HH:mm", true);
    // The loader has no photo for reload-bob, so the expected calls below contain no updateAvatar
    // for that address.
    for (const char* from : {"reload-ann@example.com", "reload-bob@example.com", "reload-cy@example.com"}) {
        chat->add({.id = from, .from = from, .text = "hi"});
    }
    viewer->loadConversation("c1");

    // What is neither a message nor told by the messages' HTML.
    const auto lookAndPhotos = [this] {
        std::vector<std::string> calls = allPageCalls();
        // The prefix "setConversation" keeps both the style and the theme call. Message calls are
        // dropped because they aren't compared here.
        std::erase_if(calls, [](const std::string& call) {
            return !call.starts_with("initLocalizedStrings") && !call.starts_with("setConversation") &&
                   !call.starts_with("setTimeStampFormatType") && !call.starts_with("updateAvatar");
        });
        // Sorting takes the order of sending out of the comparison but keeps duplicates, so a call
        // that was sent twice still shows as a difference.
        std::ranges::sort(calls);
        return calls;
    };
    const auto firstPage = lookAndPhotos();
    EXPECT_THAT(firstPage,
                ElementsAre(testing::StartsWith(R"(initLocalizedStrings({"today": "Heute", "yesterday": "")"),
                            "setConversationStyle(minimal)", "setConversationTheme(dark)",
                            "setTimeStampFormatType(HH:mm, true)",
                            "updateAvatar(reload-ann@example.com, data:image/png;base64,NjR4NjQ6YW5u)",
                            "updateAvatar(reload-cy@example.com, data:image/png;base64,NjR4NjQ6Y3k=)"));

    // Stands for the page loading anew. The test doesn't repeat the setters, so theme, style and
    // time format can only come from what the viewer has kept.
    request("documentLoaded", "{}");
    viewer->loadConversation("c1");
    EXPECT_EQ(lookAndPhotos(), firstPage);
}

// The page keeps the colours of initials by their contact, as the readers row draws them from there.
TEST_F(ViewerRequestsTest, APageLoadedAnewGetsTheInitialsThatTheFirstPageWasToldOf) {
    services.contacts->avatarColor = 0x00FF00;
    chat->add({.id = "m1", .from = "bob@example.com", .text = "hi"});
    viewer->loadConversation("c1");
    // The name changes after the conversation is loaded, so the initial goes from B to R and the
    // page has to be told. The contact's colour set above, 0x00FF00, appears in that call as
    // #00FF00.
    services.contacts->contact("bob@example.com", "Bob")->name.set("Robert");
    const std::string told = "updateInitialAvatar(bob@example.com, R, #00FF00, #E8EAED)";
    // Fatal, because the check after the reload means nothing unless the first page was told.
    ASSERT_THAT(allPageCalls(), testing::Contains(told));

    request("documentLoaded", "{}");
    viewer->loadConversation("c1");
    // No name changes after the reload, so this call has to come from the reload itself.
    EXPECT_THAT(allPageCalls(), testing::Contains(told));
}

TEST(ViewerReadRepliesTest, ReadRepliesAreLoggedAndTheButtonIsSentEvenForNone) {
    Testing::ViewerFixture cloud({.cloudMode = true});
    cloud.addRoots(3);
    // The conversation is read up to m03, the newest root. The reply r1 comes 2000 later, which
    // makes it the one unread reply.
    const std::int64_t lastRead = cloud.chat->getMessageById("m03")->getTimestamp();
    cloud.chat->setReadState(true, lastRead);
    cloud.chat->add({.id = "r1", .parent = "m01", .from = "bob@example.com", .time = lastRead + 2000});
    cloud.viewer->loadConversation("c1");
    // Discards the calls from loading, so that the checks below see only what marking replies
    // causes.
    cloud.pageCalls();

    const auto markRead = [&](const std::string& ids) {
        const Testing::LogCapture log;
        cloud.viewer->handleJavascriptRequest(
            R"({"name":"markRepliesAsRead","params":{"conversationId":"c1","replyMessageIds":[)" + ids +
            "]}}");
        return log.messages(VaskelLogLevel::Info);
    };
    // An empty list still logs the conversation line and still sends the button, which lists r1
    // because nothing has marked it read.
    EXPECT_THAT(markRead(""), ElementsAre("mark reply as read in conversation: c1"));
    EXPECT_THAT(cloud.pageCalls(),
                ElementsAre(testing::StartsWith(R"(updateNewReplyButton(top, [{"firstReplyID": "r1")")));
    // The unknown id x is logged like any other and doesn't keep r1 from being marked, after which
    // the button changes from "top" to "none".
    EXPECT_THAT(markRead(R"("x", "r1")"),
                ElementsAre("mark reply as read in conversation: c1", "mark reply as read, reply id: x",
                            "mark reply as read, reply id: r1"));
    EXPECT_THAT(cloud.pageCalls(), ElementsAre(testing::StartsWith("updateNewReplyButton(none, ")));
    // The page sends back any id that a message came with. The ids of one request share a few lines.
    EXPECT_THAT(markRead('"' + std::string(100000, 'i') + '"'),
                ElementsAre("mark reply as read in conversation: c1",
                            "mark reply as read, reply id: " + std::string(64, 'i') + "... (100000 bytes)"));
    // One id shows at most 64 characters, and the ids of a request share 254: three take 64 each,
    // which makes 192, the fourth gets the remaining 62 and the fifth none. The byte count is
    // given even when no character is left.
    const std::string id = '"' + std::string(100, 'i') + '"';
    const std::string shown = "mark reply as read, reply id: " + std::string(64, 'i') + "... (100 bytes)";
    EXPECT_THAT(markRead(id + "," + id + "," + id + "," + id + "," + id),
                ElementsAre("mark reply as read in conversation: c1", shown, shown, shown,
                            "mark reply as read, reply id: " + std::string(62, 'i') + "... (100 bytes)",
                            "mark reply as read, reply id: ... (100 bytes)"));
}

TEST_F(ViewerRequestsTest, VisibleContactsAreFollowedByTheParticipantCache) {
    // The number 3 among the addresses is skipped, and the addresses on both sides of it are still
    // watched.
    request("subscribeVisibleContacts", R"({"contactUris":["ann@example.com", 3, "bob@example.com"]})");
    EXPECT_EQ(services.presence->watches["ann@example.com"], 1);
    EXPECT_EQ(services.presence->watches["bob@example.com"], 1);
    // A new list replaces the old one: ann's watch ends, and bob, who is in both lists, stays at
    // one watch instead of rising to two.
    request("subscribeVisibleContacts", R"({"contactUris":["bob@example.com"]})");
    EXPECT_EQ(services.presence->watches["ann@example.com"], 0);
    EXPECT_EQ(services.presence->watches["bob@example.com"], 1);
}

TEST_F(ViewerRequestsTest, AViewerThatIsNotSetUpIgnoresEveryCall) {
    // One viewer is never initialized, and the other is initialized but given a null page, so
    // every call below meets both kinds of incomplete set-up.
    const auto bare = HalvaneFactory::getInstance()->createMessageViewer();
    const auto noPage = HalvaneFactory::getInstance()->createMessageViewer();
    noPage->initialize();
    noPage->setBrowserAdapter(nullptr);
    addRoots(3);
    for (const auto& target : {bare, noPage}) {
        target->loadConversation("c1");
        target->loadConversation("c1", "m01");
        target->setMessageViewerInFocus(true, "c1");
        target->scrollToBottom("c1");
        target->updateFile("c1", "m01", 0, false);
        target->refreshEcmFileFinished("c1", "m01", "f");
        target->setConversationStyle(1);
        target->printChats();
        EXPECT_EQ(target->getAutoSaveHtml("nope"), "");
        for (
            const char* text :
            {R"({"name":"documentLoaded"})",
             R"({"name":"markRepliesAsRead","params":{"conversationId":"c1","replyMessageIds":[]}})",
             R"({"name":"subscribeVisibleContacts","params":{"contactUris":["a"]}})",
             R"({"name":"triggerThumbnails","params":{"conversationId":"c1","thumbnails":[{"fileid":"f"}]}})",
             R"({"name":"requestMoreMessages","params":{"conversationId":"c1","wantsOlder":true}})"}) {
            target->handleJavascriptRequest(text);
        }
    }
    // A root that arrives after all those calls must not set off anything late either.
    addRoots(1, 4);
    // The counters belong to the chat that all viewers share, so zero means that no viewer marked
    // it read or fetched from it.
    EXPECT_EQ(chat->requests.markAsRead, 0);
    EXPECT_THAT(chat->requests.fetches, IsEmpty());
}

TEST_F(ViewerRequestsTest, SettingUpAgainKeepsOneViewerThatTalksToTheLatestPage) {
    addRoots(2);
    viewer->loadConversation("c1");
    // Starts after the first load, so it holds only what the second initialize logs.
    const Testing::LogCapture log;
    viewer->initialize();
    EXPECT_THAT(log.messages(VaskelLogLevel::Info), ElementsAre("initialize message viewer"));

    const auto newPage = std::make_shared<Testing::RecordingBrowser>();
    viewer->setBrowserAdapter(newPage);
    // Empties the old page's record, so that the check after the next arrival shows whether the
    // old page is still being served.
    pageCalls();
    addRoots(1, 3);
    EXPECT_THAT(pageCalls(), IsEmpty());
    std::vector<std::string> calls;
    for (const std::string& script : newPage->take()) {
        calls.push_back(Testing::describePageCall(script));
    }
    // Exactly once: if setting up again had left a second subscription behind, m03 would be added
    // twice.
    EXPECT_THAT(calls, testing::Contains("addMessagesById(c1, [m03], m02)").Times(1));
}

TEST_F(ViewerRequestsTest, AViewerWithoutTheFrameworksServicesStaysQuiet) {
    services.leaveOut<InstantMessageConversationService>();
    services.leaveOut<EcmService>();
    services.leaveOut<SystemService>();
    services.leaveOut<PresenceService>();
    services.leaveOut<ContactService>();
    // Created only after the services are left out, so it never gets to see them. It shares the
    // fixture's page, where its calls are recorded.
    const auto alone = HalvaneFactory::getInstance()->createMessageViewer();
    alone->setBrowserAdapter(page);
    alone->initialize();
    alone->loadConversation("c1");
    alone->scrollToBottom("c1");
    alone->refreshEcmFileFinished("c1", "m1", "f");
    alone->handleJavascriptRequest(
        R"({"name":"requestMoreMessages","params":{"conversationId":"c1","wantsOlder":true}})");
    alone->handleJavascriptRequest(R"({"name":"subscribeVisibleContacts","params":{"contactUris":["a"]}})");
    EXPECT_EQ(alone->getAutoSaveHtml("c1"), "");
    // Of all the calls above, only the finished refresh reaches the page; the others end without a
    // script.
    EXPECT_THAT(pageCalls(), ElementsAre("fileRefreshed(f, copyOrRefresh)"));
}

TEST_F(ViewerRequestsTest, CallbacksMayComeAndGoWhileAPoolThreadNotifies) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    viewer->setResourceLoader(loader);
    // Gives each message its own file with a thumbnail, so that each refresh below leads to one
    // callback.
    for (int i = 0; i < 20; ++i) {
        chat->add({.id = id(i),
                   .from = "ann@example.com",
                   .files = {{.id = "a" + std::to_string(i),
                              .name = "a.png",
                              .thumbnail = InMemory::Thumbnail{.image = InMemory::makeImage("x")}}}});
    }
    viewer->loadConversation("c1");

    // Atomic because the test's thread writes it while the other thread reads it in its loop.
    std::atomic<bool> done = false;
    std::thread churn([&] {
        while (!done) {
            // Each pass registers and removes a callback at once, so the list of callbacks keeps
            // changing while notifications go out.
            const auto passer = std::make_shared<Testing::RecordingCallback>();
            viewer->addMessageViewerCallback(passer);
            viewer->removeMessageViewerCallback(passer);
        }
    });
    for (int i = 0; i < 20; ++i) {
        viewer->refreshEcmFileFinished("c1", id(i), "a" + std::to_string(i));
    }
    // The client stays registered throughout and must miss none of the 20 notifications. The check
    // isn't fatal on purpose: returning here would destroy a thread that is still joinable, which
    // ends the process.
    EXPECT_EQ(client->waitFor(20).size(), 20u);
    // Has to come before the join, as the loop ends only once it sees this flag. The join in turn
    // keeps the thread from outliving the locals that it refers to.
    done = true;
    churn.join();
}

}  // namespace
}  // namespace VaskelUnified
