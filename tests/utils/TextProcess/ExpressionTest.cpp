/*
 * Checks a regular expression wrapper: byte ranges of groups, searches from an offset, byte and
 * Unicode modes, and failure as an outcome apart from "not found".
 */
#include "utils/TextProcess/Expression.h"

#include <gtest/gtest.h>

#include <string>

namespace VaskelUnified::TextProcessUtil {
namespace {

using Mode = Expression::Mode;

TEST(Expression, ReportsGroupsAsByteRanges) {
    // "日" takes three bytes and the blank one, so the word starts at 4; two bytes each for "É" and
    // "ß" and three for "本" end it before 11.
    const Match match = Expression(R"((x)?(é\w+))", Mode::UnicodeIgnoringCase).search("日 Éß本!");
    const std::vector<std::optional<ByteRange>> expected{ByteRange{4, 11}, std::nullopt, ByteRange{4, 11}};
    EXPECT_TRUE(match.found());
    EXPECT_EQ(match.groups, expected);
}

TEST(Expression, ASearchFromTheMiddleStillSeesWhatCameBefore) {
    EXPECT_EQ(Expression("^a", Mode::Unicode).search("aa\na", 1).whole(), (ByteRange{3, 4}));
}

TEST(Expression, ByteModeKnowsOnlyAsciiClassesAndTakesAnyBytes) {
    const Expression word(R"(\w+)", Mode::Bytes);
    EXPECT_TRUE(word.matchWhole("a_1").found());
    EXPECT_TRUE(word.matchWhole("a_1 ").notFound());
    EXPECT_TRUE(word.matchWhole("a\xE9").notFound());
    EXPECT_TRUE(Expression("..", Mode::Bytes).matchWhole("é").found());
}

TEST(Expression, FailsOnIllFormedTextAndOnTooMuchWork) {
    // The "a" would match, yet the cut-off sequence behind it fails the whole search. The long
    // text further down succeeds because its work grows only with its length.
    EXPECT_EQ(Expression("a", Mode::Unicode).search("a\xC3").outcome, Match::Outcome::Failed);
    EXPECT_EQ(Expression("(a+)+b", Mode::Bytes).matchWhole(std::string(40, 'a')).outcome,
              Match::Outcome::Failed);
    EXPECT_EQ(Expression(R"(\w+:)", Mode::Unicode, {.base = 0, .perCharacter = 1}).search("abc def").outcome,
              Match::Outcome::Failed);
    EXPECT_TRUE(Expression("a+b", Mode::Bytes).matchWhole(std::string(200'000, 'a') + "b").found());
}

}  // namespace
}  // namespace VaskelUnified::TextProcessUtil
