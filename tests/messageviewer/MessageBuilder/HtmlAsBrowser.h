#pragma once

#include <coreutils/Utf8.h>
#include <coreutils/XmlHandles.h>
#include <libxml/HTMLparser.h>

#include <optional>
#include <string>
#include <string_view>

/// \file
/// Reading rendered HTML back as a browser and its script engine do, to check what the page would
/// take from it.

namespace VaskelUnified::Testing {

/// The document as a browser's forgiving parser builds it.
inline OstrimCoreUtils::XmlUtils::XmlDoc parseAsBrowser(const std::string& html) {
    return OstrimCoreUtils::XmlUtils::XmlDoc(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
}

/// The value of an attribute, its references undone.
inline std::string attributeText(const xmlNode* node, const xmlAttr* attribute) {
    return OstrimCoreUtils::XmlUtils::takeString(xmlNodeListGetString(node->doc, attribute->children, 1));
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
