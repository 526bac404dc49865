#include "utils/TextProcess/LinkExpressions.h"

namespace VaskelUnified::TextProcessUtil {

LinkPatterns assembleLinkPatterns() {
    // --- Trailing punctuation

    // What ends a sentence or closes a bracket or a quotation.
    const std::string linkPunctuationChars = R"(\.\?\"\'>!\(\)+,:;\[\]{})";
    const std::string linkPunctuationClass = "[" + linkPunctuationChars + "]";
    const std::string notLinkPunctuationClass = "[^" + linkPunctuationChars + "]";
    const std::string spaceOrEnd = R"((?:\s|$))";
    // The shortest run of punctuation that white space or the end follows. It is no part of a link.
    const std::string linkTrailer = "(?:" + linkPunctuationClass + "*?" + spaceOrEnd + ")";
    const std::string notBeforeTrailer = "(?!" + linkTrailer + ")";
    const std::string beforeTrailer = "(?=" + linkTrailer + ")";

    // --- Path, query and fragment

    // What parts the path, the query and the fragment.
    const std::string pathSeparatorChars = R"(&\/#)";
    const std::string pathSeparatorClass = R"([&\/#])";
    const std::string punctuationOrSeparatorClass = "[" + linkPunctuationChars + pathSeparatorChars + "]";
    const std::string beforePunctuationOrSeparator = "(?=" + punctuationOrSeparatorClass + ")";
    // Nothing but separators up to the trailer.
    const std::string separatorsAtEnd = "(?:" + pathSeparatorClass + "*(?=" + linkTrailer + "))";
    // Every character but the last before the trailer.
    const std::string pathBody = R"((?:(?:[\S])" + notBeforeTrailer + ")+)";
    // That last character, unless it is punctuation.
    const std::string pathLastChar = "(?:" + notLinkPunctuationClass + beforeTrailer + ")?";
    const std::string pathTail = punctuationOrSeparatorClass + pathBody + pathLastChar;
    // All that may follow the host and the port.
    const std::string urlPath =
        "(?:" + beforePunctuationOrSeparator + "(?:" + separatorsAtEnd + "|" + pathTail + ")" + ")?";

    // --- Hosts and web addresses

    // http, https, ftp or ftps.
    const std::string webScheme = R"((?:ht|f)tps?:\/\/)";
    const std::string optionalWebSchemeGroup = "(" + webScheme + ")?";
    // user@ or user:password@.
    const std::string userInfo = R"((?:(?:\w+:)?\w+@)?)";
    const std::string portSuffix = R"((?::[\d]{1,5})?)";
    // A named ending, or any two letters.
    const std::string topLevelDomains =
        "(?:staging|internal|aero|arpa|asia|biz|cat|com|coop|corp|edu|gov|info|int|jobs|mil|mobi|museum|name|net|org|pro|pst|tel|travel|xxx|[a-zA-Z]{2})";
    // Labels with their dots, and an ending.
    const std::string domainName = R"((?:(?:[-\w]+\.)+)" + topLevelDomains + ")";
    // Four numbers up to 255.
    const std::string ipv4Address =
        R"((?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?))";
    // A host with or without a scheme; captures both, then the scheme.
    const std::string hostUrl = "(" + optionalWebSchemeGroup + "(?:" + domainName + "|" + ipv4Address + "))";
    // A scheme, a user and a host.
    const std::string schemeUrl =
        "(?:" + webScheme + userInfo + "(?:" + domainName + "|" + ipv4Address + "))";
    // A scheme and a host without dots.
    const std::string schemeWordUrl = "(?:" + webScheme + R"([-\w]+))";
    const std::string urlHead = "(?:" + hostUrl + "|" + schemeUrl + "|" + schemeWordUrl + ")" + portSuffix;
    // The whole address, captured.
    const std::string urlBody = "(" + urlHead + urlPath + ")";
    // An optional quotation mark, always group 1, and the same one again.
    const std::string quoteOpen = R"((['\"]?))";
    const std::string quoteClose = R"(\1)";

    // --- E-mail and chat addresses

    // The escapes of XEP-0106.
    const std::string jidEscapes = R"(\\20|\\22|\\26|\\27|\\2f|\\3a|\\3c|\\3e|\\40|\\5c)";
    // name@domain, captured.
    const std::string emailAddress = "((?:[a-zA-Z0-9._%+-]|" + jidEscapes + ")+@" + domainName + ")";
    // Before it a web scheme, and anything up to a colon; each optional and captured.
    const std::string prefixedEmailAddress = optionalWebSchemeGroup + "(.*:)?" + emailAddress;
    const std::string notWordAfter = R"((?!\w))";
    // Such an address that does not stop in the middle of a word.
    const std::string contactAddress = "(?:" + prefixedEmailAddress + notWordAfter + ")";

    // --- Phone numbers

    // 11 to 15 digits, each perhaps after a separator.
    const std::string internationalNumber = "(?:[+]?([ .-]?[0-9]){11,15})";
    // North American, with or without parentheses.
    const std::string areaCode = R"(((\([2-9][0-9]{2}\))|([2-9][0-9]{2})))";
    const std::string exchangeAndLine = "[2-9][0-9]{2}[ .-]?[0-9]{4}";
    const std::string northAmericanNumber =
        "(?:(([+]?1[ .-]?)?" + areaCode + "[ .-]?)" + exchangeAndLine + ")";
    // The longest form that fits, down to an extension of four digits; captured.
    const std::string phoneNumber = "(" + internationalNumber + "|" + northAmericanNumber +
                                    "|(?:[0-9]{8,9})|(?:" + exchangeAndLine + ")|(?:[0-9]{4,6}))";
    // No further digit follows, and the number does not begin an e-mail address.
    const std::string phoneNumberEnd = R"((?![0-9])(?![0-9a-z\._-]*@))";
    // tel: with an e-mail or web address.
    const std::string telAddress = R"((?:tel:)(?:\/\/)?()" + emailAddress + R"(|(?:(?:ht|f)tps?:\/\/)\S*))";
    // tel: with a number.
    const std::string telNumber = R"((?:tel:(?:\/\/)?[\s,\.;>]?)()" + phoneNumber + ")";

    // --- Call and chat URIs

    const std::string callSchemes = R"((tel|zumartel|sip|clicktocall):(?:\/\/)?)";
    // Digits, with pauses and separators between them.
    const std::string dialString = R"([+*]?[0-9][0-9,\/\\*-]*[0-9]+)";
    // Whom to call.
    const std::string callTarget = "(" + contactAddress + "|" + dialString + ")";
    const std::string imSchemes = R"((im|zumarim|xmpp|zumarimgroup):(?:\/\/)?)";

    // --- File paths

    const std::string backslashChar = R"(\\)";
    const std::string slashChar = R"(\/)";
    const std::string pathSeparator = "(?:" + backslashChar + "|" + slashChar + ")";
    const std::string fileScheme = "(?:file:)";
    // Two backslashes and a host.
    const std::string uncHost = "(?:(?:" + backslashChar + R"(){2}[\w.$-]+)" + pathSeparator + "?)";
    // Two slashes and a host.
    const std::string fileUrlHost = "(?:(?:" + slashChar + R"(){2}[\w.$-]+)" + pathSeparator + "?)";
    // The former may have "file:" in front; the latter must.
    const std::string uncRoot =
        "(?:(?:" + fileScheme + "?" + uncHost + ")|(?:" + fileScheme + fileUrlHost + "))";
    // Folders and a file name.
    const std::string pathWithoutSpaces =
        R"((?:(?:[^\\/:*?\"<>|\r\n\s]+)" + pathSeparator + R"()*(?:[^\\/:*?\"<>|\r\n\s]+)?)?)";
    const std::string pathWithSpaces =
        R"((?:(?:[^\\/:*?\"<>|\r\n]+)" + pathSeparator + R"()*(?:[^\\/:*?\"<>|\r\n]+)?)?)";
    // A path that ends at white space, captured.
    const std::string bareUncPath = "(" + uncRoot + pathWithoutSpaces + ")";
    // Between angle brackets a path may hold spaces.
    const std::string bracketedUncPath = "<(" + uncRoot + pathWithSpaces + ")>";
    const std::string uncPath = "(?:" + bareUncPath + "|" + bracketedUncPath + ")";

    return {
        .emailPattern = quoteOpen + "(?:" + contactAddress + ")" + quoteClose,
        .urlPattern = quoteOpen + urlBody + quoteClose + "(" + linkTrailer + ")",
        .phoneProtPattern = "(?:" + telAddress + "|" + telNumber + ")" + phoneNumberEnd,
        .phoneNoProtPattern = R"((^|['\"]))" + phoneNumber + phoneNumberEnd + R"(\1)",
        .callPattern = "(" + callSchemes + callTarget + "([,;]" + callTarget + ")*" + "#?)",
        .imPattern = "(" + imSchemes + contactAddress + "(;" + contactAddress + ")*" +
                     R"((\?message;(body=[^;]+;)?(subject=[^;]+;)?)?)" + ")",
        .uncPattern = R"((?:^|\s))" + quoteOpen + "(?:" + uncPath + ")" + quoteClose,
    };
}

LinkExpressions::LinkExpressions(const LinkPatterns& patterns, WorkLimit limit, WorkLimit urlLimit)
    : emailExpression(patterns.emailPattern, Expression::Mode::UnicodeIgnoringCase, limit),
      urlExpression(patterns.urlPattern, Expression::Mode::UnicodeIgnoringCase, urlLimit),
      phoneProtExpression(patterns.phoneProtPattern, Expression::Mode::UnicodeIgnoringCase, limit),
      phoneNoProtExpression(patterns.phoneNoProtPattern, Expression::Mode::UnicodeIgnoringCase, limit),
      callExpression(patterns.callPattern, Expression::Mode::UnicodeIgnoringCase, limit),
      imExpression(patterns.imPattern, Expression::Mode::UnicodeIgnoringCase, limit),
      uncExpression(patterns.uncPattern, Expression::Mode::UnicodeIgnoringCase, limit) {}

const LinkExpressions& LinkExpressions::getInstance() {
    // An address takes up to 8 looks for each character, and one on the web up to 25, since each step along
    // its path looks ahead for the trailer. The base pays for false starts in the text before it.
    constexpr WorkLimit kLimit{.base = 768, .perCharacter = 16};
    constexpr WorkLimit kUrlLimit{.base = 2048, .perCharacter = 48};
    static const LinkExpressions& instance = *new LinkExpressions(assembleLinkPatterns(), kLimit, kUrlLimit);
    return instance;
}

}  // namespace VaskelUnified::TextProcessUtil
