#include "utils/TextProcess/ValueRules.h"

#include <coreutils/StringUtils.h>
#include "frame/Table.h"
#include "utils/TextProcess/Expression.h"
#include "utils/TextProcess/TextHelpers.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;

using PatternRow = Row<std::string_view, std::string_view>;

constexpr PatternRow lenientStyleValuePatterns[] = {
    {"font", R"([a-zA-Z\s]*[\d]+\.[\d][pP][xX]\s+.*)"},
    {"text-decoration", "none|underline"},
    {"color", R"((#[\dA-Fa-f]{6}([\dA-Fa-f]{2})?)|(#[\dA-Fa-f]{3}[\dA-Fa-f]?))"},
    {"font-weight", "normal|bold"},
    {"font-size", R"([\d]+[pP][tT])"},
    {"font-family", ".*"},
    {"font-style", "normal|italic"}};

/// Where the strict mode differs.
constexpr PatternRow strictStyleValuePatterns[] = {
    {"font", R"([a-zA-Z\s]*[\d]+\.[\d][pP][xX]\s+'?[a-zA-Z\s]*'?)"}, {"font-family", R"([a-zA-Z\s]+)"}};

constexpr PatternRow attributeValuePatterns[] = {
    {"href",
     R"((xmpp:\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*))"   // a chat address, or
     R"(|(https?:\/\/(www\.)?)"                                // a web scheme,
     R"([-a-zA-Z0-9@:%._\+~#=]{1,256}\.[a-zA-Z0-9()]{1,6}\b)"  // a host
     R"(([-a-zA-Z0-9()@:%_\+.~#?&//=]*)))"}};                  // and all that follows it

constexpr std::size_t kSensitiveValueLengthLimit = 2000;

/// No value that gives something away is without one of these: a tag, a web or e-mail address, a host
/// name that starts a line, the name of a program.
constexpr std::string_view kSensitiveValueHints[] = {"<", "://", "www.", "@", ".exe"};

constexpr std::string_view colorDeclarationPattern = "(color[^;]+;?)";

/// A table of patterns, compiled.
class NamedExpressions {
public:
    explicit NamedExpressions(std::span<const PatternRow> patterns) {
        for (const auto& [name, pattern] : patterns) {
            expressions.try_emplace(name, pattern, Expression::Mode::Bytes);
        }
    }

    /// Nothing when no pattern goes by that name.
    std::optional<bool> matches(std::string_view name, std::string_view value) const {
        const auto entry = expressions.find(toAsciiLowercase(name));
        return entry != expressions.end() ? std::optional(entry->second.matchWhole(value).found())
                                          : std::nullopt;
    }

private:
    std::map<std::string_view, Expression> expressions;
};

// What gives a value away, each the least that shows it: only whether it is there counts. Each but one
// is found byte by byte, which in UTF-8 is the same as character by character.

bool isWellFormedUtf8(std::string_view text) {
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t next = 0; next < size;) {
        if (U8_IS_SINGLE(bytes[next])) {
            ++next;
            continue;
        }
        UChar32 character = 0;
        U8_NEXT(bytes, next, size, character);
        if (character < 0) {
            return false;
        }
    }
    return true;
}

/// "<[^<>]*>"
bool holdsTag(std::string_view value) {
    for (std::size_t open = value.find('<'); open != value.npos;) {
        const std::size_t next = value.find_first_of("<>", open + 1);
        if (next != value.npos && value[next] == '>') {
            return true;
        }
        open = next;
    }
    return false;
}

/// "([Hh][Tt]|[Ff])[Tt][Pp][Ss]?://"
bool holdsWebAddress(std::string_view value) {
    constexpr std::string_view kSchemes[] = {"http", "https", "ftp", "ftps"};
    for (std::size_t slashes = value.find("://"); slashes != value.npos;
         slashes = value.find("://", slashes + 1)) {
        const std::string_view before = value.substr(0, slashes);
        if (std::ranges::any_of(kSchemes, [&](std::string_view scheme) {
                return before.size() >= scheme.size() &&
                       equalsIgnoringAsciiCase(before.substr(before.size() - scheme.size()), scheme);
            })) {
            return true;
        }
    }
    return false;
}

/// "^[Ww]{3}\.", by the expression library's idea of where a line starts. Searched only after a byte
/// that ends one of the characters that it takes for the end of a line.
bool holdsHostStartingALine(std::string_view value) {
    static const auto& hostStartingALine = *new Expression(R"(^[Ww]{3}\.)", Expression::Mode::Unicode);
    constexpr std::string_view kLineEndBytes = "\n\r\f\x85\xA8\xA9";
    for (std::size_t at = value.find_first_of("Ww"); at != value.npos;
         at = value.find_first_of("Ww", at + 1)) {
        if (equalsIgnoringAsciiCase(value.substr(at, 4), "www.") &&
            (at == 0 || kLineEndBytes.find(value[at - 1]) != kLineEndBytes.npos)) {
            return !hostStartingALine.search(value, at).notFound();
        }
    }
    return false;
}

/// "[a-z0-9_.-]@[0-9a-z.-]+\.[a-z.]{2}"
bool holdsEmailAddress(std::string_view value) {
    const auto isLowercase = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto inName = [&](char c) {
        return isLowercase(c) || isDigit(c) || c == '_' || c == '.' || c == '-';
    };
    const auto inHost = [&](char c) { return isLowercase(c) || isDigit(c) || c == '.' || c == '-'; };
    const auto inEnding = [&](char c) { return isLowercase(c) || c == '.'; };
    for (std::size_t at = value.find('@'); at != value.npos; at = value.find('@', at + 1)) {
        if (at == 0 || !inName(value[at - 1])) {
            continue;
        }
        // The host runs on as long as its characters do; it needs one before the dot.
        for (std::size_t dot = at + 2; dot + 2 < value.size() && inHost(value[dot - 1]); ++dot) {
            if (value[dot] == '.' && inEnding(value[dot + 1]) && inEnding(value[dot + 2])) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool matchesAttributeValuePattern(std::string_view name, std::string_view value) {
    static const auto& expressions = *new NamedExpressions(attributeValuePatterns);
    return expressions.matches(name, value).value_or(true);
}

bool matchesStyleValuePattern(std::string_view property, std::string_view value, bool strict) {
    static const auto& lenientExpressions = *new NamedExpressions(lenientStyleValuePatterns);
    static const auto& strictExpressions = *new NamedExpressions(strictStyleValuePatterns);
    const auto strictAnswer = strict ? strictExpressions.matches(property, value) : std::nullopt;
    return strictAnswer ? *strictAnswer : lenientExpressions.matches(property, value).value_or(false);
}

std::string removeColorDeclarations(std::string_view style) {
    static const auto& declaration =
        *new Expression(colorDeclarationPattern, Expression::Mode::UnicodeIgnoringCase);
    std::string result;
    for (Match match = declaration.search(style); match.found(); match = declaration.search(style)) {
        result.append(style, 0, match.whole().begin);
        style.remove_prefix(match.whole().end);
    }
    return result.append(style);
}

bool isSensitiveValueFree(std::string_view value) {
    if (value.size() > kSensitiveValueLengthLimit || holdsTag(value) || holdsWebAddress(value) ||
        holdsHostStartingALine(value) || holdsEmailAddress(value) || value.find(".exe") != value.npos) {
        return false;
    }
    // Text that is not UTF-8 and holds a hint could hold anything.
    return isWellFormedUtf8(value) || !containsAnyOf(value, kSensitiveValueHints);
}

}  // namespace VaskelUnified::TextProcessUtil
