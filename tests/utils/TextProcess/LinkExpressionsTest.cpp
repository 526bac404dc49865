#include "utils/TextProcess/LinkExpressions.h"

#include "utils/TextProcess/RegexReplacer.h"
#include "utils/TextProcess/StringTokenizer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace VaskelUnified::TextProcessUtil {
namespace {

TEST(LinkExpressions, ThePiecesAddUpToTheKnownTexts) {
    const LinkPatterns patterns = assembleLinkPatterns();
    EXPECT_EQ(
        patterns.emailPattern,
        R"re((['\"]?)(?:(?:((?:ht|f)tps?:\/\/)?(.*:)?((?:[a-zA-Z0-9._%+-]|\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)+@(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})))(?!\w)))\1)re");
    EXPECT_EQ(
        patterns.urlPattern,
        R"re((['\"]?)((?:(((?:ht|f)tps?:\/\/)?(?:(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2}))|(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)))|(?:(?:ht|f)tps?:\/\/(?:(?:\w+:)?\w+@)?(?:(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2}))|(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)))|(?:(?:ht|f)tps?:\/\/[-\w]+))(?::[\d]{1,5})?(?:(?=[\.\?\"\'>!\(\)+,:;\[\]{}&\/#])(?:(?:[&\/#]*(?=(?:[\.\?\"\'>!\(\)+,:;\[\]{}]*?(?:\s|$))))|[\.\?\"\'>!\(\)+,:;\[\]{}&\/#](?:(?:[\S](?!(?:[\.\?\"\'>!\(\)+,:;\[\]{}]*?(?:\s|$))))+)(?:[^\.\?\"\'>!\(\)+,:;\[\]{}](?=(?:[\.\?\"\'>!\(\)+,:;\[\]{}]*?(?:\s|$))))?))?)\1((?:[\.\?\"\'>!\(\)+,:;\[\]{}]*?(?:\s|$))))re");
    EXPECT_EQ(
        patterns.phoneProtPattern,
        R"re((?:(?:tel:)(?:\/\/)?(((?:[a-zA-Z0-9._%+-]|\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)+@(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})))|(?:(?:ht|f)tps?:\/\/)\S*)|(?:tel:(?:\/\/)?[\s,\.;>]?)(((?:[+]?([ .-]?[0-9]){11,15})|(?:(([+]?1[ .-]?)?((\([2-9][0-9]{2}\))|([2-9][0-9]{2}))[ .-]?)[2-9][0-9]{2}[ .-]?[0-9]{4})|(?:[0-9]{8,9})|(?:[2-9][0-9]{2}[ .-]?[0-9]{4})|(?:[0-9]{4,6}))))(?![0-9])(?![0-9a-z\._-]*@))re");
    EXPECT_EQ(
        patterns.phoneNoProtPattern,
        R"re((^|['\"])((?:[+]?([ .-]?[0-9]){11,15})|(?:(([+]?1[ .-]?)?((\([2-9][0-9]{2}\))|([2-9][0-9]{2}))[ .-]?)[2-9][0-9]{2}[ .-]?[0-9]{4})|(?:[0-9]{8,9})|(?:[2-9][0-9]{2}[ .-]?[0-9]{4})|(?:[0-9]{4,6}))(?![0-9])(?![0-9a-z\._-]*@)\1)re");
    EXPECT_EQ(
        patterns.callPattern,
        R"re(((tel|zumartel|sip|clicktocall):(?:\/\/)?((?:((?:ht|f)tps?:\/\/)?(.*:)?((?:[a-zA-Z0-9._%+-]|\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)+@(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})))(?!\w))|[+*]?[0-9][0-9,\/\\*-]*[0-9]+)([,;]((?:((?:ht|f)tps?:\/\/)?(.*:)?((?:[a-zA-Z0-9._%+-]|\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)+@(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})))(?!\w))|[+*]?[0-9][0-9,\/\\*-]*[0-9]+))*#?))re");
    EXPECT_EQ(
        patterns.imPattern,
        R"re(((im|zumarim|xmpp|zumarimgroup):(?:\/\/)?(?:((?:ht|f)tps?:\/\/)?(.*:)?((?:[a-zA-Z0-9._%+-]|\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)+@(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})))(?!\w))(;(?:((?:ht|f)tps?:\/\/)?(.*:)?((?:[a-zA-Z0-9._%+-]|\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)+@(?:(?:[-\w]+\.)+(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})))(?!\w)))*(\?message;(body=[^;]+;)?(subject=[^;]+;)?)?))re");
    EXPECT_EQ(
        patterns.uncPattern,
        R"re((?:^|\s)(['\"]?)(?:(?:((?:(?:(?:file:)?(?:(?:\\){2}[\w.$-]+(?:\\|\/)?))|(?:(?:file:)(?:(?:\/){2}[\w.$-]+(?:\\|\/)?)))(?:(?:[^\\/:*?\"<>|\r\n\s]+(?:\\|\/))*(?:[^\\/:*?\"<>|\r\n\s]+)?)?)|<((?:(?:(?:file:)?(?:(?:\\){2}[\w.$-]+(?:\\|\/)?))|(?:(?:file:)(?:(?:\/){2}[\w.$-]+(?:\\|\/)?)))(?:(?:[^\\/:*?\"<>|\r\n]+(?:\\|\/))*(?:[^\\/:*?\"<>|\r\n]+)?)?)>))\1)re");
}

TEST(LinkExpressions, MatchWhatTheirKindOfLinkLooksLike) {
    const LinkExpressions& all = LinkExpressions::getInstance();
    struct Row {
        const Expression& expression;
        std::string_view text;
        std::size_t group;
        std::optional<std::string_view> expected;  ///< nothing when the expression must not be found
    };
    const Row rows[] = {
        {all.urlExpression, "see a.io/xy. ok", 2, "a.io/xy"},
        {all.urlExpression, "see a.io/xy. ok", 5, ". "},
        {all.urlExpression, "(http://a.io/xy)", 5, ")"},
        {all.urlExpression, "a.io/x.y?z=1", 2, "a.io/x.y?z=1"},
        {all.urlExpression, "HTTPS://A.MUSEUM", 4, "HTTPS://"},
        {all.urlExpression, "host.abc", 0, std::nullopt},
        {all.urlExpression, "ftp://10.0.0.255:21", 2, "ftp://10.0.0.255:21"},
        {all.emailExpression, R"("a@b.com")", 1, R"(")"},
        {all.emailExpression, R"('a@b.com")", 0, "a@b.com"},
        {all.emailExpression, "mailto:a@b.com", 3, "mailto:"},
        {all.phoneNoProtExpression, "555-0100", 2, "555-0100"},
        {all.phoneNoProtExpression, "(415)555-2671", 2, "(415)555-2671"},
        {all.phoneNoProtExpression, "5550100123456789", 0, std::nullopt},
        {all.phoneNoProtExpression, "5550100a@b.com", 0, std::nullopt},
        {all.phoneNoProtExpression, "555", 0, std::nullopt},
        {all.phoneProtExpression, "tel:5550100", 3, "5550100"},
        {all.phoneProtExpression, "TEL:a@b.com", 1, "a@b.com"},
        {all.callExpression, "sip:a@b.com;1,2#", 0, "sip:a@b.com;1,2#"},
        {all.callExpression, "sip:a@b.com;1,2#", 7, ";1,2"},
        {all.imExpression, "im:a@b.com?message;body=hi;subject=x;", 10, "?message;body=hi;subject=x;"},
        {all.uncExpression, R"(\\host\a b)", 2, R"(\\host\a)"},
        {all.uncExpression, R"(<\\host\a b>)", 3, R"(\\host\a b)"},
        {all.uncExpression, R"(x<\\host\a b>)", 0, std::nullopt},
    };
    for (const auto& [expression, text, group, expected] : rows) {
        const Match match = expression.search(text);
        ASSERT_EQ(match.found(), expected.has_value()) << text;
        if (expected) {
            ASSERT_TRUE(match.groups.at(group)) << text;
            EXPECT_EQ(match.groups[group]->in(text), *expected) << text;
        }
    }
}

constexpr WorkLimit kNoLimit{.base = 1'000'000'000};

/// Splinters of every kind of link, among them letters that equal ASCII ones when case is ignored.
std::string generateText(std::mt19937& random) {
    static constexpr std::string_view kPieces[] = {"tel:",
                                                   "TEL://",
                                                   "sip:",
                                                   "ſip:",
                                                   "clicktocall:",
                                                   "im:",
                                                   "xmpp:",
                                                   "zumarimgroup:",
                                                   "mailto:",
                                                   "http://",
                                                   "FTPS://",
                                                   "file:",
                                                   "File://",
                                                   R"(\\)",
                                                   R"(\)",
                                                   R"(\20)",
                                                   "/",
                                                   "a@b.com",
                                                   "ann@",
                                                   "@",
                                                   "a",
                                                   "K",
                                                   "host",
                                                   ".com",
                                                   ".ſe",
                                                   ".Kr",
                                                   "@meet.example.net",
                                                   "10.0.0.1",
                                                   "1",
                                                   "23",
                                                   "4567",
                                                   "555-",
                                                   "+",
                                                   "-",
                                                   "_",
                                                   "%",
                                                   ".",
                                                   ",",
                                                   ";",
                                                   ":",
                                                   "?",
                                                   "(",
                                                   ")",
                                                   "'",
                                                   "\"",
                                                   "<",
                                                   ">",
                                                   "&",
                                                   " ",
                                                   " ",
                                                   "\n",
                                                   "\t",
                                                   "\u00A0",
                                                   "\u3000",
                                                   "\u0085",
                                                   "\u200B",
                                                   "é",
                                                   "日本"};
    std::string text;
    for (auto count = 1 + random() % 7; count > 0; --count) {
        text += kPieces[random() % std::size(kPieces)];
    }
    return text;
}

std::vector<std::string_view> tokenizeByExpression(std::string_view text) {
    static const Expression token(R"((<[^>]*>\s*|<\S*\s*|[^\s<]+\s*|^\s+))", Expression::Mode::Unicode,
                                  kNoLimit);
    std::vector<std::string_view> tokens;
    for (Match match = token.search(text); match.found(); match = token.search(text)) {
        tokens.push_back(match.whole().in(text));
        text.remove_prefix(match.whole().end);
    }
    return tokens;
}

Match searchAsKind(const LinkExpressions& all, RegexReplacerType type, std::string_view text) {
    using enum RegexReplacerType;
    const std::map<RegexReplacerType, const Expression*> expressions{
        {Email, &all.emailExpression},
        {EmailYoral, &all.emailExpression},
        {Url, &all.urlExpression},
        {PhoneProt, &all.phoneProtExpression},
        {PhoneNoProt, &all.phoneNoProtExpression},
        {CallProtocol, &all.callExpression},
        {ImProtocol, &all.imExpression},
        {UncLinkProtocol, &all.uncExpression}};
    return expressions.at(type)->search(text);
}

TEST(LinkExpressions, ShortCutsChangeNoResult) {
    const LinkExpressions unlimited(assembleLinkPatterns(), kNoLimit, kNoLimit);
    std::mt19937 random(1);
    for (const auto& kind : createRegexReplacers()) {
        SCOPED_TRACE(static_cast<int>(kind->getType()));
        kind->setTemplate("[$1|$2]");
        int links = 0;
        int lostToWorkLimit = 0;
        for (int round = 0; round < 10'000; ++round) {
            const std::string text = generateText(random);
            ASSERT_EQ(StringTokenizer::tokenize(text), tokenizeByExpression(text));

            const Match match = searchAsKind(unlimited, kind->getType(), text);
            const std::string expected = match.found() ? kind->doReplace(text, match, "") : "";
            const std::string actual = mayHoldLink(text) ? kind->replace(text, "") : "";
            if (actual.empty() && !expected.empty() &&
                searchAsKind(LinkExpressions::getInstance(), kind->getType(), text).outcome ==
                    Match::Outcome::Failed) {
                ++lostToWorkLimit;
            } else {
                ASSERT_EQ(actual, expected) << text;
                links += expected.empty() ? 0 : 1;
            }
        }
        // Even among such gibberish the limit is the exception.
        EXPECT_GT(links, 50 * lostToWorkLimit);
    }
}

}  // namespace
}  // namespace VaskelUnified::TextProcessUtil
