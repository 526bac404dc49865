/*
 * Holds the text operations for colours, addresses, tags, names and chat URIs. Most build a new
 * string by replacing or copying pieces. `stripTags` and `plainTextOfMarkup` share one loop, which
 * differs only in whether it is given a test for tags that break the line.
 */
#include "utils/TextProcess/TextHelpers.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "frame/Table.h"
#include "utils/TextProcess/HtmlNesting.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;

constexpr std::string_view kUnsafeInUrl = " \"<>{}|\\^~[]`'";

constexpr std::string_view kImSchemes[] = {"im", "xmpp", "didevaz", "zumarimgroup"};

// The backslash comes last, so that it cannot start another escape.
constexpr Row<std::string_view, std::string_view> kJidEscapes[] = {
    {"\\20", " "}, {"\\22", "\""}, {"\\26", "&"}, {"\\27", "'"}, {"\\2f", "/"},
    {"\\3a", ":"}, {"\\3c", "<"},  {"\\3e", ">"}, {"\\40", "@"}, {"\\5c", "\\"}};

}  // namespace

std::string formatCssColor(std::uint32_t color) {
    std::array<char, 9> hex{};
    std::snprintf(hex.data(), hex.size(), "%06" PRIx32, color);
    // The last digit pair comes first: 0x112233 is printed as "112233" and returned as "#332211".
    return {'#', hex[4], hex[5], hex[2], hex[3], hex[0], hex[1]};
}

std::string percentEncodeUrl(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        if (kUnsafeInUrl.find(character) == kUnsafeInUrl.npos) {
            // Bytes of characters beyond ASCII are not in the list and pass unchanged; a space
            // becomes "%20".
            result += character;
        } else {
            const auto code = static_cast<unsigned char>(character);
            result += {'%', kDigits[code / 16], kDigits[code % 16]};
        }
    }
    return result;
}

std::string percentEncodeLinkInValue(std::string_view value) {
    std::string result(value);
    const std::size_t web = value.find("http");
    // "ftp" is looked for only when "http" occurs nowhere, even if it stands further to the front.
    const std::size_t begin = web != value.npos ? web : value.find("ftp");
    if (begin != value.npos) {
        const std::string_view link = value.substr(begin, value.find_first_of("'\"", begin) - begin);
        // `link` views `value` and not `result`, so it stays valid while `result` changes. Every
        // occurrence of the link is replaced.
        replaceAll(result, link, percentEncodeUrl(link));
    }
    return result;
}

namespace {

/// Removes everything from a "<" to the next ">", and breaks the line where a tag `breaksLine` between
/// words, when it is given.
std::string stripTags(std::string_view text, bool (*breaksLine)(std::string_view tag)) {
    std::string result;
    while (true) {
        const std::size_t open = text.find('<');
        const std::size_t close = text.find('>', open);
        // Without a "<", or with one that is never closed, the rest is text and is kept whole.
        if (close == text.npos) {
            return result.append(text);
        }
        result.append(text, 0, open);
        // Adds no break at the very start and none after another, so "a</p><p>b" gives "a\nb".
        if (breaksLine && !result.empty() && result.back() != '\n' &&
            breaksLine(text.substr(open + 1, close - open - 1))) {
            result += '\n';
        }
        text.remove_prefix(close + 1);
    }
}

/// Whether a browser breaks the line at that tag, given without its angle brackets.
bool breaksLineAt(std::string_view tag) {
    // Reduces "/P", "p class=x" and "br/" to the bare lower-case name.
    tag.remove_prefix(tag.starts_with('/') ? 1 : 0);
    const std::string name = toAsciiLowercase(tag.substr(0, tag.find_first_of(" \t\n\f\r/")));
    return name == "br" || HtmlNesting::standsApart(name);
}

}  // namespace

std::string stripTags(std::string_view text) {
    return stripTags(text, nullptr);
}

std::string plainTextOfMarkup(std::string_view markup) {
    // Tags go before references are read, or "&lt;b&gt;" would turn into a tag and vanish.
    // "&nbsp;" is replaced before the unescaping too, so that "&amp;nbsp;" ends as the visible
    // text "&nbsp;".
    std::string text = stripTags(markup, breaksLineAt);
    replaceAll(text, "&nbsp;", "\u00A0");
    return XmlUtils::unescapeXmlChars(text);
}

bool isEventAttribute(std::string_view name) {
    return name.size() > 2 && equalsIgnoringAsciiCase(name.substr(0, 2), "on");
}

bool setContainsName(std::string_view name, std::span<const std::string_view> names, bool keepCase) {
    return std::ranges::any_of(names, [&](std::string_view each) {
        return keepCase ? name == each : equalsIgnoringAsciiCase(name, each);
    });
}

bool containsAnyOf(std::string_view value, std::span<const std::string_view> texts) {
    const std::string lowercase = toAsciiLowercase(value);
    // Only `value` is put in lower case, so a text with a capital letter is never found. An empty
    // one is found in any value.
    return std::ranges::any_of(texts,
                               [&](std::string_view text) { return lowercase.find(text) != lowercase.npos; });
}

bool isImProtocol(std::string_view scheme) {
    return setContainsName(scheme, kImSchemes);
}

// The result views `uri` and must not outlive it. "IM:bob" gives "bob", and "im:" gives an empty
// contact, which differs from no contact.
std::optional<std::string_view> contactOfUri(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == uri.npos || !isImProtocol(uri.substr(0, colon))) {
        return std::nullopt;
    }
    return uri.substr(colon + 1);
}

std::string unescapeJid(std::string_view text) {
    std::string result(text);
    // Runs in table order: "\5c20" matches no earlier entry and ends as "\20", not as a space.
    for (const auto& [escape, character] : kJidEscapes) {
        replaceAll(result, escape, character);
    }
    return result;
}

}  // namespace VaskelUnified::TextProcessUtil
