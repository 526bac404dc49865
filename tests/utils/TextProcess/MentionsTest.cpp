#include "RichTextFixture.h"

namespace VaskelUnified::Testing {
namespace {

using Mentions = RichTextFixture;

TEST_F(Mentions, AContactSpanBecomesTheTemplateAndGetsNoLink) {
    EXPECT_EQ(preprocess("<span href='xmpp:a@example.com'>b@example.com &amp; $1</span>!"),
              R"(<m uri="a@example.com" type="person">b@example.com &amp; $1</m>!)");
    EXPECT_THAT(log.messages(), testing::Contains("Mention detected, not inserting hyperlink."));

    services.config->set("hardening_xmpp_payload", "false");
    expectPreprocessed({{"<SPAN href='IM:$3&amp;'>A</SPAN>", R"(<m uri="$3&amp;" type="person">A</m>)"},
                        {"<span href='sip:a'>A</span>", R"(<span href="sip:a">A</span>)"}});
}

TEST_F(Mentions, AMentionEndsWithItsOwnSpan) {
    expectPreprocessed({{"<p><span href='xmpp:a@b.c'><b>Ann</b><br/><span>Lee</span>!</span>x</p>y",
                         R"(<p><m uri="a@b.c" type="person">Ann Lee!</m>x</p>y)"},
                        {"<p><span href='xmpp:a@b.c'/>http://a.example</p>y",
                         R"(<p><a href="http://a.example">http://a.example</a></p>y)"},
                        {"<b><br>x</br>y</b>z", "<b><br/>xy</b>z"}});
}

TEST_F(Mentions, WithoutATemplateTheSpanStays) {
    processor->setContactMentionTemplate("");
    const std::string text = R"(<span href="xmpp:a@b.c">A</span>)";
    EXPECT_EQ(preprocess(text), text);
    EXPECT_THAT(log.messages(), testing::IsSupersetOf({"contact replacement format not defined",
                                                       "is not parsing contact mention"}));
}

TEST_F(Mentions, TheCloudServicesMarkupBecomesMentionElements) {
    const std::string theirs =
        "<tolda-mention id='i' data-object-type='person' data-object-id='7'>Zoë</tolda-mention>";
    const std::string ours = R"(<mention displayType="mention" type="person" uri="7">Zoë</mention>)";
    for (
        const auto& [input, expected] : std::initializer_list<Case>{
            {"a<br/>" + theirs + "<b/>", "a<br>" + ours + "<b></b>"},
            {"<span><p>" + theirs + "</p></span>", "<span><p>" + ours + "</p></span>"},
            {"<p>a</p><p>" + theirs + "</p>", "<p>a</p><p>" + theirs + "</p>"},
            {"<blockquote><p>a<i class='tolda-mention'>B</i></p></blockquote>",
             R"(<blockquote><p>a<mention displayType="mention" type="person" uri="">B</mention></p></blockquote>)"},
            {"<br/>", "<br/>"},
            {"", ""}}) {
        EXPECT_EQ(pipeline->replaceContactMentions(input), expected);
    }
}

}  // namespace
}  // namespace VaskelUnified::Testing
