#pragma once

#include <coreutils/Utf8.h>
#include <coreutils/XmlHandles.h>
#include <libxml/HTMLparser.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// \file
/// Reading rendered HTML back as a browser and its script engine do, to check what the page would
/// take from it.

namespace VaskelUnified::Testing {

/// The character that HTML reads for a numeric reference to one of U+0080 to U+009F: the one that its
/// byte stands for in Windows-1252, or the control itself for the five bytes that stand for none.
inline char32_t windows1252Character(char32_t c1Control) {
    constexpr char32_t kCharacters[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    return kCharacters[c1Control - 0x80];
}

/// What HTML reads for a numeric reference where libxml2 reads otherwise: U+FFFD for NUL, which libxml2
/// takes as the end of the text; a Windows-1252 character for a C1 control, which libxml2 reads as the
/// control; and the control itself for a C0 control that XML forbids, at which libxml2 cuts an
/// attribute short (it then leaves the raw control out, where a browser keeps it). Nothing for any
/// other number.
inline std::optional<char32_t> characterThatBrowsersRead(std::uint32_t number) {
    if (number == 0) {
        return U'\uFFFD';
    }
    if (number >= 0x80 && number <= 0x9F) {
        return windows1252Character(number);
    }
    if (number < 0x20 && number != '\t' && number != '\n' && number != '\r') {
        return number;
    }
    return std::nullopt;
}

/// `html` with each raw NUL, and each numeric reference, with or without its semicolon, that libxml2
/// reads otherwise than a browser, replaced by the character that a browser reads. For a NUL that is
/// U+FFFD, as in an attribute; in text a browser drops it.
inline std::string asBrowsersReadIt(std::string_view html) {
    std::string result;
    std::size_t copied = 0;
    for (std::size_t at = html.find_first_of(std::string_view("&\0", 2)); at != std::string_view::npos;
         at = html.find_first_of(std::string_view("&\0", 2), at + 1)) {
        if (html[at] == '\0') {
            result.append(html, copied, at - copied).append("\uFFFD");
            copied = at + 1;
            continue;
        }
        if (!html.substr(at).starts_with("&#")) {
            continue;
        }
        std::size_t digits = at + 2;
        const bool hex = digits < html.size() && (html[digits] == 'x' || html[digits] == 'X');
        digits += hex ? 1 : 0;
        std::uint32_t number = 0;
        const auto [end, error] =
            std::from_chars(html.data() + digits, html.data() + html.size(), number, hex ? 16 : 10);
        const std::optional<char32_t> character =
            error == std::errc() ? characterThatBrowsersRead(number) : std::nullopt;
        if (!character) {
            continue;
        }
        result.append(html, copied, at - copied);
        OstrimCoreUtils::appendUtf8(result, *character);
        copied = static_cast<std::size_t>(end - html.data());
        copied += copied < html.size() && html[copied] == ';' ? 1 : 0;
    }
    return result.append(html, copied);
}

/// The document as a browser's forgiving parser builds it.
inline OstrimCoreUtils::XmlUtils::XmlDoc parseAsBrowser(const std::string& html) {
    const std::string read = asBrowsersReadIt(html);
    return OstrimCoreUtils::XmlUtils::XmlDoc(
        htmlReadMemory(read.data(), static_cast<int>(read.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
}

/// The value of an attribute, its references undone.
inline std::string attributeText(const xmlNode* node, const xmlAttr* attribute) {
    return OstrimCoreUtils::XmlUtils::takeString(xmlNodeListGetString(node->doc, attribute->children, 1));
}

/// Whether the element's list of classes holds `name`.
inline bool hasClass(const xmlNode* node, std::string_view name) {
    const xmlAttr* const classes = xmlHasProp(node, reinterpret_cast<const xmlChar*>("class"));
    if (node->type != XML_ELEMENT_NODE || classes == nullptr) {
        return false;
    }
    const std::string list = " " + attributeText(node, classes) + " ";
    return list.find(" " + std::string(name) + " ") != std::string::npos;
}

/// Calls `each` for every element of the class `name` below `node`, in the document's order.
template <class Each>
void forEachOfClass(const xmlNode* node, std::string_view name, const Each& each) {
    for (; node != nullptr; node = node->next) {
        if (hasClass(node, name)) {
            each(node);
        }
        forEachOfClass(node->children, name, each);
    }
}

/// The text of the HTML, as a browser reads it.
inline std::string textOf(const std::string& html) {
    const auto document = parseAsBrowser(html);
    const xmlNode* const root = xmlDocGetRootElement(document.get());
    return root ? OstrimCoreUtils::XmlUtils::takeString(xmlNodeGetContent(root)) : std::string();
}

/// The text of each element of the class `name`, as a browser reads the HTML.
inline std::vector<std::string> textsOfClass(const std::string& html, std::string_view name) {
    const auto document = parseAsBrowser(html);
    std::vector<std::string> texts;
    forEachOfClass(xmlDocGetRootElement(document.get()), name, [&](const xmlNode* node) {
        texts.push_back(OstrimCoreUtils::XmlUtils::takeString(xmlNodeGetContent(node)));
    });
    return texts;
}

/// The value of the attribute of each element of the class `name` that has it, as a browser reads the
/// HTML.
inline std::vector<std::string> attributesOfClass(const std::string& html, std::string_view name,
                                                  const char* attribute) {
    const auto document = parseAsBrowser(html);
    std::vector<std::string> values;
    forEachOfClass(xmlDocGetRootElement(document.get()), name, [&](const xmlNode* node) {
        if (const xmlAttr* const found = xmlHasProp(node, reinterpret_cast<const xmlChar*>(attribute))) {
            values.push_back(attributeText(node, found));
        }
    });
    return values;
}

/// The text of the script string literal whose opening quote stands at `at`, its escapes undone;
/// nothing when the literal is not closed.
inline std::optional<std::string> decodeScriptString(std::string_view script, std::size_t at) {
    std::string text;
    for (++at; at < script.size(); ++at) {
        const char c = script[at];
        if (c == '\'') {
            return text;
        }
        if (c != '\\' || at + 1 == script.size()) {
            text += c;
            continue;
        }
        const char escaped = script[++at];
        if (escaped == 'n') {
            text += '\n';
        } else if (escaped == 'r') {
            text += '\r';
        } else if (escaped == 'u' && at + 4 < script.size()) {
            OstrimCoreUtils::appendUtf8(
                text, static_cast<char32_t>(std::stoul(std::string(script.substr(at + 1, 4)), nullptr, 16)));
            at += 4;
        } else {
            text += escaped;
        }
    }
    return std::nullopt;
}

}  // namespace VaskelUnified::Testing
