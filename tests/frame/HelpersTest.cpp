/*
 * Checks the frame's helpers for encoding, escaping, styles, files, lookups, configuration and
 * logging. Many tests walk a table of inputs and expected results, and often stream the input into
 * the failure message to name the row. Tests that look up services or read settings first create
 * an InMemory::Services, which has to live as long as the calls that use it. Those that inspect
 * log records install a LogCapture before the code that logs and then read the records back.
 */
#include <coreutils/StringUtils.h>
#include <gmock/gmock.h>
#include <inmemory/Services.h>

#include "frame/Base64.h"
#include "frame/ConfigReaders.h"
#include "frame/Escaping.h"
#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"
#include "frame/StyleHelpers.h"
#include "support/FakeClient.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace VaskelUnified {
namespace {

TEST(Base64, PadsAndBreaksLines) {
    // 54 bytes of 0xFF encode to 54 / 3 * 4 = 72 slashes, which is exactly one full line.
    const std::string line(72, '/');
    // A full line gets its break even when nothing follows, as the row of 54 bytes shows; the 55th
    // byte then starts a new line as "/w==". Without line breaks, 108 bytes run on as 144
    // characters.
    const std::tuple<std::string, bool, std::string> cases[] = {
        {"", true, ""},
        {"a", false, "YQ=="},
        {"ab", false, "YWI="},
        {"abc", false, "YWJj"},
        {"\xFB\xFF", false, "+/8="},
        {std::string(54, '\xFF'), true, line + "\r\n"},
        {std::string(55, '\xFF'), true, line + "\r\n/w=="},
        {std::string(108, '\xFF'), false, line + line},
    };
    for (const auto& [bytes, lineBreaks, expected] : cases) {
        EXPECT_EQ(encodeBase64(bytes.data(), bytes.size(), lineBreaks), expected);
    }
    // A null pointer gives an empty text whatever length comes with it.
    EXPECT_EQ(encodeBase64(nullptr, 3, false), "");

    const vaskel::Base64urlEncoding url;
    // The same bytes give "+/8=" in the plain alphabet. Here '+' and '/' become '-' and '_', and
    // the padding is percent-escaped so that it can stand in a URL.
    EXPECT_EQ(Base64Encoder(url).encode("\xFB\xFF", 2, false), "-_8%3D");
    const auto& table = url.getDecodeTable();
    // '_' decodes to the highest value, 63, and padding counts as 0. The '/' of the plain alphabet
    // is foreign to this one and is marked with 0xFF.
    EXPECT_THAT((std::array{table['_'], table['='], table['/']}), testing::ElementsAre(63, 0, 0xFF));
}

TEST(Escaping, AnIdIsEncodedAsItStandsAndKeepsWhatHtmlWouldReadAsAnotherCharacter) {
    // A reference to U+0085 reads back as U+2026 in a browser, so that character stays as it is.
    EXPECT_EQ(encodeIdentifier("a.&#39;\xC2\x85\xC3\xA9"), "a&#x2e;&#x26;&#x23;39&#x3b;\xC2\x85&#xe9;");
    // Two layers, the script's first: a quote becomes a backslash and a quote, and then both
    // become HTML references. The line feed turns into a backslash and the letter n, of which only
    // the backslash needs a reference.
    EXPECT_EQ(encodeIdentifierInHandler("');\n"), "&#x5c;&#x27;&#x29;&#x3b;&#x5c;n");
}

TEST(Escaping, C1ControlsStayAsTheyAreWhileC0ControlsBecomeReferences) {
    EXPECT_EQ(encodeCharacters("\xC2\x80\xC2\x85\xC2\x9F"), "\xC2\x80\xC2\x85\xC2\x9F");
    // The length is passed because the text begins with a null byte, where a constructor without a
    // length would stop.
    EXPECT_EQ(encodeCharacters(std::string("\0\x01\t\n\r\x1F\x7F", 7)),
              "&#x0;&#x1;&#x9;&#xa;&#xd;&#x1f;&#x7f;");
    // References end with U+00FF; U+0100, the next character, passes through unchanged.
    EXPECT_EQ(encodeCharacters("\xC2\xA0\xC3\xBF\xC4\x80"), "&#xa0;&#xff;\xC4\x80");
}

// Short values are padded with zeros and long ones are never cut, so 0x1000000 keeps its seven
// digits.
TEST(StyleHelpers, AColourHasAtLeastSixDigits) {
    EXPECT_EQ(formatHtmlColor(0), "#000000");
    EXPECT_EQ(formatHtmlColor(0x12AB), "#0012AB");
    EXPECT_EQ(formatHtmlColor(0x1000000), "#1000000");
    EXPECT_EQ(formatHtmlColor(0xFFFFFFFF), "#FFFFFFFF");
}

TEST(StyleHelpers, APresenceCodeOutsideEitherFamilyIsUnknown) {
    // 105 comes right after a known code and must not borrow the word of a neighbour.
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {100, "pill_unavailable"}, {103, "pill_DND"}, {104, "mask_block"},
        {200, "ring_active"},      {204, "mask_DND"}, {205, "mask_OOO"},
        {105, "unknown"},          {0, "unknown"},    {-1, "unknown"},
    };
    for (const auto& [code, word] : cases) {
        EXPECT_EQ(presenceCssClass(code), word) << code;
    }
}

TEST(FileHelpers, ACategoryIsFoundOnlyByTheExactExtension) {
    // The lookup does not fold case: "JPG" finds nothing. An empty extension has no category
    // either.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"jpeg", "image"},     {"gif", "gif"},         {"7z", "zip"},      {"pptx", "graph"},
        {"JPG", std::nullopt}, {"docm", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [extension, category] : cases) {
        EXPECT_EQ(lookUp(FileCategoryTable, extension), category) << extension;
    }
}

// A browser reads the URL back as the very file: on Windows a long path's prefix is no host, and
// elsewhere a path that starts with "//" names a file of this machine.
TEST(FileHelpers, AFileUrlNamesTheFileOfThePathOnEachSystem) {
    // The separator is part of the case, so the rules of both systems are tested on whichever one
    // runs this.
    struct Case {
        char separator;
        std::string_view path;
        std::string_view url;
    };
    // Spaces and '#' are escaped, as a bare '#' would start the fragment of the URL. A backslash
    // is an ordinary character where '/' separates, hence %5C, but turns into '/' on Windows.
    // There a share's host becomes the host of the URL. UNC counts in either case, but only right
    // after the long-path prefix: in the row with C:\UNC it is a plain folder.
    const Case cases[] = {
        {'/', "/srv/a b/#1.png", "file:///srv/a%20b/%231.png"},
        {'/', "//host/share/b.png", "file:///host/share/b.png"},
        {'/', "///tmp/C:\\x.png", "file:///tmp/C:%5Cx.png"},
        {'\\', "C:\\a\\b c.png", "file:///C:/a/b%20c.png"},
        {'\\', "C:/a/b.png", "file:///C:/a/b.png"},
        {'\\', "\\\\host\\share\\b.png", "file://host/share/b.png"},
        {'\\', "\\\\?\\C:\\long\\b.png", "file:///C:/long/b.png"},
        {'\\', "\\\\.\\C:\\b.png", "file:///C:/b.png"},
        {'\\', "\\\\?\\UNC\\host\\share\\b.png", "file://host/share/b.png"},
        {'\\', "\\\\?\\unc\\host\\share\\b.png", "file://host/share/b.png"},
        {'\\', "\\\\?\\C:\\UNC\\b.png", "file:///C:/UNC/b.png"},
        // A file that is not on this machine has no path, and its URL names no file.
        {'/', "", ""},
        {'\\', "", ""},
    };
    for (const auto& [separator, path, url] : cases) {
        EXPECT_EQ(fileUrlOfPath(path, separator), url) << path;
    }
}

TEST(FileHelpers, AFileIsFoundByItsIdInItsOwnMessageOnly) {
    const InMemory::Services services;
    const auto chat = services.conversations->create();
    // The id f1 occurs twice, and the first position, 1, is the one to be found.
    chat->add({.id = "files", .files = {{.id = "f0"}, {.id = "f1"}, {.id = "f1"}}});
    // The text equals a file's id, so a search that looked at more than the files would show
    // itself.
    chat->add({.id = "text", .text = "f1"});

    EXPECT_EQ(findFileIndex(chat, "files", "f0"), 0);
    EXPECT_EQ(findFileIndex(chat, "files", "f1"), 1);
    EXPECT_EQ(findFileIndex(chat, "files", "f2"), -1);
    EXPECT_EQ(findFileIndex(chat, "text", "f1"), -1);
    EXPECT_EQ(findFileIndex(chat, "missing", "f0"), -1);
    // No chat at all gives the same -1 as an unknown message or file.
    EXPECT_EQ(findFileIndex(nullptr, "files", "f0"), -1);
}

// A picture's file is measured before it is read, and the read takes no more than that bound, also when
// the file has grown since.
TEST(FileHelpers, AFileIsReadWholeOnlyWithinItsBound) {
    const Testing::TemporaryDirectory directory;
    const std::string path = directory.write("holiday.png", "0123456789");
    // The file holds ten bytes, so a bound of 10 still admits it. With 9 the answer is nothing,
    // not the first nine bytes.
    const std::pair<std::uintmax_t, std::optional<std::string>> cases[] = {
        {10, "0123456789"},
        {9, std::nullopt},
        {0, std::nullopt},
    };
    for (const auto& [maxLength, read] : cases) {
        EXPECT_EQ(readWholeFile<std::string>(path, maxLength), read) << maxLength;
    }
    EXPECT_EQ(readWholeFile<std::string>(path), "0123456789");
    EXPECT_EQ(readWholeFile<std::string>(path + ".missing", 100), std::nullopt);
}

TEST(ResourceLoader, TheEnglishTextStandsInForAMissingLoaderOrText) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    // Text 54 exists but is empty, which counts as missing, so the caller's English text is used.
    loader->strings = {{53, "Bearbeitet"}, {54, ""}};
    EXPECT_EQ(IResourceLoader::getLocalizedString(loader, 53, "Edited"), "Bearbeitet");
    EXPECT_EQ(IResourceLoader::getLocalizedString(loader, 54, "Resend"), "Resend");
    EXPECT_EQ(IResourceLoader::getLocalizedString(nullptr, 53, "Edited"), "Edited");
}

TEST(ServiceLookup, FindsOnlyAServiceOfTheRightType) {
    // Looked up before any services exist, which must give null and not fail.
    EXPECT_EQ(getService<SystemService>(), nullptr);
    InMemory::Services services;
    EXPECT_EQ(getService<SystemService>(), services.system);
    // Puts an object of another type in the system service's place. The lookup checks the type and
    // answers null instead of returning a pointer of the wrong kind.
    services.replace<SystemService>(services.config);
    EXPECT_EQ(getService<SystemService>(), nullptr);
}

TEST(ConfigReaders, OnlyAFlagTakesTheDefaultForAnEmptyText) {
    const InMemory::Services services;
    const auto& config = services.config;
    config->set("empty", "");
    config->set("zero", "0");
    config->set("word", "true");
    config->set("number", "12");

    EXPECT_TRUE(getConfigBool(L"empty", config, true));
    EXPECT_FALSE(getConfigBool(L"zero", config, true));
    EXPECT_TRUE(getConfigBool(L"word", config, false));
    // Without a configuration the default is the answer.
    EXPECT_TRUE(getConfigBool(L"zero", nullptr, true));
    // A number that is present but empty reads as 0; the default of 7 is kept for a missing key,
    // as two lines further down.
    EXPECT_EQ(getConfigUnsignedLong(L"empty", config, 7), 0U);
    EXPECT_EQ(getConfigUnsignedLong(L"number", config, 7), 12U);
    EXPECT_EQ(getConfigUnsignedLong(L"missing", config, 7), 7U);
    // For a string, empty is a value like any other and does not give way to the default.
    EXPECT_EQ(getConfigString(L"empty", config, L"default"), L"");
    EXPECT_EQ(getConfigString(L"missing", config, L"default"), L"default");
}

TEST(ConfigReaders, AFlagThatIsNeitherTrueNorFalseKeepsItsDefaultAndIsLoggedOnceForEachValue) {
    const InMemory::Services services;
    const auto& config = services.config;
    Testing::LogCapture log;
    // The defaults of the recognised words are the opposite of what they mean, so a default
    // returned by mistake would fail. Letter case and surrounding white space do not matter, yet a
    // lone space is no flag: it keeps the default and is logged.
    const struct {
        std::string text;
        bool defaultValue;
        bool expected;
        bool logged;
    } cases[] = {
        {"ture", true, true, true},    {"enabled", true, true, true}, {"Ture", false, false, true},
        {"2", true, true, true},       {" ", false, false, true},     {"TRUE", false, true, false},
        {" yes ", false, true, false}, {"On", false, true, false},    {"1", false, true, false},
        {"Off", true, false, false},   {"no", true, false, false},    {"FALSE\t", true, false, false},
        {" 0", true, false, false},
    };
    for (const auto& [text, defaultValue, expected, logged] : cases) {
        // The text is part of the key, so no row meets a key whose value was logged by an earlier
        // row.
        const std::wstring key = L"flag" + OstrimCoreUtils::toWideString(text);
        config->set(OstrimCoreUtils::toString(key), text);
        log.clear();
        EXPECT_EQ(getConfigBool(key, config, defaultValue), expected) << text;
        EXPECT_EQ(
            log.messages(VaskelLogLevel::Warning),
            logged ? std::vector<std::string>{"The configuration value is neither true nor false: key=flag" +
                                              text + ", value=" + text}
                   : std::vector<std::string>{})
            << text;
    }

    // Flags are read for every attribute of every message: a key is logged again only once it
    // has held a flag or another value that is no flag, and one key's value does not hide another's.
    config->set("switch", "ture");
    log.clear();
    // Traced in order: "ture" is logged and its repeat is not; "other" is logged for itself; "1"
    // is a flag, so the next "ture" is logged again; "enabled" is a new value and is logged, its
    // repeat is not; after "off" it is logged once more. That makes five records.
    for (const auto& [key, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"switch", "ture"},
                                                                    {"switch", "ture"},
                                                                    {"other", "ture"},
                                                                    {"switch", "1"},
                                                                    {"switch", "ture"},
                                                                    {"switch", "enabled"},
                                                                    {"switch", "enabled"},
                                                                    {"switch", "off"},
                                                                    {"switch", "enabled"}}) {
        config->set(key, value);
        getConfigBool(OstrimCoreUtils::toWideString(key), config, true);
    }
    const std::string prefix = "The configuration value is neither true nor false: key=";
    EXPECT_THAT(log.messages(VaskelLogLevel::Warning),
                testing::ElementsAre(prefix + "switch, value=ture", prefix + "other, value=ture",
                                     prefix + "switch, value=ture", prefix + "switch, value=enabled",
                                     prefix + "switch, value=enabled"));
}

struct Speaker {
    static std::function<int()> speak() {
        // The returned function computes the line of this call as its own line minus one, so the
        // two statements must stay on adjacent lines.
        HALVANE_LOG_WARNING("flag " << true << ", number " << -3 << '!');
        return [] { return __LINE__ - 1; };
    }
};

TEST(Log, ARecordNamesItsCall) {
    const Testing::LogCapture log;
    // The first call logs and the second gives the line number, so exactly one record is expected.
    const int line = Speaker::speak()();
    ASSERT_EQ(log.records().size(), 1U);
    EXPECT_THAT(log.records()[0],
                testing::FieldsAre(VaskelLogLevel::Warning, "tests/frame/HelpersTest.cpp", line,
                                   "VaskelUnified::Speaker::speak", "flag 1, number -3!"));
}

// The message is an expression with a side effect, which shows whether it was evaluated. The trace
// call is below the captured level and must leave the counter at 0, so the debug call logs "1" and
// not "2". The unknown level -1 is recorded as debug.
TEST(Log, ADisabledLevelBuildsNoMessage) {
    const Testing::LogCapture log(VaskelLogLevel::Debug);
    int built = 0;
    HALVANE_LOG(LogHelper::kTrace, ++built);
    HALVANE_LOG_DEBUG(++built);
    HALVANE_LOG(-1, "unknown level");
    EXPECT_THAT(log.messages(VaskelLogLevel::Debug), testing::ElementsAre("1", "unknown level"));
}

TEST(Log, EachLevelHasItsPlaceInTheLoggingLibrary) {
    const Testing::LogCapture log;
    const auto* const logger = LogHelper::getInstance();
    // 0 to 5 run from fatal to trace; 7 and -1 belong to no level and land in debug.
    for (const int level : {0, 1, 2, 3, 4, 5, 7, -1}) {
        logger->log(level, "file", 1, "function", std::to_string(level));
    }
    EXPECT_THAT(log.messages(VaskelLogLevel::Fatal), testing::ElementsAre("0"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Error), testing::ElementsAre("1"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Warning), testing::ElementsAre("2"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Info), testing::ElementsAre("3"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Debug), testing::ElementsAre("4", "7", "-1"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Trace), testing::ElementsAre("5"));
}

TEST(Log, AQuotedTextFromOutsideGivesItsBeginningAndItsLengthOnceItIsLong) {
    // Exactly 64 bytes, the longest text that is quoted whole; one byte more brings the cut and
    // the length.
    const std::string digits = "0123456789012345678901234567890123456789012345678901234567890123";
    // In the last two rows a character of two or three bytes begins at the 64th byte. The cut
    // moves back to 63 bytes, while the length given is still that of the whole text, 67 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"", "<>"},
        {"a < b", "<a < b>"},
        {digits, "<" + digits + ">"},
        {digits + "4", "<" + digits + "... (65 bytes)>"},
        {digits + std::string(204736, 'x'), "<" + digits + "... (204800 bytes)>"},
        // Cut before a character, never inside one.
        {"x" + std::string(62, 'y') + "\xC3\xA9\xC3\xA9", "<x" + std::string(62, 'y') + "... (67 bytes)>"},
        {"xy" + std::string(61, 'y') + "\xE2\x80\xA8z", "<xy" + std::string(61, 'y') + "... (67 bytes)>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ((LogMessage() << "<" << bounded(text) << ">").text(), expected) << text.size();
    }
}

// Each quote here shows 64 bytes, and a budget covers four of them. After that only the dots and
// the length are written.
TEST(Log, TheQuotesMadeWhileABudgetLivesShareItAndAnInnerOneHasItsOwn) {
    const std::string text(100, 'x');
    const auto quote = [&] { return (LogMessage() << bounded(text)).text(); };
    const std::string shown = std::string(64, 'x') + "... (100 bytes)";
    const std::string spent = "... (100 bytes)";
    {
        const QuoteBudget outer;
        EXPECT_EQ(quote(), shown);
        {
            const QuoteBudget inner;
            EXPECT_THAT((std::vector{quote(), quote(), quote(), quote(), quote()}),
                        testing::ElementsAre(shown, shown, shown, shown, spent));
        }
        // One quote was made before the inner budget and three fit now, which makes four: the
        // inner quotes cost the outer budget nothing.
        EXPECT_THAT((std::vector{quote(), quote(), quote(), quote()}),
                    testing::ElementsAre(shown, shown, shown, spent));
    }
    // With no budget alive, a quote is again limited only by its own length.
    EXPECT_EQ(quote(), shown);
}

TEST(Log, StandardErrorGetsOneLinePerWarningByDefault) {
    testing::internal::CaptureStderr();
    HALVANE_LOG_INFO("quiet");
    // The line feed, the escape character, U+2028 and U+009B could break or repaint the line, so
    // they are written out as text. U+00A0 does no such thing and passes unchanged.
    HALVANE_LOG_WARNING("forged\nERROR \x1b[2J\u2028\xC2\x9B\u00A0");
    // The pattern has to match the whole output, so it also proves that the info message was not
    // written. Its dots stand for the brackets and backslashes.
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::MatchesRegex("WARN .halvane. [^\n]*: forged.x0aERROR .x1b.2J.u2028.u009b\u00A0\n"));
}

}  // namespace
}  // namespace VaskelUnified
