#include "messageviewer/Browser.h"

#include <gmock/gmock.h>

#include "support/FakeClient.h"
#include "support/LogCapture.h"

namespace VaskelUnified {
namespace {

class BrowserTest : public testing::Test {
protected:
    void expectSent(const std::string& script, const std::string& logged = "") {
        EXPECT_THAT(page->take(), testing::ElementsAre(script));
        EXPECT_EQ(log.messages(VaskelLogLevel::Info), logged.empty() ? Texts() : Texts{logged}) << script;
        log.clear();
    }

    using Texts = std::vector<std::string>;
    Testing::LogCapture log;
    std::shared_ptr<Testing::RecordingBrowser> page = std::make_shared<Testing::RecordingBrowser>();
    Browser browser{page};
};

// In Base64, "c" is Yw== and "h" is aA==.
TEST_F(BrowserTest, MessageCallsCarryTheirArgumentsInOrder) {
    browser.loadConversation("c", true, "h", "s", -5, "m", "b", false);
    expectSent("messageManager.loadConversation('Yw==', 'true', 'aA==', 's', '-5', 'm', 'b', 'false');");
    browser.addMessages("c", "h", "m");
    expectSent("messageManager.addMessagesById('Yw==', 'aA==', 'm');",
               "escapeConversationId: Yw==, previousMsgId: m");
    browser.addMessagesAtTime("", "h", -1500);
    expectSent("messageManager.addMessages('', 'aA==', '-1');");
    browser.updateMessage("c", "m", "h");
    expectSent("messageManager.updateMessage('Yw==', 'm', 'aA==');",
               "escapeConversationId: Yw==, messageId: m");
    browser.updateMessageId("c", "m", "n");
    expectSent("messageManager.updateMessageId('Yw==', 'm', 'n');",
               "escapeConversationId: Yw==, old messageId: m, new messageId: n");
    browser.updateFile("c", "m", 2, "h");
    expectSent("messageManager.updateFile('Yw==', 'm', '2', 'aA==');",
               "escapeConversationId: Yw==, messageId: m, fileIndex: 2");
    browser.updateFileProgress("c", "m", 2, 0xFFFFFFFF);
    expectSent("messageManager.updateFileProgress('Yw==', 'm', '2', '4294967295');");
    browser.ECMFileRefreshFinished("f");
    expectSent("messageManager.fileRefreshed('f', 'copyOrRefresh');", "ECMFileRefreshFinished: f");
}

TEST_F(BrowserTest, ContactAndPageCallsKeepTheirForms) {
    browser.updateInitialAvatar("c", "AB", "#111111", "#222222");
    expectSent("contactManager.updateInitialAvatar('Yw==', 'AB', '#111111', '#222222');");
    browser.updateDisplayName("c", "h");
    expectSent("contactManager.updateDisplayName('Yw==', 'aA==');");
    browser.removeAvatar("c");
    expectSent("contactManager.removeAvatarInPhotoStyleSheet('Yw==');");
    browser.updateTimestampFormatStyle("H:m", true);
    expectSent("messageManager.setTimeStampFormatType('H:m', 'true')");
    browser.updateLoadingCapability(true, false);
    expectSent("updateLoadingCapability('true', 'false');", "backward: 1, canLoadMore: 0");
    browser.clearConversationContent();
    expectSent("clearConversationContent();");
    browser.focusOnBoundaryMessage(false);
    expectSent("focusMessageHandle.focusOnBoundaryMessage(false);", "focusOnBoundaryMessage, backward:0");
}

TEST_F(BrowserTest, ARawTextCannotLeaveItsString) {
    browser.scrollToMessage("\\');f('\r\n\u2028\u2029{{1}}", 3);
    expectSent(R"js(scrollToMessage('\\\');f(\'\r\n\u2028\u2029{{1}}', '3');)js");
}

TEST_F(BrowserTest, AReplyEntryThatIsNotUtf8IsLeftOut) {
    browser.updateNewRepliesButton("top", {{false, 1, "\xFF"}, {true, 2500, "it's \"r\""}});
    expectSent(
        R"js(messageManager.updateNewReplyButton('top', '[{"firstReplyID": "it\'s \\"r\\"", "lastChangeTimestamp": "2", "isRead": true}]'))js");
    browser.updateNewRepliesButton("none", {});
    expectSent("messageManager.updateNewReplyButton('none', '[]')");
}

TEST_F(BrowserTest, ThePageGetsAllFifteenWords) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    for (const int id : {1, 7, 8, 9, 10, 11, 12, 13, 14, 45, 50, 51, 52}) {
        loader->strings[id] = std::to_string(id);
    }
    loader->strings[6] = "aujourd'hui é";
    browser.initLocalizedStrings(loader);
    expectSent(
        R"js(localizationManager.initLocalizedStrings('{"today": "aujourd\'hui é", "yesterday": "7", )js"
        R"js("monday": "8", "tuesday": "9", "wednesday": "10", "thursday": "11", "friday": "12", )js"
        R"js("saturday": "13", "sunday": "14", "newMessages": "1", "newReplies": "45", "lastReply": "", )js"
        R"js("fetchFailed": "51", "retry": "52", "deleteMessage": "50"}');)js");

    // Without a loader, as where the loader has no text.
    browser.initLocalizedStrings(nullptr);
    expectSent(
        R"js(localizationManager.initLocalizedStrings('{"today": "", "yesterday": "", "monday": "", )js"
        R"js("tuesday": "", "wednesday": "", "thursday": "", "friday": "", "saturday": "", "sunday": "", )js"
        R"js("newMessages": "", "newReplies": "", "lastReply": "", "fetchFailed": "", "retry": "", )js"
        R"js("deleteMessage": ""}');)js");
}

TEST_F(BrowserTest, AWordThatIsNotUtf8IsSentMendedAndLoggedAndTheOthersStayAsTheyAre) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    const struct {
        std::string word;
        std::string sent;
    } cases[] = {
        {"\xFF", "\uFFFD"},
        {"Mont\xE9", "Mont\uFFFD"},                // Latin-1
        {"\xC3(\xC3\xA9", "\uFFFD(\u00E9"},        // a lead byte without its tail, then a good one
        {"ab\xF0\x9F\x98", "ab\uFFFD"},            // cut short at the end
        {"\xED\xA0\x80!", "\uFFFD\uFFFD\uFFFD!"},  // a surrogate, which UTF-8 does not carry
        {"\xC0\xAF", "\uFFFD\uFFFD"},              // an overlong slash
    };
    for (const auto& [word, sent] : cases) {
        loader->strings = {{9, word}, {45, "New replies"}};
        browser.initLocalizedStrings(loader);
        const auto scripts = page->take();
        ASSERT_EQ(scripts.size(), 1u) << sent;
        EXPECT_THAT(scripts[0],
                    testing::HasSubstr(R"("monday": "", "tuesday": ")" + sent + R"(", "wednesday": "")"))
            << sent;
        EXPECT_THAT(scripts[0], testing::HasSubstr(R"("newReplies": "New replies")")) << sent;
        EXPECT_THAT(log.messages(VaskelLogLevel::Warning),
                    testing::ElementsAre("localized text 9 for tuesday is not UTF-8; its ill-formed bytes "
                                         "become U+FFFD"))
            << sent;
        log.clear();
    }
}

}  // namespace
}  // namespace VaskelUnified
