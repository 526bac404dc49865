#include "utils/TextProcess/RichTextPreprocessor.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "utils/TextProcess/FilterRules.h"
#include "utils/TextProcess/TextHelpers.h"

#include <algorithm>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

bool isText(const xmlNode* node) {
    return node && node->type == XML_TEXT_NODE;
}

bool isSpan(const xmlNode* node) {
    return node && node->type == XML_ELEMENT_NODE && asStringView(node->name) == "span";
}

/// Text moved into such a span looks as it did beside it. Into any other it would take on the span's
/// style, which the sender put on the span's words only.
bool isBareSpan(const xmlNode* node) {
    return isSpan(node) && node->properties == nullptr;
}

bool isSpanOfOneText(const xmlNode* node) {
    return isSpan(node) && isText(node->children) && node->children == node->last;
}

std::string textOf(const xmlNode* text) {
    return std::string(asStringView(text->content));
}

/// Only for text nodes: given an element, libxml2 would read entities in `content`.
void setText(xmlNode* text, const std::string& content) {
    xmlNodeSetContent(text, asXmlChars(content));
}

/// Every character stays, a lone space too: between two words it is the one that parts them.
void pullInEdgeText(xmlNode* span) {
    if (isText(span->prev) && isText(span->children)) {
        const XmlNode before(span->prev);
        setText(span->children, textOf(before.get()) + textOf(span->children));
    }
    if (isText(span->next) && isText(span->last)) {
        const XmlNode after(span->next);
        setText(span->last, textOf(span->last) + textOf(after.get()));
    }
}

Attributes sortedAttributes(const xmlNode* element) {
    Attributes attributes;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        attributes.emplace_back(asStringView(attribute->name),
                                takeString(xmlNodeListGetString(element->doc, attribute->children, 1)));
    }
    std::ranges::sort(attributes);
    return attributes;
}

/// Whether two neighbours with these attributes look as one span would: a style of text properties only
/// runs on over the seam, where a border, a padding or a direction of writing each box has of its own.
/// The filter leaves no other attributes on a span; without it, anything may stand there.
bool looksOneAcrossTheSeam(const Attributes& attributes) {
    std::vector<std::string> declarations;
    std::vector<std::string> parts;
    for (const auto& [name, value] : attributes) {
        if (name == "href") {
            continue;
        }
        if (name != "style") {
            return false;
        }
        split(value, declarations, ";");
        for (const std::string& declaration : declarations) {
            split(declaration, parts, ":");
            if (!trim(declaration).empty() && !setContainsName(trim(parts.front()), stylePropertyNames)) {
                return false;
            }
        }
    }
    return true;
}

void mergeFollowingSpans(xmlNode* span) {
    const Attributes attributes = sortedAttributes(span);
    if (!looksOneAcrossTheSeam(attributes)) {
        return;
    }
    std::string text = textOf(span->children);
    while (isSpanOfOneText(span->next) && sortedAttributes(span->next) == attributes) {
        const XmlNode merged(span->next);
        text += textOf(merged->children);
    }
    setText(span->children, text);
}

}  // namespace

// The XML parser's limit on nesting bounds the recursion.
void RichTextPreprocessor::flattenSpans(xmlNode* parent) {
    for (xmlNode* child = xmlFirstElementChild(parent); child; child = xmlNextElementSibling(child)) {
        flattenSpans(child);
        if (isBareSpan(child)) {
            pullInEdgeText(child);
        }
    }
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (isSpanOfOneText(child) && isSpanOfOneText(child->next)) {
            mergeFollowingSpans(child);
        }
    }
}

}  // namespace VaskelUnified::TextProcessUtil
