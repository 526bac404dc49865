/*
 * Turns emoticon definition files into entries of an emoticon replacer in two steps. Each existing
 * file is parsed on its own, and every usable emoticon goes into a map under its default key and
 * each non-empty alternative key. The whole map, including what earlier calls left there, is then
 * handed to the replacer. A file that yields nothing is skipped without stopping the others.
 */
#include "utils/TextProcess/EmoticonFileReader.h"

#include <coreutils/FileUtils.h>
#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "frame/FileHelpers.h"
#include "utils/TextProcess/EmoticonReplacer.h"

#include <charconv>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

/// An attribute counts only when it has a value.
bool readAttributeValue(xmlNode* element, const char* name, std::string& value) {
    value = takeString(xmlGetProp(element, asXmlChars(name)));
    return !value.empty();
}

// The type comes first because the white space between two tags is a text node among the siblings.
bool isElement(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && asStringView(node->name) == name;
}

/// The path up to its last separator of either kind; a path without one is its own folder.
std::string_view folderOf(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == path.npos ? path : path.substr(0, separator);
}

}  // namespace

void EmoticonFileReaderImpl::readEmoticonFiles(const std::shared_ptr<EmoticonReplacer>& replacer,
                                               const SharedList<std::string>& files) {
    if (files) {
        for (const std::string& path : *files) {
            if (FileUtils::fileExists(path)) {
                parseEmoticonFile(path);
            }
        }
    }
    // Without a replacer the files have still been parsed, so a later call with one hands their
    // emoticons over.
    if (!replacer) {
        return;
    }
    // Goes in key order, not by `order`. The replacer keeps the first entry of each escaped key:
    // "&lt;3" sorts before "<3", both escape to "&lt;3", and the former's definition stays. For
    // the same reason, a definition changed by a later call does not replace one the replacer
    // already holds.
    for (const auto& [key, definition] : definitions) {
        replacer->addEmoticon(key, definition.text, definition.imagePath,
                              definition.clickToCall ? kClickToCallAttribute : "");
    }
}

void EmoticonFileReaderImpl::parseEmoticonFile(const std::string& path) {
    const auto content = readWholeFile<std::string>(path);
    if (!content || content->empty()) {
        return;
    }
    const XmlDoc document = parseXml(*content);
    // Anything before the root element, even a comment, makes the file one without emoticons.
    xmlNode* const root = document ? document->children : nullptr;
    if (!root || root->type != XML_ELEMENT_NODE) {
        return;
    }
    const std::string folder(folderOf(path));
    for (xmlNode* element = root->children; element; element = element->next) {
        if (!isElement(element, "emoticon")) {
            continue;
        }
        std::string defaultKey;
        std::string image;
        EmoticonDefinition definition;
        std::string value;
        if (!readAttributeValue(element, "defaultKey", defaultKey) ||
            !readAttributeValue(element, "image", image) ||
            !readAttributeValue(element, "text", definition.text)) {
            continue;
        }
        definition.clickToCall = readAttributeValue(element, "clickToCall", value) && toBool(value);
        if (!readAttributeValue(element, "order", value)) {
            continue;
        }
        // Text that does not start with a number, or one too large for 32 bits, leaves `order` at
        // 0; "12abc" gives 12.
        std::from_chars(value.data(), value.data() + value.size(), definition.order);
        definition.hidden = readAttributeValue(element, "hidden", value) && toBool(value);
        // For "faces/set.xml" and "smile.gif" this joins "faces", the separator and "smile.gif".
        definition.imagePath.append(folder).append(FileUtils::FileSeparator()).append(image);

        // The map takes a copy, so the definition has to be complete by now; the alternative keys
        // below get copies of the same one.
        definitions.insert_or_assign(defaultKey, definition);
        for (xmlNode* alternative = element->children; alternative; alternative = alternative->next) {
            if (isElement(alternative, "alt")) {
                if (std::string key = takeString(xmlNodeGetContent(alternative)); !key.empty()) {
                    definitions.insert_or_assign(std::move(key), definition);
                }
            }
        }
    }
}

}  // namespace VaskelUnified::TextProcessUtil
