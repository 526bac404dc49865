#include "utils/TextProcess/HtmlFragment.h"

#include <coreutils/XmlUtils.h>

#include <libxml/HTMLtree.h>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils::XmlUtils;

using XmlOutput =
    std::unique_ptr<xmlOutputBuffer, decltype([](xmlOutputBuffer* output) { xmlOutputBufferClose(output); })>;

}  // namespace

HtmlFragment::HtmlFragment(std::string_view markup, bool wrap)
    : document(wrap ? parseHtml(wrapWithOuterTag(markup, "span")) : parseHtml(markup)), wrapped(wrap) {}

xmlNode* HtmlFragment::firstNode() const {
    xmlNode* part = xmlFirstElementChild(xmlDocGetRootElement(document.get()));
    while (part && asStringView(part->name) != "body") {
        part = xmlNextElementSibling(part);
    }
    return part ? part->children : nullptr;
}

std::vector<xmlNode*> HtmlFragment::elements() const {
    // No recursion: the HTML parser sets no limit on nesting.
    std::vector<xmlNode*> found;
    std::vector<xmlNode*> pending{firstNode()};
    while (!pending.empty()) {
        xmlNode* const node = pending.back();
        pending.pop_back();
        if (node) {
            pending.push_back(node->next);
            if (node->type == XML_ELEMENT_NODE) {
                found.push_back(node);
                pending.push_back(node->children);
            }
        }
    }
    return found;
}

std::string HtmlFragment::serialize() {
    for (xmlNode* element : elements()) {
        if (!element->children) {
            // libxml2 would save the end tag of an empty list item.
            xmlAddChild(element, xmlNewDocText(document.get(), asXmlChars("")));
        }
    }

    const XmlOutput output(xmlAllocOutputBuffer(nullptr));
    if (!output) {
        return {};
    }
    const auto writeFrom = [&](xmlNode* node) {
        for (; node; node = node->next) {
            htmlNodeDumpFormatOutput(output.get(), document.get(), node, "UTF-8", 0);
        }
    };
    xmlNode* first = firstNode();
    if (first && wrapped) {
        // The wrapper has neighbours when a stray end tag closed it early.
        writeFrom(first->children);
        first = first->next;
    }
    writeFrom(first);
    return std::string(asStringView(xmlOutputBufferGetContent(output.get())));
}

}  // namespace VaskelUnified::TextProcessUtil
