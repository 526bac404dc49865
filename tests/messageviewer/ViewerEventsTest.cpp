#include <gmock/gmock.h>

#include "PageContent.h"
#include "ViewerFixture.h"
#include "support/LogCapture.h"

#include <functional>

/// \file
/// What reaches the page while the shown conversation changes.

namespace VaskelUnified {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class ViewerEventsTest : public testing::Test, public Testing::ViewerFixture {
protected:
    void reply(const std::string& messageId, const std::string& parent) {
        chat->add({.id = messageId, .parent = parent, .from = "bob@example.com", .text = "re"});
    }
};

TEST_F(ViewerEventsTest, AnArrivalFollowsTheLastShownMessageThenTheCapabilityAndTheBanners) {
    addRoots(3);
    viewer->loadConversation("c1");
    pageCalls();
    addRoots(2, 4);
    EXPECT_THAT(pageCalls(),
                ElementsAre("addMessagesById(c1, [m04 m05], m03)", "updateLoadingCapability(true, false)",
                            "updateLoadingCapability(false, false)"));
}

TEST_F(ViewerEventsTest, ABurstReachesAPageThatShowedTheNewestInBlocksOfAPage) {
    const struct {
        int count;
        std::vector<std::string> blocks;
    } cases[] = {
        {20, {"addMessagesById(c1, " + ids(4, 23) + ", m03)"}},
        {21, {"addMessagesById(c1, " + ids(4, 23) + ", m03)", "addMessagesById(c1, [m24], m23)"}},
        {45,
         {"addMessagesById(c1, " + ids(4, 23) + ", m03)", "addMessagesById(c1, " + ids(24, 43) + ", m23)",
          "addMessagesById(c1, " + ids(44, 48) + ", m43)"}},
    };
    for (const auto& [count, blocks] : cases) {
        ViewerFixture fixture;
        fixture.addRoots(3);
        fixture.viewer->loadConversation("c1");
        fixture.viewer->setMessageViewerInFocus(true, "c1");
        fixture.pageCalls();
        fixture.addRoots(count, 4);
        EXPECT_EQ(fixture.messageCalls(), blocks) << count << " at once";
        EXPECT_TRUE(fixture.chat->isRead()) << count << " at once";
        EXPECT_EQ(fixture.chat->getLastReadTime(),
                  fixture.chat->getMessageById(id(count + 3))->getTimestamp())
            << count << " at once";
    }
}

TEST_F(ViewerEventsTest, APageThatDidNotShowTheNewestGetsOneBlockAndLeavesTheRestUnread) {
    openFocusedAwayFromTheNewest();

    addRoots(30, 31);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, " + ids(25, 44) + ", m24)"));
    EXPECT_FALSE(chat->isRead());
    EXPECT_EQ(chat->requests.markAsRead, 0);

    requestMore(false);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, " + ids(45, 60) + ", m44)"));
    EXPECT_EQ(chat->requests.markAsRead, 0);
    request("recordConversationState", R"({"conversationId":"c1","messageId":"","offset":0})");
    EXPECT_EQ(chat->requests.markAsRead, 1);
    EXPECT_EQ(chat->getLastReadTime(), chat->getMessageById(id(60))->getTimestamp());
}

TEST_F(ViewerEventsTest, AReplyAtTheEndOfTheLastThreadCountsAsTheNewest) {
    addRoots(3);
    chat->add({.id = "r1", .parent = id(3), .from = "bob@example.com", .text = "re"});
    viewer->loadConversation("c1");
    viewer->setMessageViewerInFocus(true, "c1");
    EXPECT_EQ(chat->requests.markAsRead, 1);
    pageCalls();
    reply("r2", id(3));
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [r2], r1)"));
    EXPECT_EQ(chat->requests.markAsRead, 2);
}

TEST_F(ViewerEventsTest, ANewestMessageThatThePageDoesNotShowLeavesTheConversationUnread) {
    addRoots(30);
    viewer->loadConversation("c1");
    viewer->setMessageViewerInFocus(true, "c1");
    ASSERT_EQ(chat->requests.markAsRead, 1);
    const auto readTime = chat->getLastReadTime();
    pageCalls();

    // The newest message by time, in a thread above the page, and then one the page can never place.
    reply("r1", id(2));
    chat->add({.id = "", .from = "ann@example.com", .text = "no id"});
    EXPECT_THAT(messageCalls(), IsEmpty());
    EXPECT_EQ(chat->requests.markAsRead, 1);
    EXPECT_EQ(chat->getLastReadTime(), readTime);

    addRoots(1, 31);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [m31], m30)"));
    EXPECT_EQ(chat->requests.markAsRead, 2);
    EXPECT_EQ(chat->getLastReadTime(), chat->getMessageById(id(31))->getTimestamp());
}

TEST_F(ViewerEventsTest, ANewestReplyAboveANewerPartOfTheConversationLeavesItUnread) {
    addRoots(3);
    viewer->loadConversation("c1");
    viewer->setMessageViewerInFocus(true, "c1");
    ASSERT_EQ(chat->requests.markAsRead, 1);
    // History right after the page's last message parts the conversation when a root comes later.
    chat->store({.id = "h1", .from = "ann@example.com", .time = chat->getMessageById(id(3))->getTimestamp()});
    addRoots(1, 4);
    pageCalls();

    reply("r1", id(3));
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [r1], m03)"));
    EXPECT_EQ(chat->requests.markAsRead, 1);
    EXPECT_FALSE(chat->isRead());
}

TEST(ViewerReadTest, AFocusedPageAtTheBottomReadsOnceTheNewestMessageGetsItsIdOrGoes) {
    const struct {
        const char* road;
        void (*play)(InMemory::ConversationImpl&);
        std::vector<std::string> calls;
        const char* readUpTo;
    } roads[] = {
        {"gets its id",
         [](InMemory::ConversationImpl& chat) { chat.changeId("", "m04"); },
         {"removeMessage(c1, )", "addMessagesById(c1, [m04], m03)"},
         "m04"},
        {"goes", [](InMemory::ConversationImpl& chat) { chat.remove(""); }, {"removeMessage(c1, )"}, "m03"},
    };
    for (const bool cloudMode : {false, true}) {
        for (const auto& [road, play, calls, readUpTo] : roads) {
            SCOPED_TRACE(std::string(cloudMode ? "cloud, " : "chat, ") + road);
            Testing::ViewerFixture window({.cloudMode = cloudMode});
            window.addRoots(3);
            window.viewer->loadConversation("c1");
            window.viewer->setMessageViewerInFocus(true, "c1");
            ASSERT_EQ(window.chat->requests.markAsRead, 1);
            window.chat->add({.id = "", .from = "ann@example.com", .text = "on its way"});
            EXPECT_FALSE(window.chat->isRead());
            window.messageCalls();

            play(*window.chat);
            EXPECT_EQ(window.messageCalls(), calls);
            EXPECT_EQ(window.chat->requests.markAsRead, 2);
            EXPECT_TRUE(window.chat->isRead());
            EXPECT_EQ(window.chat->getLastReadTime(), window.chat->getMessageById(readUpTo)->getTimestamp());
        }
    }
}

TEST_F(ViewerEventsTest, AMessageWithoutIdIsLeftOutOfTheViewAndLogged) {
    addRoots(3);
    chat->add({.id = "", .from = "ann@example.com", .text = "no id"});
    const Testing::LogCapture log;
    viewer->loadConversation("c1");
    EXPECT_THAT(messageCalls(), ElementsAre("loadConversation(c1, true, [m01 m02 m03], , 0, , , false)"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Warning),
                Contains(StartsWith("message without id left out of the view, time: ")));

    addRoots(2, 4);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [m04 m05], m03)"));
    viewer->setMessageViewerInFocus(true, "c1");
    EXPECT_EQ(chat->requests.markAsRead, 1);
}

TEST_F(ViewerEventsTest, AnEmptyIdNeverAnchorsABlockNorTheFirstScreen) {
    addRoots(2);
    chat->add({.id = "", .from = "ann@example.com", .text = "no id"});
    addRoots(28, 3);
    // Away from the bottom, but at no message.
    request("recordConversationState", R"({"conversationId":"c1","messageId":"","offset":7})");
    viewer->loadConversation("c1");
    EXPECT_THAT(messageCalls(),
                ElementsAre("loadConversation(c1, true, " + ids(11, 30) + ", , 0, , , false)"));

    requestMore(true);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, " + ids(1, 10) + ", )"));
    addRoots(1, 31);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [m31], m30)"));
}

TEST_F(ViewerEventsTest, AReplyInsideThePageGoesBehindItsThread) {
    addRoots(3);
    reply("r1", id(1));
    viewer->loadConversation("c1");
    pageCalls();
    reply("r2", id(1));
    reply("r3", id(2));
    EXPECT_THAT(messageCalls(),
                ElementsAre("addMessagesById(c1, [r2], r1)", "addMessagesById(c1, [r3], m02)"));
}

TEST_F(ViewerEventsTest, ChangesReachOnlyShownMessagesAndRemovalsAlwaysReachThePage) {
    addRoots(30);
    viewer->loadConversation("c1");
    pageCalls();

    chat->edit(id(30), "new text");
    chat->edit(id(1), "new text");
    EXPECT_THAT(pageCalls(), ElementsAre("updateMessage(c1, m30, [m30])"));

    chat->remove(id(30));
    chat->remove(id(1));
    EXPECT_THAT(messageCalls(), ElementsAre("removeMessage(c1, m30)", "removeMessage(c1, m01)"));
}

TEST_F(ViewerEventsTest, AnIdThatKeepsItsPlaceIsRenamedAndOneThatMovesIsShownOnceAtItsNewPlace) {
    addRoots(5);
    viewer->loadConversation("c1");
    pageCalls();

    chat->changeId(id(3), "s3");
    EXPECT_THAT(pageCalls(), ElementsAre("updateMessageId(c1, m03, s3)"));

    chat->changeId("s3", "t3", chat->getMessageById(id(5))->getTimestamp() + 1);
    EXPECT_THAT(messageCalls(), ElementsAre("removeMessage(c1, s3)", "addMessagesById(c1, [t3], m05)"));

    requestMore(false);
    requestMore(true);
    EXPECT_THAT(messageCalls(), IsEmpty());
}

TEST_F(ViewerEventsTest, AnIdChangeOutsideThePageIsShownWithTheNewIdLater) {
    addRoots(30);
    viewer->loadConversation("c1");
    pageCalls();
    chat->changeId(id(2), "s2");
    EXPECT_THAT(messageCalls(), ElementsAre("updateMessageId(c1, m02, s2)"));
    requestMore(true);
    EXPECT_THAT(messageCalls(),
                ElementsAre("addMessagesById(c1, [m01 s2 m03 m04 m05 m06 m07 m08 m09 m10], )"));
}

// The merge used to stop at the first record that had gone, and then treat every shown message behind
// it as new: arrivals were lost, and paging sent messages that the page already had.
TEST_F(ViewerEventsTest, RemovingAThreadRootKeepsLaterMessagesInView) {
    addRoots(5);
    reply("r1", id(3));
    viewer->loadConversation("c1");
    pageCalls();

    chat->remove(id(3));  // its reply goes with it, but only the root is reported
    addRoots(1, 6);
    EXPECT_THAT(messageCalls(), ElementsAre("removeMessage(c1, m03)", "removeMessage(c1, r1)",
                                            "addMessagesById(c1, [m06], m05)"));

    requestMore(true);
    requestMore(false);
    addRoots(1, 7);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c1, [m07], m06)"));
}

// A participant event is drawn as a line alone and in the frame of a message in a thread, but the framework
// reports only the replies that come and go, and the page kept the line, or the frame, for good. A message
// renamed in its place kept the time that it had before.
TEST(ViewerThreadsTest, AfterAChangeOfAThreadOrOfAnIdThePageHoldsWhatLoadingItAgainDraws) {
    using Chat = InMemory::ConversationImpl;
    const InMemory::Message reply{.id = "r", .parent = "p", .from = "me@example.com", .text = "reply"};
    const struct {
        std::string_view change;
        bool startsWithReply;
        std::function<void(Chat&)> make;
    } roads[] = {
        {"a first reply arrives", false, [&](Chat& chat) { chat.add(reply); }},
        {"a first reply arrives after a reported reorder, which rebuilds the view", false,
         [&](Chat& chat) {
             chat.messagesNotifier->fire({.reordered = true});
             chat.add(reply);
         }},
        {"a first reply arrives with a root", false,
         [&](Chat& chat) {
             chat.addAll({reply, {.id = "z", .from = "ann@example.com", .text = "later"}});
         }},
        {"the last reply goes", true, [](Chat& chat) { chat.remove("r"); }},
        {"the last reply leaves the thread as its id goes", true, [](Chat& chat) { chat.changeId("r", ""); }},
        {"the root is renamed in its place", true, [](Chat& chat) { chat.changeId("p", "q"); }},
        {"the root is renamed in its place with a new time", true,
         [](Chat& chat) { chat.changeId("p", "q", chat.getMessageById("p")->getTimestamp() + 500000); }},
        {"the reply is renamed in its place with a new time", true,
         [](Chat& chat) { chat.changeId("r", "s", chat.getMessageById("r")->getTimestamp() + 500000); }},
        {"the root loses its id, which makes its reply a root", true,
         [](Chat& chat) { chat.changeId("p", ""); }},
        {"the root moves with its thread", true,
         [](Chat& chat) { chat.changeId("p", "q", chat.getMessageById("a")->getTimestamp() - 1); }},
    };
    for (const bool cloudMode : {true, false}) {
        for (const bool space : {true, false}) {
            for (const auto& [change, startsWithReply, make] : roads) {
                const std::string what = std::string(change) + (cloudMode ? ", in cloud mode" : "") +
                                         (space ? ", in a space" : "");
                Testing::ViewerFixture fixture({.cloudMode = cloudMode});
                Chat& chat = *fixture.chat;
                chat.settings.space = space;
                chat.add({.id = "a", .from = "ann@example.com", .text = "hello"});
                chat.add({.id = "p",
                          .from = "ann@example.com",
                          .event = ParticipantEventType::Joined,
                          .subject = "ann@example.com"});
                if (startsWithReply) {
                    chat.add(reply);
                }
                fixture.viewer->loadConversation("c1");
                make(chat);
                Testing::PageContent kept;
                kept.apply(fixture.page->take());

                fixture.viewer->loadConversation("c1");
                Testing::PageContent loaded;
                loaded.apply(fixture.page->take());
                EXPECT_THAT(kept.problems, IsEmpty()) << what;
                EXPECT_EQ(kept.ids(), loaded.ids()) << what;
                EXPECT_EQ(kept.messages, loaded.messages) << what;
            }
        }
    }
}

// A moderator may delete everybody's texts and files, and each offers it on its action bar, in cloud mode.
TEST(ViewerRoleTest, AChangeOfRoleDrawsAgainTheMessagesThatTheUserMayNowDeleteOrNoLonger) {
    Testing::ViewerFixture fixture({.cloudMode = true});
    fixture.chat->add({.id = "a", .from = "ann@example.com", .text = "hello"});
    fixture.chat->add({.id = "b", .from = "me@example.com", .text = "mine"});
    fixture.chat->add({.id = "p",
                       .from = "ann@example.com",
                       .event = ParticipantEventType::Joined,
                       .subject = "ann@example.com"});
    fixture.viewer->loadConversation("c1");
    Testing::PageContent kept;
    kept.apply(fixture.page->take());
    for (const ParticipantRole role : {ParticipantRole::Moderator, ParticipantRole::Member}) {
        fixture.chat->self->role.set(role);
        std::vector<std::string> calls;
        for (const std::string& script : fixture.page->take()) {
            kept.apply(script);
            calls.push_back(Testing::describePageCall(script));
        }
        EXPECT_THAT(calls, ElementsAre(StartsWith("updateModeratorState("), "updateMessage(c1, a, [a])"));

        fixture.viewer->loadConversation("c1");
        Testing::PageContent loaded;
        loaded.apply(fixture.page->take());
        EXPECT_EQ(kept.messages, loaded.messages);
        kept = loaded;
    }
}

// A notice of a group chat that failed to reach it names the chat by its id, which the page kept from before.
TEST(ViewerRenameTest, AfterTheConversationIsRenamedThePageHoldsWhatLoadingItAgainDraws) {
    for (const bool cloudMode : {true, false}) {
        Testing::ViewerFixture fixture({.cloudMode = cloudMode});
        fixture.chat->settings.type = ConversationType::GroupChat;
        fixture.chat->add({.id = "a", .from = "ann@example.com", .text = "hello"});
        fixture.chat->add(
            {.id = "n", .from = "me@example.com", .information = InformationType::SendingFailure});
        fixture.chat->add({.id = "b", .from = "ann@example.com", .text = "later"});
        fixture.viewer->loadConversation("c1");
        fixture.chat->rename("c2");
        Testing::PageContent kept;
        kept.apply(fixture.page->take());

        fixture.viewer->loadConversation("c2");
        Testing::PageContent loaded;
        loaded.apply(fixture.page->take());
        EXPECT_THAT(kept.problems, IsEmpty()) << cloudMode;
        EXPECT_EQ(kept.messages, loaded.messages) << cloudMode;
    }
}

TEST_F(ViewerEventsTest, ARenamedConversationKeepsItsViewState) {
    addRoots(3);
    viewer->loadConversation("c1");
    pageCalls();
    chat->rename("c2");
    EXPECT_THAT(pageCalls(), ElementsAre("setConversationUri(c2)"));
    addRoots(1, 4);
    EXPECT_THAT(messageCalls(), ElementsAre("addMessagesById(c2, [m04], m03)"));
}

TEST_F(ViewerEventsTest, ViewerCallsForAConversationWithoutViewStateChangeNothing) {
    addRoots(3);
    viewer->loadConversation("c1");
    pageCalls();
    services.conversations->remove("c1");
    const auto stillThere = chat;

    const Testing::LogCapture log;
    viewer->setMessageViewerInFocus(true, "c1");
    request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r1"]})");
    request("recordConversationState", R"({"conversationId":"c1","messageId":"","offset":0})");
    request("scrollToMessage", R"({"conversationId":"c1","messageId":"m01","offset":0})");
    request("scrollToBottom", R"({"conversationId":"c1"})");
    request("requestMoreMessages", R"({"conversationId":"c1","wantsOlder":true})");
    request("autoPlayGifFile", R"({"conversationId":"c1","messageId":"m01","fileId":"f","fileIndex":0})");
    services.fileStorage->loggedIn.set(true);
    stillThere->scrollTo(id(1));
    stillThere->setReadState(false, 1);
    addRoots(1, 4);
    EXPECT_THAT(pageCalls(), IsEmpty());
    EXPECT_EQ(stillThere->requests.markAsRead, 0);
    EXPECT_THAT(stillThere->requests.fetches, IsEmpty());
}

}  // namespace
}  // namespace VaskelUnified
