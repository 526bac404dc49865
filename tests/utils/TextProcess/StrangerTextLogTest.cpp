/*
 * Checks how much of a message's text reaches the log when the preprocessor warns about it. The
 * first test feeds in oversized faulty input and pins the exact warnings, with each quote cut and
 * followed by the full length. The second spreads many small faults over one message and shows
 * that its warnings share one allowance of quoted text, which starts afresh with the next message.
 */
#include "RichTextFixture.h"

namespace VaskelUnified::Testing {
namespace {

using StrangerTextLog = RichTextFixture;

/// So many bytes of one letter.
std::string run(std::size_t bytes, char letter = 'x') {
    return std::string(bytes, letter);
}

// A stranger's message of any size costs the log a few short lines, which keep their words.
TEST_F(StrangerTextLog, EachLineQuotesTheBeginningOfWhatTheStrangerSentAndItsLength) {
    const std::string filler = run(100000);
    const struct {
        std::string input;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a < b" + filler,
         {"InValid xml file:a < b" + run(59) + "... (100005 bytes)",
          "xml file validation failed:[a < b" + run(59) + "... (100005 bytes)]"}},
        {R"~(<a href="javascript:f()">)~" + filler + "</a>",
         {"attribute value is sensitive: value=javascript:f()"}},
        {R"(<a href="https://)" + filler + R"(">y</a>)",
         {"The attribute value is illegal: attribute=href, value=https://" + run(56) + "... (100008 bytes)",
          "attribute or value is invalid: tag=a, attribute=href, value=https://" + run(56) +
              "... (100008 bytes)"}},
        {"<a " + run(40000, 'n') + R"(="v">y</a>)",
         {"attribute or value is invalid: tag=a, attribute=" + run(64, 'n') + "... (40000 bytes), value=v"}},
        {R"(<a href="https://example.com/">)" + run(100000, ' ') + "</a>",
         {"hyper link is invalid:" + run(64, ' ') + "... (100000 bytes)"}},
        {R"(<b href=")" + filler + R"(">y</b>)",
         {"The attribute value is illegal: attribute=href, value=" + run(64) + "... (100000 bytes)"}},
        {R"(<p style="color:)" + filler + R"(">y</p>)",
         {"The style declaration is left out: style=[color:" + run(58) + "... (100006 bytes)]"}},
        {R"(<span style="a:b:)" + filler + R"(">y</span>)",
         {"The style format is illegal: style=[a:b:" + run(60) + "... (100004 bytes)]"}},
        {R"(<span style=")" + filler + R"(:1">y</span>)",
         {"The style is not in white list: style=" + run(64) + "... (100000 bytes)"}},
        {R"(<span style="color:)" + filler + R"(">y</span>)",
         {"The style value is illegal: style=color, value=" + run(64) + "... (100000 bytes)"}},
    };
    for (const auto& [input, expected] : cases) {
        // The log gathers lines across calls, so without this the warnings of earlier cases would
        // be compared too.
        log.clear();
        preprocess(input);
        EXPECT_EQ(warnings(), expected) << input.substr(0, 40);
        for (const std::string& message : log.messages()) {
            // The longest warning expected above has 60 bytes of fixed words, 64 of quote and 18
            // of length note, 142 in all.
            EXPECT_LT(message.size(), 200U) << message.substr(0, 40);
        }
    }
}

// Split into many small faults, a message still has no more than its beginning quoted.
TEST_F(StrangerTextLog, TheLinesOfOneMessageQuoteAFewLinesOfItBetweenThem) {
    std::string input;
    for (int i = 0; i < 1000; ++i) {
        // Each style name is one letter ten times over, running from a to z and then from a again,
        // so a line shows which span it came from.
        input += R"(<span style=")" + run(10, static_cast<char>('a' + i % 26)) + R"(:1">y</span>)";
    }
    preprocess(input);
    const std::vector<std::string> lines = warnings();
    const std::string words = "The style is not in white list: style=";
    // This has to be an ASSERT, since the lines are indexed up to 999 below.
    ASSERT_EQ(lines.size(), 1000U);
    EXPECT_EQ(lines[0], words + run(10, 'a'));
    EXPECT_EQ(lines[24], words + run(10, 'y'));
    // The first 25 names use 250 bytes, so 6 of the 10 bytes in the 26th still fit, which puts the
    // allowance at 256 bytes for one message. From the next line on only the length is given.
    EXPECT_EQ(lines[25], words + run(6, 'z') + "... (10 bytes)");
    EXPECT_EQ(lines[26], words + "... (10 bytes)");
    EXPECT_EQ(lines[999], words + "... (10 bytes)");

    // A second call quotes its name in full again, so the allowance belongs to one message and not
    // to the processor's lifetime.
    log.clear();
    preprocess(R"(<span style="bbb:1">y</span>)");
    EXPECT_EQ(warnings(), std::vector<std::string>{words + "bbb"});
}

}  // namespace
}  // namespace VaskelUnified::Testing
