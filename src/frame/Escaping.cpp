#include "frame/Escaping.h"

#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>
#include <coreutils/XmlUtils.h>

#include "frame/Table.h"

namespace VaskelUnified {
namespace {

// clang-format off
constexpr Row<std::string_view, std::string_view> kScriptEscapes[] = {
    {"\\", "\\\\"},
    {"'", "\\'"},
    {"\r", "\\r"},
    {"\n", "\\n"},
    {"\xE2\x80\xA8", "\\u2028"},  // line separator
    {"\xE2\x80\xA9", "\\u2029"},  // paragraph separator
};
// clang-format on

constexpr bool isAsciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// U+0080 to U+009F. HTML reads a reference to one of them as the character that its byte stands for in
/// Windows-1252 ("&#x80;" as a euro sign), but reads the character itself as itself.
constexpr bool isC1Control(char32_t c) {
    return c >= 0x80 && c <= 0x9F;
}

void appendReference(std::string& text, char32_t latin1) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    text += "&#x";
    if (latin1 >= 16) {
        text += kDigits[latin1 / 16];
    }
    text += kDigits[latin1 % 16];
    text += ';';
}

}  // namespace

std::string escapeScriptString(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const auto* const escape =
            std::ranges::find_if(kScriptEscapes, [&](const auto& row) { return text.starts_with(row.key); });
        if (escape != std::end(kScriptEscapes)) {
            escaped += escape->value;
            text.remove_prefix(escape->key.size());
        } else {
            escaped += text.front();
            text.remove_prefix(1);
        }
    }
    return escaped;
}

std::string escapeAttributeValue(std::string_view text) {
    std::string escaped = OstrimCoreUtils::XmlUtils::escapeXmlChars(text);
    // An HTML parser would read a literal carriage return as a line feed.
    OstrimCoreUtils::replaceAll(escaped, "\r", "&#13;");
    return escaped;
}

std::string escapeHandlerArgument(std::string_view text) {
    return escapeAttributeValue(escapeScriptString(text));
}

std::string encodeCharacters(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char32_t character = OstrimCoreUtils::readUtf8(text, position);
        if (character >= 0x100 || isAsciiLetterOrDigit(character) || isC1Control(character)) {
            OstrimCoreUtils::appendUtf8(encoded, character);
        } else {
            appendReference(encoded, character);
        }
    }
    return encoded;
}

std::string encodeIdentifier(std::string_view text) {
    return encodeCharacters(text);
}

std::string encodeIdentifierInHandler(std::string_view text) {
    return encodeIdentifier(escapeScriptString(text));
}

std::string nameAsShown(std::string_view name) {
    return OstrimCoreUtils::XmlUtils::unescapeXmlChars(name);
}

std::string encodeHtml(std::string_view text) {
    return encodeCharacters(nameAsShown(text));
}

}  // namespace VaskelUnified
