/*
 * Checks the HTML document that AutoSaveBuilder makes of a chat's messages. Each test puts
 * messages into the chat that the fixture provides, has a builder render a list of them, and then
 * looks for exact pieces of markup or at the order of the table rows. The tests of order go
 * through a small scanner that reduces each row to a short label, which keeps them independent of
 * the markup inside the cells. The expected dates and times are those of one fixed instant, which
 * the dated messages use as it is or with an offset.
 */
#include "RenderFixture.h"
#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"

namespace VaskelUnified::Testing {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using Info = InformationType;

// Message times count microseconds, so an offset such as 7200 * kSecond is two hours, and a plain
// + 1 is a single microsecond.
constexpr std::int64_t kSecond = 1'000'000;
/// 14 November 2023, 22:13:20 UTC.
constexpr std::int64_t kTime = 1'700'000'000 * kSecond;

/// The rows of the document, each reduced to its class and, for sender rows, the name.
std::vector<std::string> rowsOf(std::string_view document) {
    std::vector<std::string> rows;
    // Only a "tr" that has a class starts a row here. A warning notice nests a table whose own
    // "tr" has none, so it is passed over and the notice still counts once.
    for (std::size_t at = document.find("<tr class=\""); at != std::string_view::npos;
         at = document.find("<tr class=\"", at + 1)) {
        // The 11 is the length of the text searched for, so "cell" points at the first letter of
        // the class. The first cell stands for the whole row: for a message that is the text cell,
        // and the time cell after it is not read.
        const std::size_t cell = document.find("<td class=\"", at) + 11;
        std::string row(document.substr(cell, document.find('"', cell) - cell));
        if (row == "buddyName" || row == "dateRollover") {
            // The text ends at the next angle bracket, so a name is compared as the HTML writes
            // it. An unescaped "Bob <B>" would be cut to "Bob " and fail the comparison.
            const std::size_t text = document.find('>', cell) + 1;
            row += " " + std::string(document.substr(text, document.find('<', text) - text));
        }
        rows.push_back(row);
    }
    return rows;
}

class TranscriptTest : public RenderFixture {
protected:
    // The angle brackets in Bob's name let the tests that show him check its escaping as well.
    TranscriptTest() { services.contacts->contact("bob@example.com", "Bob <B>"); }

    // Makes a new builder for each call and renders what the chat holds at that moment, so a test
    // may add messages and call it again.
    std::string transcript() { return AutoSaveBuilder(loader, chat).getMessagesHTML(chat->getMessages()); }
};

// The only message is history, so the table closes right after its columns, with no date, sender
// or message row. The frame of the document is written all the same. A null list differs from a
// list with nothing to show: it gives an empty string and a log entry.
TEST_F(TranscriptTest, HistoryIsLeftOutOfTheDocument) {
    chat->add({.id = "h", .from = "ann@example.com", .body = "old", .history = true});
    const std::string document = transcript();
    EXPECT_THAT(document, StartsWith(R"(<!DOCTYPE html><head><meta content="text/html; charset=UTF-8" )"
                                     R"(http-equiv="Content-Type"/><style>body{)"));
    EXPECT_THAT(document, EndsWith(R"(</style></head><body><table id="messageTable" class="messageTable">)"
                                   R"(<colgroup><col/><col id="timeStampCol" width="50px"/></colgroup>)"
                                   R"(</table></body></html>)"));
    EXPECT_EQ(AutoSaveBuilder(loader, chat).getMessagesHTML(nullptr), "");
    EXPECT_THAT(log.messages(), testing::Contains("messages is empty."));
}

TEST_F(TranscriptTest, TheStylesheetStylesEveryClassTheRowsUseAndCarriesItsIcons) {
    const std::string document = transcript();
    const std::string sheet = document.substr(0, document.find("</style>"));
    // The opening brace is part of each selector. Without it, ".FT-warning" would also be found in
    // ".FT-warningdetails", and the loss of its own rule would go unnoticed.
    for (const std::string_view selector :
         {"body{", ".messageTable{", ".buddyName{", ".timeStamp{", ".dateRollover{", ".msgText{",
          ".FT, .FT-historical{", ".FT-details{", ".FT-fileicon{", ".FT-filedetails{",
          ".FT-filedetails .FT-filename{", ".FT-filesize{", ".FT-white-alert{", "td.FT-large-fileicon{",
          "td.FT-warning-text{", ".FT-warningdetails{", ".FT-warning{"}) {
        EXPECT_THAT(sheet, HasSubstr(selector));
    }
    EXPECT_THAT(sheet,
                HasSubstr(".FT-fileicon{float:left;margin-right:9pt;margin-top:3pt;width:18pt;height:18pt;"
                          "background-repeat:no-repeat;background-size:contain;"
                          "background-image:url(data:image/svg+xml;base64,PHN2Zy"));
    std::size_t icons = 0;
    for (std::size_t at = sheet.find("data:image/svg+xml;base64,"); at != std::string::npos;
         at = sheet.find("data:image/svg+xml;base64,", at + 1)) {
        ++icons;
    }
    // Each picture is embedded as a data URL, so a rule that gains or loses one changes this
    // count.
    EXPECT_EQ(icons, 7U);
}

TEST_F(TranscriptTest, DaysAndSendersGetARowWhenTheyChange) {
    chat->add({.id = "1", .from = "ann@example.com", .time = kTime, .body = "<b>one</b>"});
    chat->add({.id = "2", .from = "ann@example.com", .time = kTime + kSecond, .body = "two"});
    // 22:13:20 plus 7200 seconds is 00:13:20 on the next day. That brings a date row but no second
    // name row for Ann, because a new day alone is not a change of sender.
    chat->add({.id = "3", .from = "ann@example.com", .time = kTime + 7200 * kSecond, .body = "three"});
    chat->add({.id = "4", .from = "bob@example.com", .time = kTime + 7201 * kSecond, .body = "four"});
    chat->add({.id = "5", .from = "ann@example.com", .time = kTime + 7202 * kSecond, .body = "five"});
    const std::string document = transcript();
    EXPECT_THAT(rowsOf(document),
                ElementsAre("dateRollover 14 November 2023", "buddyName Ann Lee", "msgText normalMsgText",
                            "msgText normalMsgText", "dateRollover 15 November 2023", "msgText normalMsgText",
                            "buddyName Bob &lt;B&gt;", "msgText normalMsgText", "buddyName Ann Lee",
                            "msgText normalMsgText"));
    // The markup of a body is passed through, unlike that of a name, which is escaped.
    EXPECT_THAT(document, HasSubstr(R"(<tr class="msg"><td class="msgText normalMsgText"><b>one</b></td>)"
                                    R"(<td class="timeStamp">10:13PM</td></tr>)"));
}

// Bob's notice is drawn without a name row and does not make him the current sender, so his next
// message still gets one. Ann's joining leaves no row at all, and her name returns with her next
// message because Bob's was the last one shown.
TEST_F(TranscriptTest, TheSenderOfANoticeGetsARowForTheirNextMessage) {
    chat->add({.id = "1", .from = "ann@example.com", .time = kTime, .body = "one"});
    chat->add(
        {.id = "2", .from = "bob@example.com", .time = kTime + 1, .information = Info::IMToBlockedUser});
    chat->add({.id = "3", .from = "bob@example.com", .time = kTime + 2, .body = "three"});
    chat->add(
        {.id = "4", .from = "ann@example.com", .time = kTime + 3, .event = ParticipantEventType::Joined});
    chat->add({.id = "5", .from = "ann@example.com", .time = kTime + 4, .body = "five"});
    EXPECT_THAT(rowsOf(transcript()),
                ElementsAre("dateRollover 14 November 2023", "buddyName Ann Lee", "msgText normalMsgText",
                            "msgText normalMsgText", "buddyName Bob &lt;B&gt;", "msgText normalMsgText",
                            "buddyName Ann Lee", "msgText normalMsgText"));
}

TEST_F(TranscriptTest, TheUserHasTheirColourAndOthersOnePickedByTheirNumber) {
    chat->add({.id = "1", .from = "me@example.com", .time = kTime, .body = "x"});
    // The numbers 0, 11 and 22 share a colour while 12 has another, so the choice repeats after
    // eleven. The -1 covers a negative number, which must get a colour too.
    const std::pair<std::int32_t, std::string_view> picks[] = {
        {0, "#1ba0d7"}, {11, "#1ba0d7"}, {22, "#1ba0d7"}, {12, "#23a692"}, {-1, "#2c9692"}};
    for (const auto& [index, color] : picks) {
        const std::string uri = "p" + std::to_string(index) + "@example.com";
        chat->participant(uri)->colorIndex = index;
        chat->add({.id = uri, .from = uri, .time = kTime, .body = "x"});
        chat->add({.id = "me" + uri, .from = "ME@example.com", .time = kTime, .body = "x"});
    }
    const std::string document = transcript();
    EXPECT_THAT(document, HasSubstr(R"(<td class="buddyName" style="color:#14a792">Me</td>)"));
    for (const auto& [index, color] : picks) {
        EXPECT_THAT(document, HasSubstr("color:" + std::string(color) + "\">p" + std::to_string(index)))
            << index;
    }
}

TEST_F(TranscriptTest, FilesAndScreenCapturesShowTheirFirstFile) {
    // The size is 1024 to the third power, which the row shows as "1.0 GB". The body follows the
    // frame of the file inside the same cell.
    chat->add({.id = "1",
               .from = "ann@example.com",
               .time = kTime,
               .body = "<i>note</i>",
               .files = {{.name = "a<b>.zip", .size = 1073741824}, {.name = "second.txt"}}});
    // The path contains a round bracket followed by a quote, which would end a plain raw string;
    // hence the "~" delimiter. Copied unchanged, the quotes would close the picture's source
    // attribute, so the expected URL has them as "%22".
    chat->add({.id = "2",
               .from = "ann@example.com",
               .time = kTime,
               .body = "<i>shot</i>",
               .files = {{.localPath = R"~(C:\a" onerror="f()".png)~", .type = FileType::ScreenCapture}}});
    // A file message that has no file leaves no row. The four rows counted below are the date, the
    // sender and the two messages before this one.
    chat->add({.id = "3", .from = "ann@example.com", .time = kTime, .kind = MessageKind::File});
    const std::string document = transcript();
    EXPECT_THAT(document,
                HasSubstr(R"(<tr class="msg"><td class="msgText normalMsgText"><div class="FT">)"
                          R"(<div class="FT-details"><div class="FT-fileicon"> </div>)"
                          R"(<div class="FT-filedetails"><span class = "FT-filename">a&lt;b&gt;.zip</span>)"
                          R"(<p><span class="FT-filesize">1.0 GB</span></p></div></div></div><i>note</i>)"
                          R"(</td><td class="timeStamp">10:13PM</td></tr>)"));
    EXPECT_THAT(
        document,
        HasSubstr(R"~(<img alt = "Screen capture"  src = "file:///C:%5Ca%22%20onerror%3D%22f%28%29%22.png">)~"
                  R"(</div><i>shot</i></div></td>)"));
    EXPECT_EQ(document.find("second.txt"), std::string::npos);
    EXPECT_EQ(rowsOf(document).size(), 4U);
}

// The browser reads the picture's source as a URL, where "#" starts a fragment, "?" a query, "%" an
// escape and a backslash a separator, and a line break is dropped.
TEST_F(TranscriptTest, AScreenCaptureNamesItsFileByAFileUrl) {
    // The percent sign is itself escaped, so "%41" becomes "%2541" and is not read back as "A". A
    // letter outside ASCII is escaped byte by byte in UTF-8, two escapes for the é. A character
    // reference in a path is not resolved: its ampersand becomes "%26". Of a doubled slash at the
    // start one remains.
    const std::pair<std::string_view, std::string_view> paths[] = {
        {"/srv/ann/shot.png", "file:///srv/ann/shot.png"},
        {"/tmp/a#1?x=%41.png", "file:///tmp/a%231%3Fx%3D%2541.png"},
        {"/tmp/back\\slash\nline\r.png", "file:///tmp/back%5Cslash%0Aline%0D.png"},
        {"/tmp/caf\u00e9 &amp; \"q\" 'a'.png", "file:///tmp/caf%C3%A9%20%26amp%3B%20%22q%22%20%27a%27.png"},
        {"//tmp/b.png", "file:///tmp/b.png"},
        {"", ""},  // not on this machine: no source at all, rather than the root's
    };
    for (const auto& [path, url] : paths) {
        const std::shared_ptr<ConversationMessage> message =
            chat->add({.id = std::string(path),
                       .from = "ann@example.com",
                       .files = {{.localPath = std::string(path), .type = FileType::ScreenCapture}}});
        // Renders a list of just this message. The chat itself grows with each path, and a search
        // through all of it could match the row of an earlier one.
        EXPECT_THAT(AutoSaveBuilder(loader, chat)
                        .getMessagesHTML(
                            std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(1, message)),
                    HasSubstr(R"(<img alt = "Screen capture"  src = ")" + std::string(url) + R"(">)"))
            << path;
    }
}

TEST_F(TranscriptTest, NoticesOfFailuresStandInAWarningRow) {
    // In a group chat the notice names its parameter, or "c1" when it has none, but not its
    // sender. The parameter counts as plain text, so "R&D" arrives as "R&amp;D".
    chat->settings.type = ConversationType::GroupChat;
    chat->add(
        {.id = "1", .from = "ann@example.com", .time = kTime, .information = Info::RemotePolicyFailure});
    chat->add({.id = "2",
               .from = "ann@example.com",
               .time = kTime,
               .information = Info::RemotePolicyFailure,
               .parameter = "R&D"});
    chat->add({.id = "3",
               .from = "ann@example.com",
               .time = kTime,
               .information = Info::IMServerLoggingEnabled,
               .parameter = "<logged>"});
    chat->add(
        {.id = "4", .from = "ann@example.com", .time = kTime, .information = Info::GroupChatSessionConflict});
    chat->add({.id = "5", .from = "ann@example.com", .time = kTime, .information = Info::RoomCreated});
    const std::string document = transcript();
    EXPECT_THAT(
        document,
        HasSubstr(
            R"(<tr class="msg"><td class="msgText normalMsgText"><table class="FT FT-warning"><tbody><tr>)"
            R"(<td align = "center" class = "FT-large-fileicon"><div class = "FT-white-alert"></div></td>)"
            R"(<td class = "FT-warning-text"><div class = "FT-warningdetails"><span>c1 cannot chat due )"
            R"(to the organization's policy.</span></div></td></tr></tbody></table></td>)"
            R"(<td class="timeStamp">10:13PM</td></tr>)"));
    EXPECT_THAT(document, HasSubstr("<span>R&amp;D cannot chat due to the organization's policy.</span>"));
    EXPECT_THAT(document, HasSubstr("<span>&lt;logged&gt;</span>"));
    EXPECT_THAT(document, HasSubstr("<span></span>"));
    // One of the five rows is the date, so the five notices leave four: one of them is not drawn.
    EXPECT_EQ(rowsOf(document).size(), 5U);
}

TEST_F(TranscriptTest, OneToOneNoticesNameTheSender) {
    // The name takes the place of "{{0}}" in text 69. The German wording shows that the sentence
    // comes from the loader and not from the built-in English.
    loader->strings[69] = "{{0}} darf nicht.";
    // A name's references are read once, as on the page.
    const std::pair<std::string_view, std::string_view> names[] = {
        {"Ann & Co", "<span>Ann &amp; Co darf nicht.</span>"},
        {"R&amp;D &lt;x&gt;", "<span>R&amp;D &lt;x&gt; darf nicht.</span>"},
    };
    for (const auto& [name, notice] : names) {
        chat->add({.id = std::string(name),
                   .from = "ann@example.com",
                   .name = std::string(name),
                   .time = kTime,
                   .information = Info::RemotePolicyFailure});
        EXPECT_THAT(transcript(), HasSubstr(notice)) << name;
    }
}

}  // namespace
}  // namespace VaskelUnified::Testing
