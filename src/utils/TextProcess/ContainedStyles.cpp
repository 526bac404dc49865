#include "utils/TextProcess/ContainedStyles.h"

#include <coreutils/StringUtils.h>
#include "frame/Table.h"

#include <algorithm>
#include <span>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using Tokens = std::vector<std::string_view>;

/// The largest value of each kind of length, in CSS pixels.
constexpr double kLargestFontSize = 96;  // 72pt
constexpr double kLargestSpacing = 100;  // a margin or padding
constexpr double kLargestBorderWidth = 10;
constexpr double kLargestLineHeight = 96;
constexpr double kLargestWidth = 400;  // fits every message but the narrowest
constexpr double kLargestRadius = 100;
/// A browser gives the padding and border above and below an inline element no room in its line, so
/// that they paint over the lines around it: each may take a few pixels, as the padding of 5.4pt that
/// word processors give does. A margin there paints nothing and takes no room.
constexpr double kLargestInlineOverhang = 8;
/// Where an element sets no font size, it holds the one around it, which its style does not tell; the
/// smallest that a keyword gives stands in for it.
constexpr double kSmallestFontSize = 9;
/// A browser's "medium", which stands in for the font size of an inline element that sets none, when
/// its padding is judged in units of that size.
constexpr double kDefaultFontSize = 16;

/// The units of length that do not grow with nesting, in CSS pixels. "em" grows with a font size that is
/// bounded itself, so spacing may use it; font sizes may not.
constexpr Row<std::string_view, double> kAbsoluteUnits[] = {{"px", 1},    {"pt", 4.0 / 3}, {"pc", 16},
                                                            {"in", 96},   {"cm", 37.8},    {"mm", 3.78},
                                                            {"q", 0.945}, {"rem", 16}};
/// In font sizes. Unless the element's own font size is known, the largest stands in for it.
constexpr Row<std::string_view, double> kFontRelativeUnits[] = {{"em", 1}, {"ex", 0.5}, {"ch", 0.5}};

struct LengthRule {
    double largest;            ///< in CSS pixels
    double largestPercentage;  ///< 0 for none
    bool fontRelative;         ///< whether em, ex and ch may be used
    bool autoAllowed;
};

constexpr LengthRule kSpacing{.largest = kLargestSpacing, .largestPercentage = 25, .fontRelative = true};
constexpr LengthRule kMargin{
    .largest = kLargestSpacing, .largestPercentage = 25, .fontRelative = true, .autoAllowed = true};
constexpr LengthRule kBorderWidth{
    .largest = kLargestBorderWidth, .largestPercentage = 0, .fontRelative = false};
constexpr LengthRule kFontSize{.largest = kLargestFontSize, .largestPercentage = 0, .fontRelative = false};
constexpr LengthRule kWidth{
    .largest = kLargestWidth, .largestPercentage = 100, .fontRelative = false, .autoAllowed = true};
constexpr LengthRule kRadius{.largest = kLargestRadius, .largestPercentage = 50, .fontRelative = true};
/// A percentage is of the width of the block around, which may be wide.
constexpr LengthRule kInlineOverhang{
    .largest = kLargestInlineOverhang, .largestPercentage = 0, .fontRelative = true, .autoAllowed = true};

constexpr std::string_view kColourFunctions[] = {"rgb", "rgba", "hsl", "hsla"};
/// In CSS pixels, as a browser sizes them.
constexpr Row<std::string_view, double> kFontSizeWords[] = {
    {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
    {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
constexpr std::string_view kFontStyleWords[] = {"normal", "italic", "oblique"};
constexpr std::string_view kFontVariantWords[] = {"normal", "small-caps"};
constexpr std::string_view kFontWeightWords[] = {"normal", "bold", "bolder", "lighter", "100", "200", "300",
                                                 "400",    "500",  "600",    "700",     "800", "900"};
constexpr std::string_view kDecorationLineWords[] = {"none", "underline", "overline", "line-through"};
constexpr std::string_view kDecorationStyleWords[] = {"solid", "double", "dotted", "dashed", "wavy"};
constexpr std::string_view kTextAlignWords[] = {"left", "right", "center", "justify", "start", "end"};
constexpr std::string_view kVerticalAlignWords[] = {"baseline", "top",         "middle", "bottom",
                                                    "text-top", "text-bottom", "sub",    "super"};
constexpr std::string_view kTextTransformWords[] = {"none", "uppercase", "lowercase", "capitalize"};
constexpr std::string_view kBorderStyleWords[] = {"none",   "hidden", "solid", "dotted", "dashed",
                                                  "double", "groove", "ridge", "inset",  "outset"};
/// In CSS pixels, as a browser draws them.
constexpr Row<std::string_view, double> kBorderWidthWords[] = {{"thin", 1}, {"medium", 3}, {"thick", 5}};
constexpr std::string_view kNoBorderStyleWords[] = {"none", "hidden"};
constexpr std::string_view kBorderCollapseWords[] = {"collapse", "separate"};

bool isOneOf(std::string_view token, std::span<const std::string_view> words) {
    return std::ranges::any_of(words,
                               [&](std::string_view word) { return equalsIgnoringAsciiCase(token, word); });
}

template <std::size_t kSize>
std::optional<double> lookUpWord(const Row<std::string_view, double> (&words)[kSize],
                                 std::string_view token) {
    const auto row = std::ranges::find_if(
        words, [&](const auto& each) { return equalsIgnoringAsciiCase(token, each.key); });
    return row != std::end(words) ? std::optional(row->value) : std::nullopt;
}

template <std::size_t kSize>
bool isOneOf(std::string_view token, const Row<std::string_view, double> (&words)[kSize]) {
    return lookUpWord(words, token).has_value();
}

bool isHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

bool isLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

/// At white space outside parentheses; nothing when a parenthesis is not closed, or nested.
std::optional<Tokens> tokenize(std::string_view value) {
    Tokens tokens;
    std::size_t begin = value.npos;
    bool inParentheses = false;
    for (std::size_t at = 0; at <= value.size(); ++at) {
        const char character = at < value.size() ? value[at] : ' ';
        if (character == '(' || character == ')') {
            if (inParentheses == (character == '(')) {
                return std::nullopt;
            }
            inParentheses = character == '(';
        }
        if (isAsciiSpace(character) && !inParentheses) {
            if (begin != value.npos) {
                tokens.push_back(value.substr(begin, at - begin));
                begin = value.npos;
            }
        } else if (begin == value.npos) {
            begin = at;
        }
    }
    if (inParentheses) {
        return std::nullopt;
    }
    return tokens;
}

bool isColour(std::string_view token) {
    if (token.starts_with('#')) {
        const std::string_view digits = token.substr(1);
        return (digits.size() == 3 || digits.size() == 4 || digits.size() == 6 || digits.size() == 8) &&
               std::ranges::all_of(digits, isHexDigit);
    }
    if (const std::size_t open = token.find('('); open != token.npos) {
        const std::string_view arguments = token.substr(open + 1, token.size() - open - 2);
        return token.ends_with(')') && isOneOf(token.substr(0, open), kColourFunctions) &&
               arguments.find_first_not_of("0123456789.,%/ +-") == arguments.npos;
    }
    // A name, or a keyword such as "inherit": a browser ignores one that it does not know.
    return token.size() >= 3 && token.size() <= 24 && std::ranges::all_of(token, isLetter);
}

/// The number and the unit, for a number without a sign.
std::optional<std::pair<double, std::string_view>> readNumber(std::string_view token) {
    const std::size_t end = std::min(token.find_first_not_of("0123456789."), token.size());
    const std::string_view digits = token.substr(0, end);
    if (digits.empty() || std::ranges::count(digits, '.') > 1 || digits == ".") {
        return std::nullopt;
    }
    // Not `from_chars` for doubles, which older standard libraries lack.
    double number = 0;
    double scale = 1;
    bool afterPoint = false;
    for (const char digit : digits) {
        if (digit == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            number += (scale /= 10) * (digit - '0');
        } else {
            number = number * 10 + (digit - '0');
        }
    }
    return std::pair(number, token.substr(end));
}

/// A unit that grows with the font counts at the font size given.
std::optional<double> pixelsPerUnit(std::string_view unit, bool fontRelative,
                                    double fontSize = kLargestFontSize) {
    const std::string lowercaseUnit = toAsciiLowercase(unit);
    std::optional<double> pixels = lookUp(kAbsoluteUnits, std::string_view(lowercaseUnit));
    if (!pixels && fontRelative) {
        const auto fontSizes = lookUp(kFontRelativeUnits, std::string_view(lowercaseUnit));
        pixels = fontSizes ? std::optional(*fontSizes * fontSize) : std::nullopt;
    }
    return pixels;
}

bool isLength(std::string_view token, const LengthRule& rule, double fontSize = kLargestFontSize) {
    if (rule.autoAllowed && equalsIgnoringAsciiCase(token, "auto")) {
        return true;
    }
    const auto number = readNumber(token);
    if (!number) {
        return false;
    }
    const auto& [value, unit] = *number;
    if (unit.empty() || unit == "%") {
        return unit.empty() ? value == 0 : value <= rule.largestPercentage;
    }
    const std::optional<double> pixels = pixelsPerUnit(unit, rule.fontRelative, fontSize);
    return pixels && value * *pixels <= rule.largest;
}

/// One to four tokens, as the sides of a box.
template <class Test>
bool isSides(std::string_view value, Test test) {
    const auto tokens = tokenize(value);
    return tokens && !tokens->empty() && tokens->size() <= 4 && std::ranges::all_of(*tokens, test);
}

bool isOneToken(std::string_view value, auto test) {
    const auto tokens = tokenize(value);
    return tokens && tokens->size() == 1 && test(tokens->front());
}

bool isFontSize(std::string_view token) {
    return isOneOf(token, kFontSizeWords) || isLength(token, kFontSize);
}

/// In CSS pixels, of a token that is a font size.
std::optional<double> fontSizeInPixels(std::string_view token) {
    if (const auto word = lookUpWord(kFontSizeWords, token)) {
        return word;
    }
    const auto number = readNumber(token);
    if (!number) {
        return std::nullopt;
    }
    const auto& [value, unit] = *number;
    const std::optional<double> pixels = unit.empty() ? std::optional(0.0) : pixelsPerUnit(unit, false);
    return pixels ? std::optional(value * *pixels) : std::nullopt;
}

bool isLineHeight(std::string_view token) {
    constexpr LengthRule kLineHeight{
        .largest = kLargestLineHeight, .largestPercentage = 300, .fontRelative = false};
    const auto number = readNumber(token);
    if (number && number->second.empty()) {
        return number->first <= 3;  // times the font size
    }
    return equalsIgnoringAsciiCase(token, "normal") || isLength(token, kLineHeight);
}

/// Whether a line height is below the font size of its element, in CSS pixels, where the element sets
/// one. Such lines are lower than their glyphs, which a browser paints over the lines around them.
bool isBelowFontSize(std::string_view lineHeight, std::optional<double> fontSize) {
    const auto number = readNumber(lineHeight);
    if (!number) {
        return false;  // "normal"
    }
    const auto& [value, unit] = *number;
    if (unit.empty()) {
        return value < 1;  // times the font size
    }
    if (unit == "%") {
        return value < 100;
    }
    const std::optional<double> pixels = pixelsPerUnit(unit, false);
    return pixels && value * *pixels < fontSize.value_or(kSmallestFontSize);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Names, quoted or not, of letters, digits, spaces, hyphens and underscores, separated by commas.
bool isFontFamily(std::string_view value) {
    constexpr std::string_view kNameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_";
    for (std::size_t begin = 0; begin <= value.size();) {
        const std::size_t end = std::min(value.find(',', begin), value.size());
        std::string_view name = trimmed(value.substr(begin, end - begin));
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
            name.back() == name.front()) {
            name = name.substr(1, name.size() - 2);
        }
        if (trimmed(name).empty() || name.find_first_not_of(kNameCharacters) != name.npos) {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

/// Of the shorthand [style] [variant] [weight] size[/line-height] family, the token of the size.
std::optional<std::string_view> fontSizeToken(const Tokens& tokens) {
    std::size_t at = 0;
    while (at < tokens.size() && at < 3 &&
           (isOneOf(tokens[at], kFontStyleWords) || isOneOf(tokens[at], kFontVariantWords) ||
            isOneOf(tokens[at], kFontWeightWords))) {
        ++at;
    }
    return at < tokens.size() ? std::optional(tokens[at]) : std::nullopt;
}

bool isFont(std::string_view value) {
    const auto tokens = tokenize(value);
    const auto token = tokens ? fontSizeToken(*tokens) : std::nullopt;
    if (!token) {
        return false;
    }
    const std::string_view size = *token;
    const std::size_t slash = size.find('/');
    if (!isFontSize(size.substr(0, slash)) || (slash != size.npos && !isLineHeight(size.substr(slash + 1)))) {
        return false;
    }
    const std::size_t familyBegin = static_cast<std::size_t>(size.data() + size.size() - value.data());
    return isFontFamily(value.substr(familyBegin));
}

/// Up to three tokens, each a width, a style or a colour.
bool isBorder(std::string_view value) {
    const auto tokens = tokenize(value);
    if (!tokens || tokens->empty() || tokens->size() > 3) {
        return false;
    }
    return std::ranges::all_of(*tokens, [](std::string_view token) {
        return isOneOf(token, kBorderWidthWords) || isLength(token, kBorderWidth) ||
               isOneOf(token, kBorderStyleWords) || isColour(token);
    });
}

bool isDecoration(std::string_view value) {
    return isSides(value, [](std::string_view token) {
        return isOneOf(token, kDecorationLineWords) || isOneOf(token, kDecorationStyleWords) ||
               isColour(token);
    });
}

using Test = bool (*)(std::string_view);

bool oneColour(std::string_view value) {
    return isOneToken(value, isColour);
}
bool oneFontSize(std::string_view value) {
    return isOneToken(value, isFontSize);
}
bool oneLineHeight(std::string_view value) {
    return isOneToken(value, isLineHeight);
}
template <const auto& kWords>
bool oneWord(std::string_view value) {
    return isOneToken(value, [](std::string_view token) { return isOneOf(token, kWords); });
}
template <const LengthRule& kRule>
bool oneLength(std::string_view value) {
    return isOneToken(value, [](std::string_view token) { return isLength(token, kRule); });
}
template <const LengthRule& kRule>
bool sideLengths(std::string_view value) {
    return isSides(value, [](std::string_view token) { return isLength(token, kRule); });
}
bool borderWidths(std::string_view value) {
    return isSides(value, [](std::string_view token) {
        return isOneOf(token, kBorderWidthWords) || isLength(token, kBorderWidth);
    });
}
bool borderStyles(std::string_view value) {
    return isSides(value, [](std::string_view token) { return isOneOf(token, kBorderStyleWords); });
}
bool borderColours(std::string_view value) {
    return isSides(value, isColour);
}
bool borderSpacing(std::string_view value) {
    const auto tokens = tokenize(value);
    return tokens && !tokens->empty() && tokens->size() <= 2 &&
           std::ranges::all_of(*tokens, [](std::string_view token) { return isLength(token, kBorderWidth); });
}

/// Every property that a stranger's element may set, and the forms of its value.
constexpr Row<std::string_view, Test> kContainedProperties[] = {
    {"color", oneColour},
    {"background-color", oneColour},
    {"background", oneColour},
    {"font", isFont},
    {"font-family", isFontFamily},
    {"font-size", oneFontSize},
    {"font-style", oneWord<kFontStyleWords>},
    {"font-variant", oneWord<kFontVariantWords>},
    {"font-weight", oneWord<kFontWeightWords>},
    {"line-height", oneLineHeight},
    {"text-decoration", isDecoration},
    {"text-decoration-line", isDecoration},
    {"text-decoration-style", oneWord<kDecorationStyleWords>},
    {"text-decoration-color", oneColour},
    {"text-align", oneWord<kTextAlignWords>},
    {"vertical-align", oneWord<kVerticalAlignWords>},
    {"text-transform", oneWord<kTextTransformWords>},
    {"margin", sideLengths<kMargin>},
    {"margin-top", oneLength<kMargin>},
    {"margin-right", oneLength<kMargin>},
    {"margin-bottom", oneLength<kMargin>},
    {"margin-left", oneLength<kMargin>},
    {"padding", sideLengths<kSpacing>},
    {"padding-top", oneLength<kSpacing>},
    {"padding-right", oneLength<kSpacing>},
    {"padding-bottom", oneLength<kSpacing>},
    {"padding-left", oneLength<kSpacing>},
    {"border", isBorder},
    {"border-top", isBorder},
    {"border-right", isBorder},
    {"border-bottom", isBorder},
    {"border-left", isBorder},
    {"border-width", borderWidths},
    {"border-style", borderStyles},
    {"border-color", borderColours},
    {"border-top-width", borderWidths},
    {"border-right-width", borderWidths},
    {"border-bottom-width", borderWidths},
    {"border-left-width", borderWidths},
    {"border-top-style", borderStyles},
    {"border-right-style", borderStyles},
    {"border-bottom-style", borderStyles},
    {"border-left-style", borderStyles},
    {"border-top-color", oneColour},
    {"border-right-color", oneColour},
    {"border-bottom-color", oneColour},
    {"border-left-color", oneColour},
    {"border-collapse", oneWord<kBorderCollapseWords>},
    {"border-spacing", borderSpacing},
    {"border-radius", sideLengths<kRadius>},
    {"width", oneLength<kWidth>},
    {"max-width", oneLength<kWidth>},
};

/// Whose width holds their padding and border, for a browser lays out a table by the edges of its border.
constexpr std::string_view kTableParts[] = {"table", "thead", "tbody", "tfoot", "tr", "td", "th"};

/// Whose padding and border above and below take room: blocks, list items, parts of a table and
/// pictures. A browser shows any other element inline, also one that it knows no rule for.
constexpr std::string_view kElementsWithRoomAbove[] = {
    "address", "article", "aside", "blockquote", "caption", "center",  "col",      "colgroup",
    "dd",      "details", "dir",   "div",        "dl",      "dt",      "fieldset", "figcaption",
    "figure",  "footer",  "form",  "h1",         "h2",      "h3",      "h4",       "h5",
    "h6",      "header",  "hr",    "img",        "legend",  "li",      "main",     "menu",
    "nav",     "ol",      "p",     "pre",        "section", "summary", "table",    "tbody",
    "td",      "tfoot",   "th",    "thead",      "tr",      "ul"};

/// Of the one to four sides of a box, the left and the right.
Tokens leftAndRight(const Tokens& sides) {
    switch (sides.size()) {
    case 1:
        return {sides[0]};
    case 2:
    case 3:
        return {sides[1]};
    case 4:
        return {sides[1], sides[3]};
    default:
        return {};
    }
}

/// Of the one to four sides of a box, the top and the bottom.
Tokens topAndBottom(const Tokens& sides) {
    switch (sides.size()) {
    case 1:
    case 2:
        return {sides[0]};
    case 3:
    case 4:
        return {sides[0], sides[2]};
    default:
        return {};
    }
}

/// Of an element whose font size is that, in CSS pixels.
bool isWithinInlineOverhang(std::string_view token, double fontSize) {
    if (const auto width = lookUpWord(kBorderWidthWords, token)) {
        return *width <= kLargestInlineOverhang;
    }
    return isLength(token, kInlineOverhang, fontSize);
}

/// Whether a declaration that passed sets a padding or border above or below an inline element, whose
/// font size is that, wider than an inline element may paint beyond its line. A border whose width is
/// not given is "medium".
bool overhangsItsLine(std::string_view property, std::string_view value, double fontSize) {
    const Tokens tokens = tokenize(value).value_or(Tokens{});
    const auto isWithin = [&](std::string_view token) { return isWithinInlineOverhang(token, fontSize); };
    if (property == "padding" || property == "border-width") {
        return !std::ranges::all_of(topAndBottom(tokens), isWithin);
    }
    if (property == "padding-top" || property == "padding-bottom" || property == "border-top-width" ||
        property == "border-bottom-width") {
        return !std::ranges::all_of(tokens, isWithin);
    }
    if (property == "border" || property == "border-top" || property == "border-bottom") {
        if (std::ranges::any_of(tokens,
                                [](std::string_view token) { return isOneOf(token, kNoBorderStyleWords); })) {
            return false;
        }
        return !std::ranges::all_of(tokens, [&](std::string_view token) {
            const bool isWidth = isOneOf(token, kBorderWidthWords) || readNumber(token).has_value();
            return !isWidth || isWithin(token);
        });
    }
    return false;
}

/// The size and the line height that a font shorthand that passed sets; "normal" when it gives none.
std::pair<std::optional<double>, std::string_view> sizesOfFont(std::string_view value) {
    const auto token = fontSizeToken(tokenize(value).value_or(Tokens{}));
    if (!token) {
        return {std::nullopt, "normal"};
    }
    const std::size_t slash = token->find('/');
    return {fontSizeInPixels(token->substr(0, slash)),
            slash == token->npos ? std::string_view("normal") : token->substr(slash + 1)};
}

bool isNoRoom(std::string_view token) {
    const auto number = readNumber(token);
    return (number && number->first == 0) || equalsIgnoringAsciiCase(token, "auto") ||
           equalsIgnoringAsciiCase(token, "none") || equalsIgnoringAsciiCase(token, "hidden");
}

/// Whether a declaration that passed sets room on the left or right of an element beside its width: a
/// margin there, and unless the width holds them, a padding or a border there. A border whose width is
/// not given is "medium".
bool addsRoomBesideWidth(std::string_view property, std::string_view value, bool widthHoldsBox) {
    const bool isMargin = property.starts_with("margin");
    const bool isBox = property.starts_with("padding") || property.starts_with("border");
    if (!isMargin && (!isBox || widthHoldsBox)) {
        return false;
    }
    if (property.find("-top") != property.npos || property.find("-bottom") != property.npos) {
        return false;
    }
    const Tokens tokens = tokenize(value).value_or(Tokens{});
    const bool isSide = property.find("-left") != property.npos || property.find("-right") != property.npos;
    if (property == "border" || property == "border-left" || property == "border-right") {
        return !std::ranges::any_of(tokens, isNoRoom);
    }
    if (property == "margin" || property == "padding" || property == "border-width" ||
        property == "border-style" || (isSide && !property.ends_with("-color"))) {
        return !std::ranges::all_of(isSide ? tokens : leftAndRight(tokens), isNoRoom);
    }
    // A colour, radius, collapse or spacing of the border.
    return false;
}

}  // namespace

bool isContainedDeclaration(std::string_view property, std::string_view value) {
    const std::string name = toAsciiLowercase(trimmed(property));
    const auto test = lookUp(kContainedProperties, std::string_view(name));
    return test && (*test)(value);
}

ContainedStyle keepContainedDeclarations(std::string_view element, std::string_view style) {
    struct Passed {
        std::string_view declaration;
        std::string property;
        std::string_view value;
    };
    std::vector<Passed> passed;
    ContainedStyle result;
    for (std::string_view rest = style;;) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view declaration = rest.substr(0, end);
        const std::size_t colon = declaration.find(':');
        if (!trimmed(declaration).empty()) {
            if (colon != declaration.npos &&
                isContainedDeclaration(declaration.substr(0, colon), declaration.substr(colon + 1))) {
                passed.push_back({declaration, toAsciiLowercase(trimmed(declaration.substr(0, colon))),
                                  trimmed(declaration.substr(colon + 1))});
            } else {
                result.dropped.push_back(declaration);
            }
        }
        if (end == rest.size()) {
            break;
        }
        rest.remove_prefix(end + 1);
    }

    const auto leaveOut = [&](auto test) {
        std::erase_if(passed, [&](const Passed& each) {
            const bool left = test(each);
            if (left) {
                result.dropped.push_back(each.declaration);
            }
            return left;
        });
    };

    // A line lower than the font that it holds lets its glyphs out over the lines around it. A browser
    // takes the last of each declaration, and a font shorthand sets both, so that which size holds
    // depends on what is left out: each line height is judged by the largest size that the style sets.
    const auto largestFontSize = [&] {
        std::optional<double> largest;
        for (const Passed& each : passed) {
            const std::optional<double> size = each.property == "font-size" ? fontSizeInPixels(each.value)
                                               : each.property == "font"    ? sizesOfFont(each.value).first
                                                                            : std::nullopt;
            if (size && (!largest || *size > *largest)) {
                largest = size;
            }
        }
        return largest;
    };
    const std::optional<double> fontSizeOfLines = largestFontSize();
    leaveOut([&](const Passed& each) {
        const std::optional<std::string_view> lineHeight = each.property == "line-height" ? each.value
                                                           : each.property == "font"
                                                               ? std::optional(sizesOfFont(each.value).second)
                                                               : std::nullopt;
        return lineHeight && isBelowFontSize(*lineHeight, fontSizeOfLines);
    });

    // The padding and border that an inline element sets above and below itself paint over the lines
    // around it. Those in units of its font are as large as the font that its style keeps sets, or as
    // a browser's own where it sets none.
    if (!isOneOf(toAsciiLowercase(element), kElementsWithRoomAbove)) {
        const double fontSize = largestFontSize().value_or(kDefaultFontSize);
        leaveOut([&](const Passed& each) { return overhangsItsLine(each.property, each.value, fontSize); });
    }

    // A width and room beside it may together be wider than the message: the width gives way.
    const bool widthHoldsBox = isOneOf(toAsciiLowercase(element), kTableParts);
    const auto isWidth = [](const Passed& each) { return each.property == "width" && !isNoRoom(each.value); };
    if (std::ranges::any_of(passed, isWidth) && std::ranges::any_of(passed, [&](const Passed& each) {
            return addsRoomBesideWidth(each.property, each.value, widthHoldsBox);
        })) {
        for (const Passed& each : passed) {
            if (isWidth(each)) {
                result.dropped.push_back(each.declaration);
            }
        }
        std::erase_if(passed, isWidth);
    }

    if (passed.empty()) {
        return result;
    }
    if (result.dropped.empty()) {
        result.kept = std::string(style);
        return result;
    }
    std::string kept;
    for (const Passed& each : passed) {
        kept.append(kept.empty() ? "" : ";").append(each.declaration);
    }
    result.kept = std::move(kept);
    return result;
}

bool isContainedFont(std::string_view property, std::string_view value) {
    if (equalsIgnoringAsciiCase(property, "font-size")) {
        return isFontSize(trimmed(value));
    }
    if (!equalsIgnoringAsciiCase(property, "font")) {
        return true;
    }
    const auto tokens = tokenize(value);
    if (!tokens) {
        return false;
    }
    std::optional<double> size;
    for (std::size_t at = 0; at < tokens->size(); ++at) {
        const std::string_view token = (*tokens)[at];
        // A browser takes what follows "/", with or without white space between, for the line height.
        if (token.starts_with('/')) {
            const std::string_view lineHeight =
                token.size() > 1 ? token.substr(1) : (++at < tokens->size() ? (*tokens)[at] : "");
            if (!isLineHeight(lineHeight) || isBelowFontSize(lineHeight, size)) {
                return false;
            }
            continue;
        }
        const auto number = readNumber(token);
        if (number && !number->second.empty()) {
            if (!isLength(token, kFontSize)) {
                return false;
            }
            size = fontSizeInPixels(token);
        }
    }
    return true;
}

}  // namespace VaskelUnified::TextProcessUtil
