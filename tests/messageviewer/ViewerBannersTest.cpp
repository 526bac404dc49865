#include <gmock/gmock.h>

#include "ViewerFixture.h"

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

    void request(const std::string& name, const std::string& params) {
        viewer->handleJavascriptRequest(R"({"name":")" + name + R"(","params":)" + params + "}");
    }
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

INSTANTIATE_TEST_SUITE_P(Modes, ViewerBannersTest, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "Cloud" : "Chat"; });

}  // namespace
}  // namespace VaskelUnified
