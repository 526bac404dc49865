/*
 * Checks the string routines that take a message body apart: reading one attribute out of a tag,
 * cutting a view at a delimiter, renaming the contacts of a quote, and telling whether a body
 * holds text besides its quotes. Two of them, extractAttributeValue and hasTextOutsideQuotes, are
 * tested twice: against a table of chosen cases, then against regular expressions on 20000 random
 * strings. The generators have fixed seeds, so a failing round comes back on the next run. The
 * tables pin down results that look odd but follow from those expressions.
 */
#include "messageviewer/MessageBuilder/MessageBody.h"

#include <boost/regex.hpp>

#include <gmock/gmock.h>

#include <random>

namespace VaskelUnified {
namespace {

/// The expression that the attribute reader stands for, run by a regular-expression engine.
std::string attributeValueByExpression(const boost::regex& expression, const std::string& tag) {
    std::string value;
    // A later match overwrites an earlier one, so the last attribute of that name wins and a tag
    // without a match gives "". The flag keeps "." from matching a line break, which ends a value
    // there.
    for (boost::sregex_iterator match(tag.begin(), tag.end(), expression, boost::match_not_dot_newline), end;
         match != end; ++match) {
        value = (*match)[2].str();
    }
    return value;
}

TEST(AttributeValue, ReadsQuotedAndBareValuesAndNamesInAnyCase) {
    struct Case {
        std::string_view name;
        std::string_view tag;
        std::string_view value;
    };
    // The name must follow a blank, so "type" is not found inside "displaytype". The expression
    // wants at least two characters in a value: for uri="a" it can only match by taking the
    // opening quote as the first one, which gives "a with the quote in front.
    const Case cases[] = {
        {"uri", R"(<mention type="person" uri="ann@example.com" displayType="mention")", "ann@example.com"},
        {"displayType", R"(<mention DISPLAYTYPE="contactCard" uri='x@y')", "contactCard"},
        {"type", R"(<mention displaytype="mention")", ""},
        {"type", R"(<mention type=person uri=ann)", "person"},
        {"uri", R"(<mention uri="a")", R"("a)"},
        {"uri", R"(<mention uri = "first" uri="second")", "second"},
        {"uri", "<mention uri=\"a b\nc\"", "a b"},
        {"uri", "<mention", ""},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(extractAttributeValue(each.name, each.tag), each.value) << each.tag;
    }
}

TEST(AttributeValue, AgreesWithTheExpressionOnRandomTags) {
    // Letters of the name, blanks, quotes and equals signs, so that every branch of the expression
    // is taken often.
    constexpr std::string_view kAlphabet = "uriURI =\"'ab\n\r\t\v>";
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 24);
    // Group 2 is the value. Each of its characters but the last must not stand before a quote, a
    // ">" or the next "name=", so in type=person uri=ann the value stops at the "n" of person.
    const boost::regex expression(R"(( uri)[ ]*=[ ]*["']?((?:.(?!["']?\s+(?:\S+)=|[>"']))+.)["']?)",
                                  boost::regex::ECMAScript | boost::regex::icase);
    for (int round = 0; round < 20000; ++round) {
        std::string tag = "<mention";
        for (std::size_t n = length(random); n > 0; --n) {
            tag += kAlphabet[pick(random)];
        }
        // ASSERT stops at the first tag on which the two disagree; EXPECT could print thousands of
        // them.
        ASSERT_EQ(extractAttributeValue("uri", tag), attributeValueByExpression(expression, tag)) << tag;
    }
}

// The delimiter itself stays at the front of the remaining view, so the caller can go on parsing
// from it. When the delimiter does not occur, the whole text is returned and the view becomes
// empty.
TEST(MessageBody, CutsTextsAtTheFirstDelimiter) {
    std::string_view text = "ab<mention x>";
    EXPECT_EQ(consumeUntil(text, "<mention"), "ab");
    EXPECT_EQ(text, "<mention x>");
    EXPECT_EQ(consumeUntil(text, "</mention>"), "<mention x>");
    EXPECT_EQ(text, "");
}

// The plain span around "x" keeps both its tags although it stands between two renamed elements,
// so end tags have to be paired with their own start tags. The contact behind the quote stays a
// span.
TEST(MessageBody, RewritesOnlyTheQuotedPartIntoQuoteContacts) {
    EXPECT_EQ(replaceQuoteContacts(R"(<blockquote><span class="tolda-contact">Ann</span> said <span>x</span>)"
                                   R"(<mention displaytype="mention" type="person" uri="">Bob</mention>)"
                                   R"(</blockquote><span class="tolda-contact">after</span>)"),
              R"(<blockquote><contact contacttype="QUOTE_SENDER">Ann</contact> said <span>x</span>)"
              R"(<contact contacttype="QUOTE_MENTION">Bob</contact>)"
              R"(</blockquote><span class="tolda-contact">after</span>)");
    EXPECT_EQ(replaceQuoteContacts(R"(<span class="tolda-contact">no quote</span>)"),
              R"(<span class="tolda-contact">no quote</span>)");
    EXPECT_EQ(replaceQuoteContacts(""), "");
}

TEST(MessageBody, AQuoteContactTakesOnlyTheEndTagThatClosesItAsABrowserReadsIt) {
    struct Case {
        std::string_view body;
        std::string_view rewritten;
    };
    // In the third body the inner </span> belongs to the coloured span, and the contact ends at
    // the second one. In the sixth the contact opens before the quote and encloses it, yet is
    // still renamed. In the last one no end tag is recognised, so the start tag alone changes.
    const Case cases[] = {
        // The sender's own markup before the quote and inside it.
        {R"(<span style="color:#c02020">Red</span> plain words <blockquote>quoted words</blockquote> after words)",
         R"(<span style="color:#c02020">Red</span> plain words <blockquote>quoted words</blockquote> after words)"},
        {R"(<mention displayType="mention" type="person" uri="bob@example.com">Bob</mention> <blockquote>q</blockquote>)",
         R"(<mention displayType="mention" type="person" uri="bob@example.com">Bob</mention> <blockquote>q</blockquote>)"},
        {R"(<blockquote><span class="tolda-contact"><span style="color:red">Ann</span></span> said <b>x</b></blockquote>)",
         R"(<blockquote><contact contacttype="QUOTE_SENDER"><span style="color:red">Ann</span></contact> said <b>x</b></blockquote>)"},
        {R"(<blockquote><mention displaytype="mention" type="person" uri=""><span>Bob</span></mention> <mention x="1">Cy</mention></blockquote>)",
         R"(<blockquote><contact contacttype="QUOTE_MENTION"><span>Bob</span></contact> <mention x="1">Cy</mention></blockquote>)"},
        // A ">" in a quoted value, a comment and an end tag written otherwise hide nothing.
        {R"(<blockquote><span class="tolda-contact">A<span title="a>b</span>">x</span><!-- </span> --></SPAN ></blockquote>)",
         R"(<blockquote><contact contacttype="QUOTE_SENDER">A<span title="a>b</span>">x</span><!-- </span> --></contact></blockquote>)"},
        // The element is renamed whole, wherever it ends; an end tag without its element stays.
        {R"(</span><span class="tolda-contact">A<blockquote>q</blockquote></span></span>)",
         R"(</span><contact contacttype="QUOTE_SENDER">A<blockquote>q</blockquote></contact></span>)"},
        // A tag that never closes takes the rest with it.
        {R"(<blockquote><span class="tolda-contact">A<b title="x</span></blockquote>)",
         R"(<blockquote><contact contacttype="QUOTE_SENDER">A<b title="x</span></blockquote>)"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(replaceQuoteContacts(each.body), each.rewritten) << each.body;
    }
}

TEST(MessageBody, FindsTextOutsideQuotesAndTags) {
    struct Case {
        std::string_view body;
        bool quotable;
    };
    // The quote runs from the first "<blockquote" to the last "</blockquote>", so the "b" between
    // two quotes counts as quoted. A line break inside a quote keeps it from matching, and its
    // words then count as text. A single blank or line break is text too, and so is a "<" that is
    // never closed.
    const Case cases[] = {
        {"<blockquote>old</blockquote>", false},
        {"<blockquote>old</blockquote>new", true},
        {"<BLOCKQUOTE>old</BlockQuote>", false},
        {"<p> </p>", true},
        {"<p></p>", false},
        {"<blockquote>old\n</blockquote>", true},
        {"<blockquote>a</blockquote><p>b</p><blockquote>c</blockquote>", false},
        {"<b", true},
        {"<i>x<", true},
        {"<blockquote>a</blockquote>\n", true},
        {"<p\n></p>", false},
        {"", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(hasTextOutsideQuotes(each.body), each.quotable) << each.body;
    }
}

TEST(MessageBody, FindsTextOutsideQuotesAsTheExpressionsDoOnRandomBodies) {
    // Whole tags serve as tokens because single random letters would hardly ever spell one.
    // "<BlockQuote" comes without its ">" since the quote expression does not ask for one.
    const std::string_view tokens[] = {"<blockquote>",
                                       "</blockquote>",
                                       "<BlockQuote",
                                       "</BLOCKQUOTE>",
                                       "<p>",
                                       "<",
                                       ">",
                                       "a",
                                       " ",
                                       "\n",
                                       "\r",
                                       "/"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    const boost::regex quote("<blockquote.*</blockquote>", boost::regex::ECMAScript | boost::regex::icase);
    const boost::regex tag("<[^>]*>", boost::regex::ECMAScript | boost::regex::icase);
    for (int round = 0; round < 20000; ++round) {
        std::string body;
        for (std::size_t n = length(random); n > 0; --n) {
            body += tokens[pick(random)];
        }
        // Quotes have to go before tags. The other way round, <blockquote>old</blockquote> would
        // lose its tags first and leave "old" behind as if it were new text.
        const std::string left = boost::regex_replace(
            boost::regex_replace(body, quote, "", boost::match_not_dot_newline), tag, "");
        ASSERT_EQ(hasTextOutsideQuotes(body), !left.empty()) << body;
    }
}

}  // namespace
}  // namespace VaskelUnified
