/*
 * Runs message text through the text processor's entries and compares the exact result, and in
 * many tests the log as well. The processor takes the templates and emoticons, the pipeline is
 * called for most results, and the configuration switches the filter, the reformatting and the
 * font. Fixed cases pin down single rules. Randomized tests check the code against a second way to
 * the same answer: libxml2's own attribute count, the styles around each character, or the same
 * text written so that it takes a longer road. Templates and configuration are changed midway, so
 * the order of statements within a test matters.
 */
#include <coreutils/XmlUtils.h>

#include "RichTextFixture.h"
#include "utils/TextProcess/CostlyMarkup.h"
#include "utils/TextProcess/Expression.h"
#include "utils/TextProcess/TextHelpers.h"
#include "utils/TextProcess/ValueRules.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <random>
#include <tuple>

namespace VaskelUnified::Testing {
namespace {

using namespace TextProcessUtil;
using namespace OstrimCoreUtils::XmlUtils;
using testing::ElementsAre;
using Preprocessor = RichTextFixture;

TEST_F(Preprocessor, IsRegisteredForAsLongAsTheProcessorLives) {
    // Destroying the processor must take its callback out of the conversation service, and
    // constructing one must put a single new callback in.
    processor.reset();
    EXPECT_TRUE(services.conversations->textCallbacks->all().empty());
    processor = std::make_shared<TextProcessorImpl>();
    EXPECT_EQ(services.conversations->textCallbacks->all().size(), 1U);
    EXPECT_THAT(log.messages(VaskelLogLevel::Info),
                ElementsAre("TextProcessor unregistered", "TextProcessor registered"));
    EXPECT_EQ(log.messages().size(), 2U);

    // With no conversation service to register with, construction and destruction must still work;
    // the temporary in the next line goes through both.
    services.leaveOut<InstantMessageConversationService>();
    EXPECT_EQ(TextProcessorImpl().toString(), "TextProcessorImpl");
}

TEST_F(Preprocessor, TextThatIsNotWellFormedGivesNothing) {
    expectPreprocessed({{"", ""}, {"a < b", ""}});
    // Just "a < b" is reported: the empty text gives an empty result without a warning.
    EXPECT_THAT(warnings(), ElementsAre("InValid xml file:a < b", "xml file validation failed:[a < b]"));
    // The first text would close and reopen a span put around it, so it has to be refused all the
    // same. The explicit length 3 keeps the NUL in the string. XML itself does not define the nbsp
    // entity, yet it is accepted and comes out as U+00A0.
    expectPreprocessed({{"</span><span>", ""},
                        {"\xFF", ""},
                        {std::string("a\0b", 3), ""},
                        {"a&nbsp;b", framed("a\u00A0b")}});
}

TEST_F(Preprocessor, ACommentWithDashesInsideIsNotWellFormed) {
    // Double dashes matter just inside a real comment. In CDATA, in a processing instruction or in
    // an attribute value the same characters are ordinary content, and those from CDATA come out
    // as escaped text.
    expectPreprocessed({{"<!-- a - b -->x", "x"},
                        {"<![CDATA[<!-- -- ]]><?p <!-- -- ?>x", "&lt;!-- -- x"},
                        {"<b title=\"&lt;!-- --\">x</b>", "<b>x</b>"}});
    log.clear();
    EXPECT_EQ(preprocess("x<!-- a -- b -->"), "");
    EXPECT_THAT(warnings(), ElementsAre("InValid xml file:x<!-- a -- b -->",
                                        "xml file validation failed:[x<!-- a -- b -->]"));
}

// The limit is 256: that many attributes still go through as markup, while 257 make the text lose
// its tags. Escapes survive that road at their own level, so a doubly escaped "<" does not become
// a singly escaped one. A comment with inner dashes wins over the attribute count and gives an
// empty result, even beside an element with 300 attributes.
TEST_F(Preprocessor, AnElementWithManyAttributesTakesThePlainTextRoad) {
    // Numbers the attributes a0, a1 and so on to keep the names apart, since XML refuses an
    // element that repeats an attribute.
    const auto element = [](int count, std::string_view value) {
        std::string tag = "<b";
        for (int number = 0; number < count; ++number) {
            tag.append(" a").append(std::to_string(number)).append("='").append(value).append("'");
        }
        return tag + ">x</b> &lt;";
    };
    // Shown without its markup, the text reads as it did with it.
    expectPreprocessed({{element(256, "a=b"), "<b>x</b> &lt;"},
                        {element(257, ""), "x &lt;"},
                        {element(257, "") + "&amp;lt; &#39;&nbsp;", "x &lt;&amp;lt; &#39;\u00A0"},
                        {"<i>" + element(300, "") + "</i><!-- -- -->", ""},
                        // The words of blocks, cells and lines stay apart, as a browser shows them.
                        {"<ul><li>one</li><LI>two</LI></ul>" + element(257, "") +
                             "<br/>y<table><tr><td>A</td>"
                             "<td class='c'>B</td></tr></table><span>C</span>D",
                         "one<br />two<br />x &lt;<br />y<br />A<br />B<br />CD"}});
    // The plain text must still get the reformatting frame, and one call must log one warning, so
    // the log is emptied first.
    log.clear();
    services.config->set("ENABLE_REFORMATTING_INCOMING_MESSAGE", "1");
    EXPECT_THAT(pipeline->preprocessRichText(element(257, ""), false, true, false),
                testing::StartsWith("<div style="));
    EXPECT_THAT(warnings(),
                ElementsAre("an element has more than 256 attributes; the text is shown as plain text"));
}

// Through the other entries of the framework too, what libxml2 would take more than linear time to read
// is not read as markup.
TEST_F(Preprocessor, TheEntriesThatEnrichMarkupReadNoCrowdedElement) {
    // Builds distinct attributes with empty values; append(2, quote) adds the opening and the
    // closing quote. Input uses single quotes, and the double quotes are for expected results,
    // because the writers put those.
    const auto attributes = [](int count, char quote) {
        std::string text;
        for (int number = 0; number < count; ++number) {
            text.append(" a").append(std::to_string(number)).append("=").append(2, quote);
        }
        return text;
    };
    const std::string theirs = "<tolda-mention data-object-type='person' data-object-id='7'";
    // The element brings two attributes of its own, so 255 more make 257 and cross the limit,
    // while the 254 in the next call make 256 and are converted.
    const std::string crowdedMention = theirs + attributes(255, '\'') + ">Zo</tolda-mention>";
    EXPECT_EQ(pipeline->replaceContactMentions(theirs + attributes(254, '\'') + ">Zo</tolda-mention>"),
              R"(<mention displayType="mention" type="person" uri="7">Zo</mention>)");
    EXPECT_EQ(pipeline->replaceContactMentions(crowdedMention), crowdedMention);
    // For the HTML parser, a "<" in a quoted value ends no tag.
    const std::string hiddenMention = theirs + " t='<'" + attributes(254, '\'') + ">Zo</tolda-mention>";
    // Here t is the third attribute, so 254 more again make 257. A count that took the "<" for the
    // start of a new tag would come out too low and let the element through.
    EXPECT_EQ(pipeline->replaceContactMentions(hiddenMention), hiddenMention);

    const std::string anchor = "<a href='http://a.bc'";
    EXPECT_EQ(pipeline->replaceHyperlinksInXhtml(anchor + attributes(255, '\'') + ">x</a>"),
              R"(<a href="http://a.bc")" + attributes(255, '"') + R"(><a href="http://a.bc">x</a></a>)");
    // Either reason is enough to leave the anchors alone: href and 256 more make 257 attributes,
    // and the second text has a comment with inner dashes. With 255 more, as in the call before,
    // the element is at the limit and still read.
    for (const std::string& costly :
         {anchor + attributes(256, '\'') + ">x</a>", anchor + ">x</a><!-- a -- b -->"}) {
        EXPECT_EQ(pipeline->replaceHyperlinksInXhtml(costly), costly);
    }

    const std::string styled = "<b style='color:red'";
    // The style that is to be removed counts too. With 255 others the element is at the limit and
    // loses just its style; with 256 others the text loses its tags altogether.
    EXPECT_EQ(processor->removeStyleAttributes(styled + attributes(255, '\'') + ">x</b> &lt;"),
              "<b" + attributes(255, '"') + ">x</b> &lt;");
    EXPECT_EQ(processor->removeStyleAttributes(styled + attributes(256, '\'') + ">x</b> &lt;"), "x &lt;");
    EXPECT_EQ(processor->removeStyleAttributes(styled + " t='<'" + attributes(256, '\'') + ">x</b>"), "x");

    const std::string mentionsLeft =
        "an element has more than 256 attributes; the mentions are left as they are";
    const std::string anchorsLeft =
        "an element has more than 256 attributes, or a comment holds \"--\"; the anchors are left as they are";
    const std::string plainText = "an element has more than 256 attributes; the text is shown as plain text";
    // One warning for each refused call, in call order: two for mentions, two for anchors, two for
    // styles. The calls at the limit log none.
    EXPECT_THAT(warnings(),
                ElementsAre(mentionsLeft, mentionsLeft, anchorsLeft, anchorsLeft, plainText, plainText));
}

TEST(CostlyMarkup, IsFoundWhereMarkupIsReadAsXmlReadsIt) {
    // Repeats one attribute text. Equal names would not be well-formed XML, but the search counts
    // attributes without comparing their names.
    const auto names = [](int count, std::string_view attribute) {
        std::string tag = "<b";
        for (int number = 0; number < count; ++number) {
            tag.append(" ").append(attribute);
        }
        return tag + ">";
    };
    // In the second case the third dash puts a double dash before the end of the comment. Where
    // substr(2) cuts off the start of the tag, the 300 words sit in a quoted value with no "<"
    // among them and are not attributes. A text with both kinds, as in the last case, is reported
    // for its dashes, which fits the empty result that preprocess gives for such a text.
    const std::pair<std::string, CostlyMarkup> cases[] = {
        {"<!----><!-- - -->x<!-- a", CostlyMarkup::None},
        {"<!-- a --->", CostlyMarkup::DashesInComment},
        {"<![CDATA[<!-- -- ]]><?p <!-- -- ?><b t='-- -->'/>", CostlyMarkup::None},
        {"<![CDATA[ <!-- -- ", CostlyMarkup::None},
        {names(256, "a=''"), CostlyMarkup::None},
        {names(257, "a"), CostlyMarkup::ManyAttributes},
        {names(257, "a=b"), CostlyMarkup::ManyAttributes},
        {"<b t='>" + names(300, "a").substr(2) + "'>", CostlyMarkup::None},
        // libxml2 reads on from a "<" in a value, or in a tag, as from markup.
        {"<b t='" + names(300, "a") + "'>", CostlyMarkup::ManyAttributes},
        {"<b t='x><!-- -- -->", CostlyMarkup::DashesInComment},
        {"<b t='<!-- --'/>", CostlyMarkup::DashesInComment},
        {"<b t=\"x<!-- -- -->\"/>", CostlyMarkup::DashesInComment},
        {"<b <!-- -- -->", CostlyMarkup::DashesInComment},
        {names(257, "a") + "<!-- -- -->", CostlyMarkup::DashesInComment}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(findCostlyMarkup(text), expected) << text;
    }
}

/// The most attributes of any one element that libxml2's HTML parser makes of the text.
std::size_t mostAttributesAsParsed(const std::string& text) {
    const XmlDoc document = parseHtml(text);
    std::size_t most = 0;
    // A stack of nodes still to visit, so deep nesting does not use up the call stack. Null
    // pointers may go in, from a text that gave no document or from a node without sibling or
    // child, and are skipped when taken out.
    std::vector<const xmlNode*> pending{document ? xmlDocGetRootElement(document.get()) : nullptr};
    while (!pending.empty()) {
        const xmlNode* const node = pending.back();
        pending.pop_back();
        if (node) {
            std::size_t count = 0;
            for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
                ++count;
            }
            most = std::max(most, count);
            pending.push_back(node->next);
            pending.push_back(node->children);
        }
    }
    return most;
}

// The scan may count too many attributes but not too few, since a low count would let a crowded
// element reach the parser. The fixed cases want the same exact number from both, and the random
// texts want at least the parser's.
TEST(CostlyMarkup, CountsAtLeastTheAttributesThatTheHtmlParserReads) {
    // A name is cut after 100 characters. With "b9" after the cut, the rest starts with a letter
    // and is read as a second name with its quoted value, which makes 2. With "9" after the cut no
    // name starts, the quote opens no value, and c and d count as names: 1 + 2 = 3. The "@" case
    // goes the same way from its first character, leaving a and b. Attributes of a closing tag
    // belong to no element and count 0.
    const std::pair<std::string, std::size_t> kCases[] = {
        {"<b a='1' c=\"2\" d e=f>x</b>", 4},
        {"<b t='<' a b c>", 4},
        {"<b t='>' a b c/>", 4},
        {"<b t=\">\" a b c/>", 4},
        {"<b t=\"x\"a b=''c>", 4},
        {"<b @=\"x a b\">", 2},
        {"<b " + std::string(100, 'a') + "b9=\"x c\">", 2},
        {"<b " + std::string(100, 'a') + "9=\"x c d\">", 3},
        {"</b a b c><br/>", 0},
        {"a < b", 0},
    };
    for (const auto& [text, expected] : kCases) {
        EXPECT_EQ(mostAttributesAsParsed(text), expected) << text;
        EXPECT_EQ(mostAttributesOfAnHtmlElement(text), expected) << text;
    }
    // What reads as a tag in one place and as text or a value in another, and names long enough to be
    // cut, with or without a letter where the cut falls.
    constexpr std::string_view kPieces[] = {
        "<b",       "<i ",       "</b",   " ",   " ",  "\n",    "=",   "'",         "\"",  "<",  ">",
        "/",        "/>",        "@",     "-",   "9",  "<!--",  "-->", "<![CDATA[", "]]>", "<?", "?>",
        "<script>", "</script>", "&amp;", "=\"", "='", "\">\"", "'<'", " a=",       "<b "};
    std::minstd_rand random;  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same on every run
    // The lengths lie on both sides of a cut after 100 characters and of a second one after 200.
    const auto name = [&] {
        constexpr std::size_t kLengths[] = {1, 2, 3, 99, 100, 101, 150, 200, 201};
        std::string letters;
        for (auto length = kLengths[random() % std::size(kLengths)]; letters.size() < length;) {
            letters += static_cast<char>('a' + random() % 26);
        }
        // Index 100 is the first character after the cut. A digit or a dash there starts no name,
        // so what follows is read in another way. The size test keeps the index in range.
        if (letters.size() > 100 && random() % 2 == 0) {
            letters[100] = random() % 2 == 0 ? '7' : '-';
        }
        return letters;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Joins 1 to 24 pieces with no regard for balance, so quotes, tags and comments may open
        // and close anywhere. About a third of the pieces are names.
        for (auto count = 1 + random() % 24; count > 0; --count) {
            text += random() % 3 == 0 ? name() : std::string(kPieces[random() % std::size(kPieces)]);
        }
        ASSERT_GE(mostAttributesOfAnHtmlElement(text), mostAttributesAsParsed(text)) << text;
    }
}

TEST_F(Preprocessor, AFailedPassFallsBackToPlainText) {
    // The template spoils the text once a link is inserted, so the address in the text is what
    // makes the pass fail. The fallback starts from the message as it came in: the b is gone, the
    // line end becomes a br, and the address is not linked.
    processor->setUrlTemplate("<unclosed>");
    const std::string text = "<b>\"a\" &amp;&lt;</b>\nhttp://a.example";
    EXPECT_EQ(preprocess(text), "&quot;a&quot; &amp;&lt;<br />http://a.example");
    services.config->set("ENABLE_REFORMATTING_INCOMING_MESSAGE", "1");
    EXPECT_THAT(pipeline->preprocessRichText(text, false, true, false), testing::StartsWith("<div style="));
}

TEST_F(Preprocessor, OnlyShortTextWithoutSensitiveValuesGetsTheFontFrame) {
    // 1998 + 2 = 2000 characters is the longest text that gets the frame; with one more it comes
    // out bare. The lone "@" is not an address and so does not count as a sensitive value.
    const std::string longest = std::string(1998, 'x') + " @";
    expectPreprocessed({{"hi :)", framed(R"(hi <img src="smile.png"/>)")},
                        {longest, framed(longest)},
                        {longest + "x", longest + "x"}});
}

TEST_F(Preprocessor, ReformattingNeedsBothTheFlagAndTheConfiguration) {
    const std::string text = R"(<i>a</i><b>b</b><div style="color:#fff">c</div>)";
    // Tries the flag alone, which has to come before the configuration is switched on. The two
    // checks after the switch try the configuration alone, and the last line has both: there the i
    // and the style are dropped, b and div stay, and the frame is added.
    EXPECT_EQ(pipeline->preprocessRichText(text, false, true, false), text);
    EXPECT_EQ(pipeline->encodePlainTextAsXhtml("<", true), "&lt;");
    services.config->set("ENABLE_REFORMATTING_INCOMING_MESSAGE", "1");
    EXPECT_EQ(preprocess(text), text);
    EXPECT_EQ(pipeline->encodePlainTextAsXhtml("<", false), "&lt;");
    EXPECT_EQ(pipeline->preprocessRichText(text, false, true, false), framed("a<b>b</b><div>c</div>"));
}

TEST_F(Preprocessor, TheFontComesFromTheConfigurationAndIsEscaped) {
    // 1193046 is 0x123456, and its bytes are written lowest first: 56, 34, 12 give "#563412". Size
    // 3 comes out as 12. Quotes in the name and the ">" in the unit have to be escaped because
    // they land in an attribute value. Italic is not configured and comes out as normal.
    for (const auto& [key, value] : std::initializer_list<Case>{{"NAME", "\"Zoë\""},
                                                                {"COLOR", "1193046"},
                                                                {"SIZE", "3"},
                                                                {"UNIT", "pt>"},
                                                                {"BOLD", "1"},
                                                                {"UNDERLINE", "1"}}) {
        services.config->set("INCOMING_CHAT_FONT_" + key, value);
    }
    EXPECT_EQ(pipeline->wrapInStyledDiv("<br/>"),
              R"(<div style="font-family:&quot;Zoë&quot;;color:#563412;font-size:12pt&gt;;)"
              R"(font-weight:bold;font-style:normal;text-decoration:underline"><br/></div>)");
}

TEST_F(Preprocessor, TheFontFrameLeavesOutANameOrSizeThatIsNotConfigured) {
    struct FontCase {
        std::string name;
        std::string size;
        std::string unit;
        std::string style;
    };
    const std::string rest = "font-weight:normal;font-style:normal;text-decoration:none";
    // An empty name, an empty size or a size of 0 drops its whole declaration, unit included,
    // while the colour and the rest are written regardless. A size without a unit stays a bare
    // number. As before 3 gives 12, but 11 stays 11.
    for (const auto& [name, size, unit, style] : std::initializer_list<FontCase>{
             {"", "", "", "color:#000000;" + rest},
             {"", "0", "pt", "color:#000000;" + rest},
             {"Arial", "", "", "font-family:Arial;color:#000000;" + rest},
             {"", "3", "", "color:#000000;font-size:12;" + rest},
             {"Arial", "11", "px", "font-family:Arial;color:#000000;font-size:11px;" + rest}}) {
        services.config->set("INCOMING_CHAT_FONT_NAME", name);
        services.config->set("INCOMING_CHAT_FONT_SIZE", size);
        services.config->set("INCOMING_CHAT_FONT_UNIT", unit);
        EXPECT_EQ(preprocess("hi"), "<span style=\"" + style + "\">hi</span>") << name << size << unit;
    }
}

TEST_F(Preprocessor, SpansTakeInTheirNeighbours) {
    const std::string red = R"(<span style="color:#f00">)";
    const std::string different = red + R"(a</span><span style="color:#00f">b</span>)";
    // Neighbouring spans join when their attributes agree, and words beside a span without
    // attributes move into it. The style "color:red" behaves like no style at all, unlike "#f00".
    // The span that holds a br does not join its neighbour. In the last case an ampersand and
    // "amp;" come together, and the ampersand must stay escaped or the two would read as one
    // entity. Tags count as sensitive values, so no frame is added.
    expectPreprocessed(
        {{"<p>" + red + "a</span>" + red + "b</span>" + red + "c</span></p>", "<p>" + red + "abc</span></p>"},
         {different, different},
         {"<span>a</span><span>b<br/></span>", "<span>a</span><span>b<br/></span>"},
         {"x<span> </span>z", "<span>x z</span>"},
         {R"(x<span style="color:red"> </span>z)", "<span>x z</span>"},
         {"x<span> </span><span>z</span>", "<span>x z</span>"},
         {"<span>x</span><span> </span>z", "<span>x z</span>"},
         {"<span> </span>", "<span> </span>"},
         {"&amp;lt;<span>&lt;b&gt;</span>&amp;<span>amp;</span>",
          "<span>&amp;lt;&lt;b&gt;&amp;amp;</span>"}});
}

// A browser shows a span's style on the span's words only. Text beside a span without attributes looks
// the same inside it; beside any other span it stays where it is.
TEST_F(Preprocessor, AStyleCoversOnlyTheWordsItWasPutOn) {
    const std::string bold = R"(<span style="font-weight:bold">)";
    const std::string red = R"(<span style="color:#ff0000">)";
    const std::string underlined = R"(<span style="text-decoration:underline">)";
    // Each text has words or a space right beside a styled span. Taking them in would spread the
    // style, for instance the underline onto "a" or "b".
    const std::string unchanged[] = {
        "I " + bold + "really</span> mean it",
        "see " + red + "red</span> and " + underlined + "under</span> done",
        bold + "first</span> words",
        "last " + bold + "words</span>",
        "a " + red + "b " + bold + "c</span> d</span> e",
        "<p>I " + bold + "really</span> mean it</p>",
        "a" + underlined + " </span>b",
        red + "a</span> " + red + "b</span>",
    };
    for (const std::string& text : unchanged) {
        EXPECT_EQ(preprocess(text), text);
    }
    // In the third case x moves into the span without attributes, while w stays outside the red
    // one. In the last case the two red spans become one, but x and y stay out of it.
    expectPreprocessed({{R"(<span href="xmpp:ann@example.com">Ann</span> )" + bold + "now</span> please",
                         R"(<m uri="ann@example.com" type="person">Ann</m> )" + bold + "now</span> please"},
                        {red + "a<span>b</span>c</span>", red + "<span>abc</span></span>"},
                        {"x<span>y</span>" + red + "z</span>w", "<span>xy</span>" + red + "z</span>w"},
                        {"x" + red + "a</span>" + red + "b</span>y", "x" + red + "ab</span>y"}});
    // Without the filter, a span keeps attributes that it would otherwise lose.
    EXPECT_EQ(
        pipeline->preprocessRichText(R"(I <span class="big">really</span> mean it)", true, false, false),
        R"(I <span class="big">really</span> mean it)");
}

// Without the filter, or with its rules off, a span may carry what gives each box a look of its own: a
// direction of writing, which orders the letters within it, a border or a class.
TEST_F(Preprocessor, NeighbourSpansBecomeOneOnlyWhereTheyWouldLookOne) {
    // Joining these would show: two borders would become one, and the padding between two boxes
    // would vanish. One such declaration is enough to keep spans apart, as the padding beside the
    // font weight shows.
    const std::string apart[] = {
        R"(<span dir="rtl">\u05D0\u05D1</span><span dir="rtl">\u05D2\u05D3</span>)",
        R"(<span style="border:1px solid">a</span><span style="border:1px solid">b</span>)",
        R"(<span style="font-weight:bold;padding:0 4px">a</span><span style="font-weight:bold;padding:0 4px">b</span>)",
        R"(<span class="x">a</span><span class="x">b</span>)",
    };
    for (const std::string& text : apart) {
        EXPECT_EQ(pipeline->preprocessRichText(text, true, false, false), text);
    }
    // Bold and italic letters look the same in one span as in two, and so does an equal href, so
    // these do join.
    const std::string bold = R"(<span style="font-weight:bold; font-style:italic">)";
    const std::string linked = R"(<span href="sip:ann@example.com" style="font-weight:bold">)";
    for (const auto& [text, expected] :
         std::initializer_list<Case>{{bold + "a</span>" + bold + "b</span>", bold + "ab</span>"},
                                     {linked + "a</span>" + linked + "b</span>", linked + "ab</span>"}}) {
        EXPECT_EQ(pipeline->preprocessRichText(text, true, false, false), expected);
    }
    // With the rules off, preprocess lets the dir attribute through, so the spans have to stay
    // apart on that road too.
    services.config->set("hardening_xmpp_payload", "0");
    EXPECT_EQ(preprocess(apart[0]), apart[0]);
}

void collectStyledCharacters(const xmlNode* node, const std::string& styles,
                             std::vector<std::string>& found) {
    // Walks a list of siblings and recurses into children, so the entries come in document order.
    // One entry is one byte of text with the elements around it in front, which means that a
    // character of several bytes gives several entries.
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE) {
            for (const char character : asStringView(node->content)) {
                found.push_back(styles + character);
            }
        }
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        // A copy, so that what this element adds ends with it and does not reach its siblings.
        std::string inner = styles;
        // Spans without attributes are left out, because the passes add and join such spans and
        // the comparison must not notice.
        if (asStringView(node->name) != "span" || node->properties) {
            inner.append("<").append(asStringView(node->name));
            for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
                inner.append(" ").append(asStringView(attribute->name)).append("=");
                // The value of an attribute is its child text node; the styles used here have one.
                inner.append(asStringView(attribute->children->content));
            }
            inner.append(">");
        }
        collectStyledCharacters(node->children, inner, found);
    }
}

/// Each character of the text of `xhtml`, after the elements around it that a browser styles it by: all
/// but the spans without attributes, which change nothing.
std::vector<std::string> styledCharacters(const std::string& xhtml) {
    std::vector<std::string> found;
    // The wrapper gives the parser a single root for a fragment with several top-level nodes. The
    // walk starts at the root's children, so the wrapper appears in no entry. Text that does not
    // parse gives an empty list.
    const XmlDoc document = parseXml(wrapWithOuterTag(xhtml, "span"));
    if (document) {
        collectStyledCharacters(xmlDocGetRootElement(document.get())->children, "", found);
    }
    return found;
}

TEST_F(Preprocessor, EveryCharacterKeepsTheStylesAroundIt) {
    constexpr std::string_view kPieces[] = {"a",
                                            "b c",
                                            " ",
                                            "  ",
                                            R"(<span style="font-weight:bold">)",
                                            R"(<span style="color:#ff0000">)",
                                            R"(<span style="text-decoration:underline">)",
                                            "<span>",
                                            "<b>",
                                            "<i>"};
    std::minstd_rand random;  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same on every run
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Names of the elements not closed yet, the innermost last, so that closing tags can be
        // written in the right order.
        std::vector<std::string> open;
        for (auto count = 2 + random() % 9; count > 0; --count) {
            const std::string_view piece = kPieces[random() % std::size(kPieces)];
            if (piece.starts_with('<')) {
                // The name runs from after the "<" to the first space or ">". In a span with a
                // style that is found at position 5, so 5 - 1 = 4 characters are taken; for b it
                // is 2 - 1 = 1.
                open.emplace_back(piece.substr(1, piece.find_first_of(" >") - 1));
                text += piece;
            } else if (!open.empty() && random() % 3 == 0) {
                text.append(piece).append("</").append(open.back()).append(">");
                open.pop_back();
            } else {
                text += piece;
            }
        }
        // Closes what is left from the inside out, with an x in each, so that no element ends up
        // without text.
        for (; !open.empty(); open.pop_back()) {
            text.append("x</").append(open.back()).append(">");
        }
        const std::string result = preprocess(text);
        // The texts are well-formed by construction, so an empty result means that a good one was
        // refused.
        ASSERT_FALSE(result.empty()) << text;
        // Text without tags gets the font frame, which therefore has to be part of what is
        // expected. These texts are far too short to lose the frame by their length.
        ASSERT_EQ(styledCharacters(result),
                  styledCharacters(isSensitiveValueFree(text) ? framed(text) : text))
            << text << "\n"
            << result;
    }
}

TEST_F(Preprocessor, RemovingStylesLeavesBalancedHtml) {
    // The result is HTML, not XML: the br loses its slash, and the empty b gets a closing tag. The
    // parser also repairs, so the stray closing span goes and the open i is closed. STYLE matches
    // in capitals too, while the id stays, with its letters beyond ASCII intact.
    for (const auto& [input, expected] :
         std::initializer_list<Case>{{"<span style='a'>é漢<b STYLE='b' id='é'>&lt;</b></span>",
                                      R"(<span>é漢<b id="é">&lt;</b></span>)"},
                                     {"<b/><br/><ul><li/></ul>", "<b></b><br><ul><li></li></ul>"},
                                     {"a</span><i style='b'>c", "a<i>c</i>"},
                                     {"", ""}}) {
        EXPECT_EQ(processor->removeStyleAttributes(input), expected);
    }
}

// Found by the fuzzer: the searches of these words grow the matcher's backtracking stack.
TEST_F(Preprocessor, WordsThatTakeDeepSearchesAreStillLinked) {
    // The link shows its text as typed but has the backslash as "%5C" in its href. The "im:"
    // before an address stays outside the link.
    expectPreprocessed(
        {{R"(See https://ettps://example.comt\share-------:a@example.com im:b@xample.comt\share-------:)"
          R"(a@example.com im:b@example.co)",
          R"(See <a href="https://ettps://example.comt%5Cshare-------:a@example.com">)"
          R"(https://ettps://example.comt\share-------:a@example.com</a> im:b@xample.comt\share-------:)"
          R"(<a href="a@example.com">a@example.com</a> im:<a href="b@example.co">b@example.co</a>)"}});
}

TEST_F(Preprocessor, UnescapingGoesToAnyDepth) {
    // The first entity is escaped three deep and takes three steps: each of the first two removes
    // one "amp;", and the last gives the quote. The numeric reference for the apostrophe is not
    // decoded, and a bare ampersand stays.
    EXPECT_EQ(pipeline->unescapeXml("&amp;amp;quot;&lt;&gt;&apos;&#39;&&amp;"), "\"<>'&#39;&&");
}

TEST(ValueRules, AHostStartsALineAfterWhatTheExpressionLibraryTakesForALineEnd) {
    // The library compares only the low sixteen bits of a character with U+0085, U+2028 and U+2029.
    const std::pair<std::string_view, bool> kCases[] = {{"www.b", false},
                                                        {"a\fwww.b", false},
                                                        {"a\rWwW.b", false},
                                                        {"a\u2029www.b", false},
                                                        {"a\U00010085www.b", false},
                                                        {"a\U00012028www.b", false},
                                                        {"a\U00102029www.b", false},
                                                        {"a www.b", true},
                                                        {"a\vwww.b", true},
                                                        {"a\U0001000Awww.b", true},
                                                        {"a\u1085www.b", true},
                                                        {"a\U00012027www.b", true},
                                                        {"a\u2028ww.b", true}};
    // The library itself is the reference: isSensitiveValueFree has to agree with it on where "^"
    // matches.
    const Expression hostStartingALine(R"(^[Ww]{3}\.)", Expression::Mode::Unicode);
    for (const auto& [value, isFree] : kCases) {
        EXPECT_EQ(isSensitiveValueFree(value), isFree) << value;
        EXPECT_EQ(hostStartingALine.search(value).notFound(), isFree) << value;
    }
}

TEST(TextHelpers, RewriteOnlyWhatTheyAreFor) {
    // The "|" in the link is encoded, but "%20" is not encoded a second time, and the text around
    // the link stays as it is.
    EXPECT_EQ(percentEncodeLinkInValue("ftp a http://b|c%20' d"), "ftp a http://b%7Cc%20' d");
    // A tag may run over a line end; "< 2" has no closing ">" and stays.
    EXPECT_EQ(stripTags("a<b\n>c</b> < 2"), "ac < 2");
    EXPECT_EQ(plainTextOfMarkup("<b>Tom &amp; Jerry</b> &lt;3&nbsp;&#x27;&amp;lt;&amp;nbsp;"),
              "Tom & Jerry <3\u00A0'&lt;&nbsp;");
    // The escape "\5c" gives a backslash that now stands before "40". The result is not decoded
    // again, or "\40" would turn into an at sign. The capital form "\2F" is left as it is.
    EXPECT_EQ(unescapeJid(R"(a\20b\2F\5c40)"), R"(a b\2F\40)");
    // With seven hex digits, the first six are taken as 12, 34 and 56 and written in reverse
    // order, and the 7 is dropped.
    EXPECT_EQ(formatCssColor(0x1234567), "#563412");
}

// Runs a random text once and then in variants that must give the same result by a longer road:
// with a comment in the link template, inside an i, inside a span and beside an empty span. Most
// comparisons include the log, so a pass that is skipped must still leave the lines it would have
// logged.
TEST_F(Preprocessor, ShortCutsChangeNoResult) {
    // Plain words, emoticons, web and e-mail addresses and markup, and what lies on the edges of each.
    constexpr std::string_view kPieces[] = {"a",
                                            "Bob",
                                            " ",
                                            " ",
                                            "\n",
                                            "\r",
                                            "\t",
                                            "\f",
                                            ".",
                                            "@",
                                            "b.cd",
                                            "www.",
                                            "WWW.",
                                            "http://",
                                            "FTPs://",
                                            ".exe",
                                            ":)",
                                            "(y)",
                                            "'",
                                            "\"",
                                            "é",
                                            "漢",
                                            "555-0100",
                                            ">",
                                            "<",
                                            "]]",
                                            "&amp;",
                                            "$1",
                                            "\x01",
                                            "\xFF",
                                            "\uFFFF",
                                            "\u0085",
                                            "\u2028",
                                            "ann.lee@example.com",
                                            "https://www.example.com/wiki/Plans?week=12",
                                            "<b>x</b>",
                                            "<br/>",
                                            "<br></br>",
                                            "<p/>",
                                            "<img src='i.png'/>",
                                            "<!--c-->",
                                            "<em>not</em> now<br/>",
                                            R"(<span style="color:#ff0000;font-weight:bold">urgent</span>)",
                                            R"(<a href="https://example.com/report">the report</a>)",
                                            R"(<span href="xmpp:ann@example.com">Ann Lee</span>)"};
    // The client's markup need not be written as a writer would write it.
    constexpr std::string_view kLinkTemplates[] = {
        R"(<a href="$1">$2</a>)", R"(<a  href='$1' >$2</a>&apos;(y))", R"(<img src="$1"/>$2)"};
    constexpr std::string_view kMentionTemplates[] = {"", "$3", R"(<m uri="$1">$3</m>)"};
    const boost::regex sensitive(
        R"(<.*?>|((([Hh][Tt]|[Ff])[Tt][Pp]([Ss]?):\/\/)|^([Ww]{3}\.)).*|([a-z0-9_\.-]+)@([0-9a-z\.-]+)\.([a-z\.]{2,6})|.*\.exe)");
    // Character by character, as the library reads it, with what it takes for the end of a line.
    const Expression sensitiveCharacters(
        R"(<.*?>|((([Hh][Tt]|[Ff])[Tt][Pp]([Ss]?):\/\/)|^([Ww]{3}\.)).*|([a-z0-9_\.-]+)@([0-9a-z\.-]+)\.([a-z\.]{2,6})|.*\.exe)",
        Expression::Mode::Unicode);
    processor->addEmoticon("(y)", "yes.gif", "");
    // Reformatting gives every text the frame, and drops the tags that force the long way below.
    services.config->set("ENABLE_REFORMATTING_INCOMING_MESSAGE", "1");
    services.config->set("hardening_xmpp_bot", "false");
    using Records = std::vector<std::tuple<VaskelLogLevel, std::string, int, std::string, std::string>>;
    // Clears the log first, so that the records belong to this call alone. They include source
    // path, line and function, which makes equality strict: the same statements must log the same
    // messages in the same order.
    const auto run = [&](const std::string& text, bool fromBot) {
        log.clear();
        const std::string result = pipeline->preprocessRichText(text, false, true, fromBot);
        Records records;
        for (auto& [level, sourcePath, line, function, message] : log.records()) {
            records.emplace_back(level, std::move(sourcePath), line, std::move(function), std::move(message));
        }
        return std::pair(result, records);
    };
    const auto setLinkTemplate = [&](const std::string& linkTemplate) {
        processor->setUrlTemplate(linkTemplate);
        processor->setEmailTemplate(linkTemplate);
    };

    std::minstd_rand random;  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same on every run
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (auto count = 1 + random() % 7; count > 0; --count) {
            text += kPieces[random() % std::size(kPieces)];
        }
        // The mention template follows round % 3 and the link template round / 3 % 3, so the nine
        // pairs come up in nine rounds. With the bot flag set in every fifth round, all
        // combinations come up within 45.
        processor->setContactMentionTemplate(
            std::string(kMentionTemplates[round % std::size(kMentionTemplates)]));
        const std::string linkTemplate(kLinkTemplates[round / 3 % std::size(kLinkTemplates)]);
        setLinkTemplate(linkTemplate);
        // Without the filter, the passes after it read the sender's markup as it stands.
        const bool fromBot = round % 5 == 0;
        const auto outcome = run(text, fromBot);
        // Byte by byte, the reference does not know U+0085 or U+2028 for the end of a line.
        if (!outcome.first.empty() && text.find("\u0085") == text.npos && text.find("\u2028") == text.npos) {
            ASSERT_EQ(isSensitiveValueFree(text), !regex_search(text, sensitive)) << text;
        }
        // A search can also end without an answer, and then there is nothing to compare. Unlike
        // the comparison before it, this one also takes in texts that are not well-formed.
        const Match sensitiveMatch = sensitiveCharacters.search(text);
        if (sensitiveMatch.outcome != Match::Outcome::Failed) {
            ASSERT_EQ(isSensitiveValueFree(text), sensitiveMatch.notFound()) << text;
        }
        if (outcome.first.empty()) {
            continue;  // not well-formed
        }

        // A comment reaches the mention pass, which then cannot ride along, and changes nothing else.
        if (fromBot) {
            ASSERT_EQ(outcome, run(text + "<!---->", true)) << text;
            continue;
        }
        std::string commented = linkTemplate;
        // Puts the comment right behind the first tag of the template, so between the opening a
        // and "$2", or behind the img.
        setLinkTemplate(commented.insert(commented.find('>') + 1, "<!---->"));  // where it parts no text
        ASSERT_EQ(outcome, run(text, false)) << text;
        // The runs below are compared with the first outcome, which was made with the plain
        // template.
        setLinkTemplate(linkTemplate);

        // Reformatting drops the i, so wrapping the text in one must leave no trace in the result
        // or the log.
        ASSERT_EQ(outcome, run("<i>" + text + "</i>", false)) << text;
        if (outcome.first.starts_with(kDefaultFrame)) {
            // A span inside takes every pass the long way, and only adds itself and, with no mention
            // template, the line for its start.
            const auto inSpan = run("<span>" + text + "</span>", false);
            std::string expected = outcome.first;
            // The argument of the second insert is evaluated after the first insert is done, so
            // the size already includes the opening tag. 7 is the length of the frame's own
            // closing span, and the new closing tag lands just before it.
            expected.insert(kDefaultFrame.size(), "<span>").insert(expected.size() - 7, "</span>");
            Records expectedRecords = outcome.second;
            const auto wrapperStart =
                std::ranges::find(expectedRecords, "contact replacement format not defined",
                                  [](const auto& record) { return std::get<4>(record); });
            // Doubles the first such line, since the added span is one more start that the mention
            // pass meets. With a mention template set there is no such line, and the records stay
            // as they are. A vector's insert copes with a reference to one of its own elements.
            if (wrapperStart != expectedRecords.end()) {
                expectedRecords.insert(wrapperStart, *wrapperStart);
            }
            ASSERT_EQ(inSpan, std::pair(expected, expectedRecords)) << text;
        }
        // An empty span has the text flattened, and takes in nothing.
        std::string flattened = run(text + "<span/>", false).first;
        // The added span is the last empty one, so rfind finds it from the end. If it had been
        // swallowed and no other were there, erase would throw and the test would fail.
        flattened.erase(flattened.rfind("<span></span>"), std::string_view("<span></span>").size());
        // Compares just the text, because the extra span may add log lines of its own.
        ASSERT_EQ(outcome.first, flattened) << text;
    }
}

}  // namespace
}  // namespace VaskelUnified::Testing
