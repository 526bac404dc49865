#include <gmock/gmock.h>

#include "ViewerFixture.h"
#include "support/LogCapture.h"

/// \file
/// When the page shows the new-message and new-reply banners, in both operating modes.

namespace VaskelUnified {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Calls = std::vector<std::string>;

/// Only the banner calls.
std::vector<std::string> bannerCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> banners;
    std::ranges::copy_if(calls, std::back_inserter(banners), [](const std::string& call) {
        return call.starts_with("updateNewMessagesButton") || call.starts_with("notifyNewMessagesArrived") ||
               call.starts_with("updateNewReplyButton");
    });
    return banners;
}

class ViewerBannersTest : public testing::TestWithParam<bool>, public Testing::ViewerFixture {
protected:
    ViewerBannersTest() : ViewerFixture({.cloudMode = GetParam()}) {}

    void standAt(const std::string& messageId) {
        request("recordConversationState",
                R"({"conversationId":"c1","messageId":")" + messageId + R"(","offset":0})");
    }
    std::vector<std::string> banners() { return bannerCalls(pageCalls()); }
    bool cloud() const { return GetParam(); }
    std::int64_t timeOf(const std::string& messageId) const {
        return chat->getMessageById(messageId)->getTimestamp();
    }
};

TEST_P(ViewerBannersTest, ALoadedUnreadConversationShowsItsBanner) {
    addRoots(5);
    chat->setReadState(false, timeOf(id(2)));
    viewer->loadConversation("c1");
    EXPECT_EQ(banners(), cloud() ? Calls{"updateNewMessagesButton(top, m03)"} : Calls{});

    standAt(id(1));
    viewer->loadConversation("c1");
    EXPECT_EQ(banners(), cloud() ? Calls{"updateNewMessagesButton(bottom, m03)"}
                                 : Calls{"updateNewMessagesButton(bottom, )"});

    chat->setReadState(true, timeOf(id(5)));
    pageCalls();
    viewer->loadConversation("c1");
    EXPECT_THAT(banners(), IsEmpty());
}

TEST_P(ViewerBannersTest, ArrivalsAwayFromTheBottomTellTheBannerInTheCloud) {
    addRoots(5);
    chat->setReadState(false, timeOf(id(2)));
    viewer->loadConversation("c1");
    standAt(id(1));
    pageCalls();

    addRoots(1, 6);
    EXPECT_EQ(banners(), cloud() ? Calls{"notifyNewMessagesArrived()"} : Calls{});

    chat->add({.id = "r1", .parent = id(1), .from = "bob@example.com", .text = "re"});
    const auto calls = banners();
    EXPECT_THAT(calls, Not(Contains("notifyNewMessagesArrived()")));
    if (cloud()) {
        EXPECT_THAT(calls, ElementsAre(testing::StartsWith("updateNewReplyButton(")));
    } else {
        EXPECT_THAT(calls, IsEmpty());
    }
}

TEST_P(ViewerBannersTest, ARepliedThreadIsOfferedUntilItIsReadAndAgainWhenANewerReplyComes) {
    addRoots(3);
    chat->setReadState(true, timeOf(id(3)));
    chat->add({.id = "r1", .parent = id(1), .from = "bob@example.com", .time = timeOf(id(3)) + 2000});
    viewer->loadConversation("c1");
    const std::string unread =
        R"(\[\{"firstReplyID": "r1", "lastChangeTimestamp": "[0-9]+", "isRead": false\}\]\))";
    const std::string read =
        R"(\[\{"firstReplyID": "r1", "lastChangeTimestamp": "[0-9]+", "isRead": true\}\]\))";
    if (!cloud()) {
        request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r1"]})");
        EXPECT_THAT(banners(), IsEmpty());
        return;
    }
    EXPECT_THAT(banners(), Contains(testing::MatchesRegex(R"(updateNewReplyButton\(top, )" + unread)));
    request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r1"]})");
    EXPECT_THAT(banners(), ElementsAre(testing::MatchesRegex(R"(updateNewReplyButton\(none, )" + read)));
    chat->add({.id = "r2", .parent = id(1), .from = "bob@example.com", .time = timeOf("r1") + 1});
    EXPECT_THAT(banners(), Contains(testing::MatchesRegex(R"(updateNewReplyButton\(top, )" + unread)));
}

TEST_P(ViewerBannersTest, AReadChangeHidesOrShowsTheBanner) {
    addRoots(5);
    chat->setReadState(false, timeOf(id(2)));
    viewer->loadConversation("c1");
    standAt(id(1));
    pageCalls();

    chat->setReadState(true, timeOf(id(5)));
    EXPECT_EQ(banners(), cloud() ? Calls{"updateNewMessagesButton(none, m03)"}
                                 : Calls{"updateNewMessagesButton(none, )"});
    chat->setReadState(false, timeOf(id(4)));
    EXPECT_EQ(banners(), cloud() ? Calls{} : Calls{"updateNewMessagesButton(bottom, )"});
}

/// The cloud's banners, which are worked out from the last read time.
class CloudBannersTest : public testing::Test, public Testing::ViewerFixture {
protected:
    CloudBannersTest() : ViewerFixture({.cloudMode = true}) {}

    void post(const std::string& id, std::int64_t time, const std::string& from = "ann@example.com",
              const std::string& parent = {}) {
        chat->add({.id = id, .parent = parent, .from = from, .time = time, .text = "hi"});
    }
    std::vector<std::string> banners() { return bannerCalls(pageCalls()); }
};

TEST_F(CloudBannersTest, AReadTimeBeforeTheHeldMessagesFetchesAroundItAndShowsNoBanner) {
    post("a", 10);
    post("b", 20);
    chat->setReadState(false, 5);
    const Testing::LogCapture log;
    viewer->loadConversation("c1");
    EXPECT_THAT(banners(), IsEmpty());
    EXPECT_THAT(log.messages(VaskelLogLevel::Info), Contains("can not find the first id of the pair"));
    EXPECT_THAT(chat->requests.fetches, ElementsAre(InMemory::Fetch{.time = 5, .backward = true},
                                                    InMemory::Fetch{.time = 5, .backward = false}));
}

TEST_F(CloudBannersTest, OnlySomebodyElsesTopLevelTextOrFileCarriesTheBanner) {
    const struct {
        const char* name;
        InMemory::Message after;
    } cases[] = {
        {"the user's own", {.id = "c", .from = "me@example.com", .time = 30, .text = "mine"}},
        {"a reply", {.id = "c", .parent = "a", .from = "ann@example.com", .time = 30, .text = "re"}},
        {"a notice", {.id = "c", .time = 30, .information = InformationType::SendingFailure}},
    };
    for (const auto& [name, after] : cases) {
        Testing::ViewerFixture cloud({.cloudMode = true});
        cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10, .text = "hi"});
        cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20, .text = "hi"});
        cloud.chat->add(after);
        cloud.chat->setReadState(false, 20);
        const Testing::LogCapture log;
        cloud.viewer->loadConversation("c1");
        EXPECT_THAT(bannerCalls(cloud.pageCalls()),
                    Not(Contains(testing::StartsWith("updateNewMessagesButton"))))
            << name;
        EXPECT_THAT(log.messages(VaskelLogLevel::Info), Contains("can not find the second id of of the pair"))
            << name;
        EXPECT_THAT(cloud.chat->requests.fetches, IsEmpty()) << name;
    }
}

TEST_F(CloudBannersTest, ABurstAtAFocusedPageAtTheBottomIsShownWholeAndReadWithoutABanner) {
    addRoots(3);
    viewer->loadConversation("c1");
    viewer->setMessageViewerInFocus(true, "c1");
    pageCalls();
    addRoots(30, 4);
    const std::vector<std::string> calls = pageCalls();
    EXPECT_THAT(calls, Contains("addMessagesById(c1, " + ids(24, 33) + ", m23)"));
    EXPECT_THAT(bannerCalls(calls), IsEmpty());
    EXPECT_EQ(chat->getLastReadTime(), chat->getMessageById(id(33))->getTimestamp());
}

TEST_F(CloudBannersTest, ArrivalsThatAFocusedPageAtTheBottomDoesNotShowGetTheBanner) {
    openFocusedAwayFromTheNewest();
    addRoots(30, 31);
    EXPECT_THAT(banners(), ElementsAre("updateNewMessagesButton(top, m31)"));
    EXPECT_FALSE(chat->isRead());
}

TEST_F(CloudBannersTest, RepliesAreOfferedByThreadOldestRootFirstAndOnlyForRootsReadBefore) {
    post("r2", 30000);
    post("r1", 50000);
    chat->setReadState(true, 100000);
    post("late", 110000);  // a root that came after the last read time
    post("q1", 120000, "bob@example.com", "r1");
    post("own", 130000, "me@example.com", "r1");
    post("q2", 140000, "bob@example.com", "r2");
    post("q3", 145000, "bob@example.com", "r2");
    post("q4", 150000, "bob@example.com", "late");
    chat->setReadState(false, 100000);
    viewer->loadConversation("c1");
    EXPECT_THAT(banners(),
                Contains(R"(updateNewReplyButton(top, [{"firstReplyID": "q2", "lastChangeTimestamp": "145", )"
                         R"("isRead": false}, {"firstReplyID": "q1", "lastChangeTimestamp": "120", )"
                         R"("isRead": false}]))"));
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewerBannersTest, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "Cloud" : "Chat"; });

}  // namespace
}  // namespace VaskelUnified
