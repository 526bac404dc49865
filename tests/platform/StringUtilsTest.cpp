/*
 * Pins down text conversion, case handling, searching, splitting, replacing and parsing at their
 * edges: ill-formed input, empty patterns, characters beyond ASCII and numbers beyond 32 bits.
 */
#include <coreutils/StringUtils.h>

#include <gmock/gmock.h>

namespace OstrimCoreUtils {
namespace {

using testing::ElementsAre;

TEST(StringUtils, WideTextRoundTrips) {
    EXPECT_EQ(toWideString("aé日😀"), L"aé日😀");
    EXPECT_EQ(toString(L"aé日😀"), "aé日😀");
    EXPECT_EQ(toString(toWideString(std::string("a\0b", 3))), std::string("a\0b", 3));
}

TEST(StringUtils, IllFormedTextBecomesReplacementCharacters) {
    // E6 97 starts a three-byte character and breaks off; the two bytes together give one
    // replacement character.
    EXPECT_EQ(toWideString("a\xFFz\xE6\x97"), L"a\uFFFDz\uFFFD");
    EXPECT_EQ(toString(std::wstring{L'a', wchar_t{0xD800}, L'z'}), "a\uFFFDz");
    EXPECT_EQ(toUppercase("a\xFF"), "A\uFFFD");
}

TEST(StringUtils, CaseReachesBeyondAscii) {
    EXPECT_EQ(toUppercase("éiß"), "ÉISS");
    EXPECT_EQ(toLowercase("ÉI.PNG"), "éi.png");
    EXPECT_TRUE(caseInsensitiveStringEquals("Zoë@Example.com", "ZOË@example.com"));
    EXPECT_FALSE(caseInsensitiveStringEquals("ann", "Anne"));
    // The long s has S as its uppercase, so a full Unicode comparison would match here.
    EXPECT_FALSE(equalsIgnoringAsciiCase("ſtyle", "style"));
}

TEST(StringUtils, ReverseFindGivesTheLastOccurrence) {
    EXPECT_EQ(caseInsensitiveRFind(L"été ÉTÉ x", L"Été"), 4U);
    EXPECT_EQ(caseInsensitiveRFind(L"ab", L"abc"), std::wstring::npos);
    EXPECT_EQ(caseInsensitiveRFind(L"ab", L""), std::wstring::npos);
}

TEST(StringUtils, SplitKeepsEmptyPieces) {
    // The old entry shows that split replaces the list's content instead of adding to it.
    std::vector<std::string> pieces{"old"};
    split(";a;;b;", pieces, ";");
    EXPECT_THAT(pieces, ElementsAre("", "a", "", "b", ""));
    split("ab", pieces, "");
    EXPECT_THAT(pieces, ElementsAre("ab"));
}

TEST(StringUtils, ReplaceAllDoesNotRescanWhatItInserts) {
    std::string text = "a-a";
    // Rescanning would find an a in each insertion and never finish.
    replaceAll(text, "a", "aa");
    replaceAll(text, "", "x");
    EXPECT_EQ(text, "aa-aa");
}

TEST(StringUtils, ReadsFlagsAndNumbers) {
    EXPECT_TRUE(toBool(L" TRUE\n"));
    EXPECT_FALSE(toBool("false"));
    EXPECT_FALSE(toBool(""));
    EXPECT_EQ(toUnsignedLong(L" 4294967295 "), 4294967295U);
    // The last one is 2^32, one more than fits; failure reads as 0.
    for (const wchar_t* text : {L"", L"x", L"-1", L"4294967296"}) {
        EXPECT_EQ(toUnsignedLong(text), 0U) << text;
    }
}

}  // namespace
}  // namespace OstrimCoreUtils
