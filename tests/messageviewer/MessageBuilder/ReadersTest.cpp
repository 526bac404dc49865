/*
 * Checks the HTML for the people who have read a chat: avatars for the first of them and a badge
 * for the others. readersHtml stores the readers in the chat and renders them with a new
 * ReadersBuilder that looks people up in the fixture's participant cache. The tooltip of the badge
 * also travels through that cache to its callbacks, where the listener records it, so the tests
 * look at both the HTML and the reported tooltips.
 */
#include "RenderFixture.h"
#include "messageviewer/ReadersBuilder/ReadersBuilder.h"

namespace VaskelUnified::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Records the tooltips in the order of their arrival, empty ones included, and ignores the other
// notifications.
struct TooltipListener : ParticipantCacheCallback {
    void onDisplayNameChanged(const std::string&, const std::string&) override {}
    void onNameInitialsChanged(const std::string&, const std::string&, std::uint32_t,
                               std::uint32_t) override {}
    void onExternalDomainChanged(const std::string&, const std::string&) override {}
    void onIsBotChanged(const std::string&, bool) override {}
    void onAvatarChanged(const std::string&, const std::string&) override {}
    void onPresenceChanged(const std::string&, std::int32_t) override {}
    void onExtraReadersTooltipChanged(const std::string& tooltip) override { tooltips.push_back(tooltip); }

    std::vector<std::string> tooltips;
};

/// How often `part` occurs in `text`.
std::size_t count(std::string_view text, std::string_view part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

class ReadersTest : public RenderFixture {
protected:
    // The listener is declared further down but exists by now, since member initializers run
    // before the constructor body.
    ReadersTest() { participants->addCallback(listener); }

    std::string readersHtml(std::size_t readerCount, BuilderMode mode) {
        std::vector<std::string> uris;
        // Numbering starts at 1, so three readers are r1 to r3; a count of 0 gives an empty list.
        for (std::size_t n = 1; n <= readerCount; ++n) {
            uris.push_back("r" + std::to_string(n) + "@example.com");
        }
        chat->setReaders(uris);
        ReadersBuilder builder(mode);
        builder.setParticipantCache(participants);
        return builder.getVisibleReadersHTML(chat->getReaders());
    }

    const std::shared_ptr<TooltipListener> listener = std::make_shared<TooltipListener>();
};

TEST_F(ReadersTest, OnlyTheCloudShowsReaders) {
    EXPECT_EQ(readersHtml(3, BuilderMode::Xmpp), "");
    EXPECT_EQ(readersHtml(3, BuilderMode::Basic), "");
    EXPECT_THAT(listener->tooltips, IsEmpty());
}

TEST_F(ReadersTest, AReaderIsAClickableAvatarWithTheBadgeHiddenWhenNobodyIsLeft) {
    // The name has to be known before rendering. Its "<" must come out escaped in the tooltip, the
    // label and the initials, where "R<" becomes R&lt;.
    services.contacts->contact("r1@example.com", "Rae <One>");
    EXPECT_EQ(
        readersHtml(1, BuilderMode::Cloud),
        R"(<span class="readersContainer"><div class="avatarContainer reader" contactid="r1@example.com" )"
        R"(contactpresence="unknown" contacttype="person" state="none" tooltip="Rae &lt;One&gt;" )"
        R"(aria-label="Rae &lt;One&gt;" role="button" )"
        R"~(onclick="palvexEventHandle.handleAvatarClickEvent(event)"><div class="initialAvatar" value="R&lt;" )~"
        R"(style="color: ; background: #E8EAED;"></div><img class="avatar" draggable="false" )"
        R"(contactid="r1@example.com" contacttype="person"><div class="indicator">)"
        R"(<img src="images/istyping.gif"></div></div></span><span class="extraReadersContainer" tooltip="" )"
        R"(style = "display:none;" extranum=""></span>)");
    // One empty tooltip is still reported, though nobody is left for the badge.
    EXPECT_THAT(listener->tooltips, ElementsAre(""));
}

TEST_F(ReadersTest, TheBadgeCountsAndNamesTheReadersBeyondTheAvatars) {
    struct Case {
        std::size_t readers;
        BuilderMode mode;
        std::size_t avatars;
        std::string_view extraNumber;
        std::size_t names;
        std::string_view restNumber;
    };
    // Of 40 readers 8 get an avatar, which leaves 32 for the badge, "+32". The tooltip names 29 of
    // those, and the remaining 3 give "+3". In BasicCloud 10 readers make 6 avatars and "+4", with
    // no names at all.
    const Case cases[] = {
        {5, BuilderMode::Cloud, 5, "", 0, ""},
        {40, BuilderMode::Cloud, 8, "+32", 29, "+3"},
        {10, BuilderMode::BasicCloud, 6, "+4", 0, "+4"},
        {0, BuilderMode::Cloud, 0, "", 0, ""},
    };
    for (const Case& each : cases) {
        const std::string html = readersHtml(each.readers, each.mode);
        EXPECT_EQ(count(html, R"(class="avatarContainer reader")"), each.avatars) << each.readers;
        // Each name ends with a line break, written escaped or plain, so both spellings together
        // give the number of names.
        EXPECT_EQ(count(html, "&lt;br&gt;") + count(html, "<br>"), each.names) << each.readers;
        EXPECT_THAT(html, HasSubstr("extranum=\"" + std::string(each.restNumber) + "\">" +
                                    std::string(each.extraNumber) + "</span>"));
        EXPECT_EQ(html.find("handleAvatarClickEvent") != std::string::npos,
                  each.mode == BuilderMode::Cloud && each.readers > 0);
    }
    // Modes 3 tell the cache whom the tooltip names, mode 1 never does.
    ASSERT_THAT(listener->tooltips, SizeIs(3));
    // Entry 1 belongs to the row with 40 readers, as the BasicCloud row reports nothing. Avatars
    // take r1 to r8, so the names begin with r9, shown by address because no contact was created.
    EXPECT_THAT(listener->tooltips[1], testing::StartsWith("r9@example.com<br>r10@example.com<br>"));
}

}  // namespace
}  // namespace VaskelUnified::Testing
