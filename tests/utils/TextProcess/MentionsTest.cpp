/*
 * Checks how a span that links to a contact turns into the client's mention template, and how a
 * cloud service's mention element turns into fixed mention markup. The template cases go through
 * the fixture's preprocess and compare exact text, some of them log lines too. One randomized test
 * drives the mention and emoticon callbacks through processXml by hand, to show when the emoticon
 * pass may read the original instead of the mention pass's output.
 */
#include <coreutils/XmlProcessor.h>
#include "RichTextFixture.h"
#include "utils/TextProcess/ContactMentionsXmlProcessorCallback.h"
#include "utils/TextProcess/EmoticonXmlProcessorCallback.h"

#include <random>

namespace VaskelUnified::Testing {
namespace {

using Mentions = RichTextFixture;

// The address in the name must not become a link of its own, which the log line confirms. The "$1"
// in the name must come out as typed: text put into the template is not searched for placeholders
// again.
TEST_F(Mentions, AContactSpanBecomesTheTemplateAndGetsNoLink) {
    EXPECT_EQ(preprocess("<span href='xmpp:a@example.com'>b@example.com &amp; $1</span>!"),
              R"(<m uri="a@example.com" type="person">b@example.com &amp; $1</m>!)");
    EXPECT_THAT(log.messages(), testing::Contains("Mention detected, not inserting hyperlink."));

    // Tag and scheme match in capitals too, so "IM:" is still a contact, while "sip:" leaves the
    // span alone. The "$3" that lands in the uri is not replaced by the name A.
    services.config->set("hardening_xmpp_payload", "false");
    expectPreprocessed({{"<SPAN href='IM:$3&amp;'>A</SPAN>", R"(<m uri="$3&amp;" type="person">A</m>)"},
                        {"<span href='sip:a'>A</span>", R"(<span href="sip:a">A</span>)"}});
}

TEST_F(Mentions, AMentionEndsWithItsOwnSpan) {
    // The inner closing span after Lee does not end the mention. The name keeps its words without
    // the tags, and the br turns into the space in "Ann Lee!". A self-closed contact span leaves
    // nothing behind, and the address after it is linked as ordinary text.
    expectPreprocessed({{"<p><span href='xmpp:a@b.c'><b>Ann</b><br/><span>Lee</span>!</span>x</p>y",
                         R"(<p><m uri="a@b.c" type="person">Ann Lee!</m>x</p>y)"},
                        {"<p><span href='xmpp:a@b.c'/>http://a.example</p>y",
                         R"(<p><a href="http://a.example">http://a.example</a></p>y)"},
                        {"<b><br>x</br>y</b>z", "<b><br/>xy</b>z"}});
}

TEST_F(Mentions, WithoutATemplateTheSpanStays) {
    // An empty template counts as not configured: the span keeps its href, and the pass logs why.
    processor->setContactMentionTemplate("");
    const std::string text = R"(<span href="xmpp:a@b.c">A</span>)";
    EXPECT_EQ(preprocess(text), text);
    EXPECT_THAT(log.messages(), testing::IsSupersetOf({"contact replacement format not defined",
                                                       "is not parsing contact mention"}));
}

// So the pass may ride along with the emoticon pass on such a document, and only log.
TEST_F(Mentions, APassThatWouldCopyEveryNodeLeavesTheNextPassTheSameNodes) {
    using OstrimCoreUtils::XmlUtils::XmlProcessor::processXml;
    constexpr std::string_view kPieces[] = {"a",
                                            " ",
                                            "\n",
                                            ":)",
                                            "(y)",
                                            "&amp;",
                                            "&#39;",
                                            "\"",
                                            "<!--c-->",
                                            "<?p x?>",
                                            "<![CDATA[:)]]>",
                                            "<br/>",
                                            "<br></br>",
                                            "<BR>x</BR>",
                                            "<img src='i'/>",
                                            "<img></img>",
                                            "<p/>",
                                            "<b>x</b>",
                                            "<span>x</span>",
                                            "<SPAN/>",
                                            "<span href='xmpp:a@b.c'>Ann</span>",
                                            "<a href='x'>:)</a>"};
    processor->addEmoticon("(y)", "yes.gif", "");
    auto* const imService = dynamic_cast<TextProcessUtil::TextProcessorImpl*>(processor.get());
    // Returns the success flag with the text. Naming output in the same expression works because
    // the pair's constructor takes it by reference and copies it after processXml has run.
    const auto emoticonPass = [&](const std::string& document) {
        TextProcessUtil::EmoticonXmlProcessorCallback emoticons(imService, false);
        std::string output;
        return std::pair(processXml(document, output, emoticons), output);
    };

    std::minstd_rand random;  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same on every run
    int copied = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string document = "<span>";
        for (auto count = random() % 6; count > 0; --count) {
            document += kPieces[random() % std::size(kPieces)];
        }
        document += "</span>";
        // Alternates between no template and one, since copiesEveryNode sees just the document and
        // its answer has to hold for both.
        processor->setContactMentionTemplate(round % 2 == 0 ? "" : "$3");
        if (!TextProcessUtil::ContactMentionsXmlProcessorCallback::copiesEveryNode(document)) {
            continue;
        }
        ++copied;
        TextProcessUtil::ContactMentionsXmlProcessorCallback mentions(imService);
        std::string withMentions;
        ASSERT_TRUE(processXml(document, withMentions, mentions)) << document;
        ASSERT_EQ(emoticonPass(document), emoticonPass(withMentions)) << document;
    }
    // Without this, a copiesEveryNode that refused nearly all documents would let the loop pass
    // with almost nothing compared.
    EXPECT_GT(copied, 300);
    EXPECT_FALSE(TextProcessUtil::ContactMentionsXmlProcessorCallback::copiesEveryNode("<b>a</b>"));
}

TEST_F(Mentions, TheCloudServicesMarkupBecomesMentionElements) {
    const std::string theirs =
        "<tolda-mention id='i' data-object-type='person' data-object-id='7'>Zoë</tolda-mention>";
    const std::string ours = R"(<mention displayType="mention" type="person" uri="7">Zoë</mention>)";
    // The object type becomes type, the object id becomes uri, and the plain id is dropped; an
    // element with just the class gets person and an empty uri. Where a mention was replaced, the
    // text comes back in HTML form, with no slash in the br. Otherwise it stays as written, as
    // does a mention in the second of two paragraphs.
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
