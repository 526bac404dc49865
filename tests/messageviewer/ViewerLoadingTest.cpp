/*
 * Drives a message viewer over in-memory services and checks the calls it sends to a recording
 * page, written out as strings. A test fills the chat, loads "c1", drains what the load sent, then
 * pages, scrolls or changes focus and compares what follows. Reading the calls also empties the
 * record, so a bare pageCalls() separates set-up from the step under test. The arithmetic rests on
 * a screen or block of twenty roots, and the single-argument load and the fetches depend on what
 * earlier steps left in the viewer.
 */
#include <gmock/gmock.h>

#include "ViewerFixture.h"
#include "support/LogCapture.h"

/// \file
/// Loading, paging and scrolling, as the page sees them.

namespace VaskelUnified {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// ViewerFixture is mixed in rather than derived from testing::Test, so the plain TEST cases
// further down can build it as a local with their own service options.
class ViewerLoadingTest : public testing::Test, public Testing::ViewerFixture {};

TEST_F(ViewerLoadingTest, TheFirstScreenIsTheLastPageWidenedToWholeThreads) {
    addRoots(30);
    // The reply is added last yet must appear right after its root m11, not at the end. The screen
    // therefore holds 21 messages: the twenty roots m11 to m30 plus r1.
    chat->add({.id = "r1", .parent = id(11), .from = "bob@example.com", .text = "re"});
    viewer->loadConversation("c1");
    EXPECT_THAT(pageCalls(),
                ElementsAre("loadConversation(c1, true, [m11 r1 m12 m13 m14 m15 m16 m17 m18 m19 m20 m21 m22 "
                            "m23 m24 m25 m26 m27 m28 m29 m30], , 0, , , false)",
                            "updateLoadingCapability(true, true)", "updateLoadingCapability(false, false)",
                            "updateXMPPTypingName()"));
}

TEST_F(ViewerLoadingTest, AHighlightedMessageStartsTheScreenAndKeepsItsPlaceOnReload) {
    addRoots(30);
    // Loading at m05 starts the screen there instead of ending it at the newest: m05 to m24,
    // twenty roots. In the expected call m05 appears twice, first as the position and then, after
    // the offset, as the highlight.
    viewer->loadConversation("c1", id(5));
    EXPECT_EQ(pageCalls().front(), "loadConversation(c1, true, " + ids(5, 24) + ", m05, 0, m05, , false)");

    // Loading again without an id keeps the position m05 but drops the highlight, so the argument
    // after the offset is now empty.
    viewer->loadConversation("c1");
    EXPECT_EQ(pageCalls().front(), "loadConversation(c1, true, " + ids(5, 24) + ", m05, 0, , , false)");
}

TEST_F(ViewerLoadingTest, AnUnknownConversationLeavesThePageAlone) {
    addRoots(3);
    viewer->loadConversation("c1");
    pageCalls();
    const Testing::LogCapture log;
    viewer->loadConversation("nope");
    EXPECT_THAT(pageCalls(), IsEmpty());
    // One failed load logs the same error twice, and the matcher pins both entries.
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                ElementsAre("not find conversation: nope", "not find conversation: nope"));

    // The viewer still follows the conversation that it shows.
    addRoots(1, 4);
    // The last argument is the message that the new one follows, here m03. When older messages go
    // on top, as in the paging tests, it is empty.
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [m04], m03)"));
}

TEST_F(ViewerLoadingTest, PagingServesHeldBlocksFirstAndFetchesAtTheEdge) {
    // Seventy roots give a first screen of m51 to m70 and leave fifty older ones already held: two
    // full blocks and a remainder of ten.
    addRoots(70);
    viewer->loadConversation("c1");
    pageCalls();

    const Testing::LogCapture log;
    requestMore(true);
    EXPECT_THAT(pageCalls(),
                ElementsAre("addMessagesById(c1, " + ids(31, 50) + ", )",
                            "updateLoadingCapability(true, true)", "updateLoadingCapability(false, false)"));
    // With m01 to m30 still held behind this block, nothing is asked of the server.
    EXPECT_THAT(chat->requests.fetches, IsEmpty());
    EXPECT_THAT(log.messages(VaskelLogLevel::Info),
                testing::Contains("next block is available, ignore fetch more message"));

    requestMore(true);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, " + ids(11, 30) + ", )"));
    // Only m01 to m10 are left now, so this request serves its block and also starts a backward
    // fetch from m11, the oldest message shown.
    EXPECT_THAT(chat->requests.fetches, ElementsAre(InMemory::Fetch{.boundaryId = id(11), .backward = true}));

    // Two requests produce a single call: the first uses up the ten held messages, and the second
    // has nothing to show because the fetch is never delivered here.
    requestMore(true);
    requestMore(true);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, " + ids(1, 10) + ", )"));
}

TEST_F(ViewerLoadingTest, AForwardFetchStartsAtTheRootOfTheLastShownThread) {
    addRoots(3);
    chat->add({.id = "r1", .parent = id(3), .from = "bob@example.com", .text = "re"});
    viewer->loadConversation("c1");
    requestMore(false);
    // The last message shown is the reply r1, but the boundary is its root m03.
    EXPECT_THAT(chat->requests.fetches, ElementsAre(InMemory::Fetch{.boundaryId = id(3), .backward = false}));
}

TEST_F(ViewerLoadingTest, FetchedHistoryGoesBeforeTheShownMessages) {
    for (int i = 1; i <= 5; ++i) {
        // Messages put in with store() reach the viewer through a fetch, unlike those from add(),
        // so they show only after deliverFetches().
        chat->store({.id = id(i), .from = "ann@example.com", .time = i * 1000000, .text = "old"});
    }
    chat->addAll({{.id = "n1", .from = "ann@example.com", .text = "new"}});
    viewer->loadConversation("c1");
    pageCalls();

    requestMore(true);
    chat->deliverFetches();
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, " + ids(1, 5) + ", )"));
}

TEST_F(ViewerLoadingTest, AFailedFetchIsReportedForItsDirection) {
    chat->store({.id = "old", .from = "ann@example.com", .time = 1, .text = "old"});
    addRoots(1);
    viewer->loadConversation("c1");
    requestMore(true);
    // Drains whatever the request itself sent, so that the failure is the sole call left to
    // compare. Its argument true stands for the older direction.
    pageCalls();
    chat->failFetches();
    EXPECT_THAT(pageCalls(), ElementsAre("updateFetchMoreMessageFailed(true)"));
}

TEST_F(ViewerLoadingTest, AJumpInsideThePageScrollsAndOneOutsideReloadsAroundTheTarget) {
    addRoots(50);
    viewer->loadConversation("c1");
    pageCalls();

    // The screen holds m31 to m50, so m40 needs only a scroll. The offset is 2^32 + 1 and arrives
    // as 1, its low 32 bits.
    request("scrollToMessage", R"({"conversationId":"c1","messageId":"m40","offset":4294967297})");
    EXPECT_THAT(pageCalls(), ElementsAre("scrollToMessage(m40, 1)"));

    // m05 is outside the screen, which forces a reload from m05 to m24. A jump asked for by the
    // page sets the position and the offset but no highlight, unlike the scrollTo() at the end of
    // this test.
    request("scrollToMessage", R"({"conversationId":"c1","messageId":"m05","offset":-3})");
    EXPECT_EQ(pageCalls().front(), "loadConversation(c1, true, " + ids(5, 24) + ", m05, -3, , , false)");

    // After the jump the newest messages are not on screen, so the first call reloads m31 to m50.
    // The second finds them there and only locks the page to the bottom.
    viewer->scrollToBottom("c1");
    EXPECT_EQ(pageCalls().front(), "loadConversation(c1, true, " + ids(31, 50) + ", , 0, , , false)");
    viewer->scrollToBottom("c1");
    EXPECT_THAT(pageCalls(), ElementsAre("lockToBottom()"));

    chat->scrollTo(id(2));
    EXPECT_EQ(pageCalls().front(), "loadConversation(c1, true, " + ids(2, 21) + ", m02, 0, m02, , false)");
}

TEST(ViewerLoadingCapabilityTest, TheCloudAsksTheMessagesAndOtherModesTheServerOnlyAtTheEnds) {
    const struct {
        const char* name;
        bool cloud;
        ConversationType type;
        std::optional<InformationType> firstNotice;
        InMemory::Loading loading;
        int roots;
        bool older, newer;
    } cases[] = {
        {"cloud, the room's first notice",
         true,
         ConversationType::GroupChat,
         InformationType::RoomCreated,
         {},
         3,
         false,
         false},
        {"cloud, nothing older",
         true,
         ConversationType::GroupChat,
         InformationType::NoMoreMessages,
         {},
         3,
         false,
         false},
        {"cloud, another notice first",
         true,
         ConversationType::GroupChat,
         InformationType::SendingFailure,
         {},
         3,
         true,
         false},
        {"cloud, loading switched off",
         true,
         ConversationType::GroupChat,
         {},
         {.disabled = true},
         3,
         false,
         false},
        {"room, all shown, server has older",
         false,
         ConversationType::PersistentRoom,
         {},
         {.canFetchOlder = true, .canFetchNewer = false},
         3,
         true,
         false},
        {"room, all shown, server has none",
         false,
         ConversationType::PersistentRoom,
         {},
         {.canFetchOlder = false, .canFetchNewer = true},
         3,
         false,
         true},
        {"room, more records than shown",
         false,
         ConversationType::PersistentRoom,
         {},
         {.canFetchOlder = false, .canFetchNewer = false},
         30,
         true,
         false},
        {"one to one, all shown",
         false,
         ConversationType::OneToOne,
         {},
         {.canFetchOlder = true, .canFetchNewer = true},
         3,
         false,
         false},
        {"one to one, more records than shown", false, ConversationType::OneToOne, {}, {}, 30, true, false},
    };
    for (const auto& each : cases) {
        // Each row gets its own fixture because the cloud mode is fixed at construction. Type,
        // loading state and messages must all be in place before the load, which reports the
        // capabilities.
        Testing::ViewerFixture viewer({.cloudMode = each.cloud});
        viewer.chat->settings.type = each.type;
        viewer.chat->setLoading(each.loading);
        if (each.firstNotice) {
            // Added before the roots so that it is the first message of the conversation, the one
            // the cloud rows turn on.
            viewer.chat->add({.id = "notice", .information = each.firstNotice});
        }
        // Three roots fit on one screen. Thirty leave ten held but not shown, so older is true
        // even where the server says it has none.
        viewer.addRoots(each.roots);
        viewer.viewer->loadConversation("c1");
        std::vector<std::string> capability = viewer.pageCalls();
        std::erase_if(capability,
                      [](const auto& call) { return !call.starts_with("updateLoadingCapability"); });
        EXPECT_THAT(
            capability,
            ElementsAre("updateLoadingCapability(true, " + std::string(each.older ? "true" : "false") + ")",
                        "updateLoadingCapability(false, " + std::string(each.newer ? "true" : "false") + ")"))
            << each.name;
    }
}

TEST(ViewerLoadingCapabilityTest, ASpaceWithHistoryStoredAfterItsNewestMessageLoadsItAsAFreshLoadShowsIt) {
    Testing::ViewerFixture room;
    room.chat->settings.type = ConversationType::PersistentRoom;
    room.addRoots(3);
    room.viewer->loadConversation("c1");
    // Stored after the load, so the viewer has not received h1. The reload must report newer
    // messages although m03 is the last one it holds.
    room.chat->store({.id = "h1", .from = "ann@example.com", .text = "later"});
    room.pageCalls();

    room.viewer->loadConversation("c1");
    std::vector<std::string> capability = room.pageCalls();
    std::erase_if(capability, [](const auto& call) { return !call.starts_with("updateLoadingCapability"); });
    EXPECT_THAT(capability,
                ElementsAre("updateLoadingCapability(true, false)", "updateLoadingCapability(false, true)"));

    room.requestMore(false);
    room.chat->deliverFetches();
    EXPECT_THAT(room.messageCalls(), ElementsAre("addMessagesById(c1, [h1], m03)"));
    // A second viewer loads the same conversation from scratch. It must show h1 after m03, the
    // place where the first viewer added it.
    std::vector<std::string> loaded = Testing::freshLoadCalls();
    std::erase_if(loaded, [](const auto& call) { return !call.starts_with("loadConversation"); });
    EXPECT_THAT(loaded, ElementsAre(testing::StartsWith("loadConversation(c1, true, [m01 m02 m03 h1]")));
}

// Each reload that the viewer makes on its own leaves the new-message banner where it stands.
TEST(ViewerReloadTest, AReloadKeepsTheNewMessageBannersId) {
    Testing::ViewerFixture cloud({.cloudMode = true});
    cloud.addRoots(30);
    // Read up to m25, so m26 is the first unread message and becomes the banner's id.
    cloud.chat->setReadState(false,
                             cloud.chat->getMessageById(Testing::ViewerFixture::id(25))->getTimestamp());
    cloud.viewer->loadConversation("c1");
    ASSERT_THAT(cloud.pageCalls(), testing::Contains("updateNewMessagesButton(top, m26)"));

    // Every step leaves the screen away from the next target, so each one reloads instead of
    // scrolling. The screens m02 to m21 and m03 to m22 do not contain m26, yet its id is still
    // passed on.
    cloud.viewer->handleJavascriptRequest(
        R"({"name":"scrollToMessage","params":{"conversationId":"c1","messageId":"m02","offset":0}})");
    EXPECT_EQ(cloud.pageCalls().front(),
              "loadConversation(c1, true, " + Testing::ViewerFixture::ids(2, 21) + ", m02, 0, , m26, false)");
    cloud.viewer->scrollToBottom("c1");
    EXPECT_EQ(cloud.pageCalls().front(),
              "loadConversation(c1, true, " + Testing::ViewerFixture::ids(11, 30) + ", , 0, , m26, false)");
    cloud.chat->scrollTo(Testing::ViewerFixture::id(3));
    EXPECT_EQ(cloud.pageCalls().front(), "loadConversation(c1, true, " + Testing::ViewerFixture::ids(3, 22) +
                                             ", m03, 0, m03, m26, false)");
}

TEST_F(ViewerLoadingTest, OnlyAFocusedPageAtTheBottomMarksTheConversationRead) {
    addRoots(3);
    viewer->loadConversation("c1");
    const struct {
        bool focused;
        std::string state;
        int marks;
    } cases[] = {
        {false, R"({"conversationId":"c1","messageId":"","offset":0})", 0},
        {true, R"({"conversationId":"c1","messageId":"m02","offset":0})", 0},
        {true, R"({"conversationId":"c1","messageId":"","offset":7})", 0},
        {true, R"({"conversationId":"c1","messageId":"","offset":0})", 1},
    };
    for (const auto& [focused, state, marks] : cases) {
        // Focus is dropped first because an earlier row may have left it set, and the row needs a
        // real change of focus. The unread state and the counter are then reset, so the count
        // covers that change alone.
        viewer->setMessageViewerInFocus(false, "c1");
        request("recordConversationState", state);
        chat->setReadState(false, 0);
        chat->requests.markAsRead = 0;
        viewer->setMessageViewerInFocus(focused, "c1");
        EXPECT_EQ(chat->requests.markAsRead, marks) << "on focus, " << state;

        chat->requests.markAsRead = 0;
        // Numbering from ten plus the current size keeps ids unique across rows: with three
        // messages held the new one is m13, then m14. Bottom means an empty message id with offset
        // 0, so only the last row marks on arrival.
        addRoots(1, 10 + static_cast<int>(chat->getMessages()->size()));
        EXPECT_EQ(chat->requests.markAsRead, marks) << "on arrival, " << state;
    }
}

}  // namespace
}  // namespace VaskelUnified
