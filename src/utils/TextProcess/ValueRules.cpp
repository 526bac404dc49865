#include "utils/TextProcess/ValueRules.h"

#include <coreutils/StringUtils.h>
#include "frame/Table.h"
#include "utils/TextProcess/Expression.h"
#include "utils/TextProcess/TextHelpers.h"

#include <algorithm>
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

// Only whether there is a match counts, so each piece is the least that gives such a value away. With
// ".*" around them, ordinary text would take quadratic time.
constexpr std::string_view sensitiveValuePattern =
    R"(<[^<>]*>)"                             // a tag
    R"(|([Hh][Tt]|[Ff])[Tt][Pp][Ss]?://)"     // a web or ftp address
    R"(|^[Ww]{3}\.)"                          // a host name that starts a line
    R"(|[a-z0-9_.-]@[0-9a-z.-]+\.[a-z.]{2})"  // an e-mail address
    R"(|\.exe)";                              // a program

/// No match of `sensitiveValuePattern` is without one of these.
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
    static const auto& sensitive = *new Expression(sensitiveValuePattern, Expression::Mode::Unicode);
    return value.size() <= kSensitiveValueLengthLimit &&
           (!containsAnyOf(value, kSensitiveValueHints) || sensitive.search(value).notFound());
}

}  // namespace VaskelUnified::TextProcessUtil
