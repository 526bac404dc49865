/*
 * Rewrites the mentions of a message in two independent ways: a streaming pass fills the client's
 * template for each contact span, and a tree walk turns the elements of another service into
 * `mention` elements. In the pass, a start event opens a mention, text events add to it, and the
 * end event at the same depth writes it out once. The events share the mention's flag, depth,
 * address and text, so they must come in document order. An event that the pass deals with itself
 * is marked as handled.
 */
#include "utils/TextProcess/ContactMentionsXmlProcessorCallback.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "frame/LogHelper.h"
#include "frame/Table.h"
#include "utils/TextProcess/FilterRules.h"
#include "utils/TextProcess/HtmlFragment.h"
#include "utils/TextProcess/TemplateFiller.h"
#include "utils/TextProcess/TextHelpers.h"

#include <utility>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

constexpr std::string_view kMentionAttributes[] = {mentionAttributeType, mentionAttributeUri,
                                                   mentionAttributeDisplayType};

/// Our attribute, and the service's from which it comes.
constexpr Row<const char*, const char*> kToldaAttributes[] = {{mentionAttributeType, "data-object-type"},
                                                              {mentionAttributeUri, "data-object-id"}};

// The case of the name counts here, unlike in the pass's test for a span.
bool isElement(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && asStringView(node->name) == name;
}

/// The node, or where a paragraph leads if it is one. A walk never comes back out of a paragraph.
xmlNode* enterParagraphs(xmlNode* node) {
    // Loops because a paragraph may begin with another; an empty one gives null and so ends the
    // walk. For the siblings a, a paragraph of b and c, and then d, a walk visits a, b and c but
    // not d.
    while (node && isElement(node, "p")) {
        node = node->children;
    }
    return node;
}

void setAttribute(xmlNode* element, const char* name, const char* value) {
    xmlSetProp(element, asXmlChars(name), asXmlChars(value));
}

void keepOnlyAttributes(std::span<const std::string_view> names, xmlNode* element) {
    for (xmlAttr* next = element->properties; next;) {
        // Steps on before the removal, which frees the attribute and its link to the next.
        xmlAttr* const attribute = std::exchange(next, next->next);
        if (!setContainsName(asStringView(attribute->name), names, true)) {
            xmlRemoveProp(attribute);
        }
    }
}

void renameToMention(xmlNode* element) {
    xmlNodeSetName(element, asXmlChars("mention"));
    setAttribute(element, mentionAttributeDisplayType, "mention");
}

void renameToldaMention(xmlNode* element) {
    renameToMention(element);
    // The values must be copied before the clean-up below, which removes the attributes they come
    // from. An element with data-object-type "person" and data-object-id "42" ends with type
    // "person", uri "42" and displayType "mention". A source attribute that is missing is skipped,
    // not written as empty.
    for (const auto& [ours, theirs] : kToldaAttributes) {
        if (const XmlText value{xmlGetProp(element, asXmlChars(theirs))}) {
            xmlSetProp(element, asXmlChars(ours), value.get());
        }
    }
    keepOnlyAttributes(kMentionAttributes, element);
}

void renameQuotedMentions(xmlNode* blockquote) {
    for (xmlNode* node = enterParagraphs(blockquote->children); node; node = enterParagraphs(node->next)) {
        // In a quotation the class marks a mention, whatever the element's name. It must be the
        // whole attribute value, so an element with a second class is passed over.
        if (takeString(xmlGetProp(node, asXmlChars("class"))) == "tolda-mention") {
            renameToMention(node);
            setAttribute(node, mentionAttributeType, mentionTypePerson);
            setAttribute(node, mentionAttributeUri, "");
            // Takes away the class as well, since it is not among the names to keep.
            keepOnlyAttributes(kMentionAttributes, node);
        }
    }
}

}  // namespace

// The service must not be null. An empty template turns the rewriting off, and the events are then
// left unhandled.
ContactMentionsXmlProcessorCallback::ContactMentionsXmlProcessorCallback(
    const RichTextPreprocessorUtils::IMService* imService)
    : mentionTemplate(imService->getContactMentionTemplate()) {}

void ContactMentionsXmlProcessorCallback::processStartElement(xmlTextReaderPtr reader,
                                                              xmlTextWriterPtr writer,
                                                              const std::string& name, bool isEmpty,
                                                              bool& handled) {
    if (!hasContactMentionTemplate()) {
        HALVANE_LOG_INFO("contact replacement format not defined");
    } else if (inMention) {
        // Markup inside a mention is swallowed, nested spans included, so a second mention cannot
        // open within the first. A line break becomes a space, to keep the words on either side
        // apart.
        handled = true;
        if (equalsIgnoringAsciiCase(name, "br")) {
            mentionText += ' ';
        }
    } else if (equalsIgnoringAsciiCase(name, "span")) {
        handled = true;
        startSpan(reader, writer, isEmpty);
    } else if (setContainsName(name, selfClosingTagNames)) {
        handled = true;
        copyStartTag(reader, writer, name);
        // Ended at once; processEndElement claims a later end event for such a tag, so that it is
        // not ended twice.
        xmlTextWriterEndElement(writer);
    }
}

void ContactMentionsXmlProcessorCallback::startSpan(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                                    bool isEmpty) {
    const std::string href = takeString(xmlTextReaderGetAttribute(reader, asXmlChars("href")));
    if (const auto contact = contactOfUri(href)) {
        // The reader reports no end for an empty element, so an empty contact span opens no
        // mention and leaves nothing in the output.
        inMention = !isEmpty;
        // The reader gives an element's end the same depth as its start. For a mention opened at
        // depth 2, the end of an element nested in it comes at 3 and is ignored; the one at 2
        // closes it.
        mentionDepth = xmlTextReaderDepth(reader);
        mentionUri = *contact;
        mentionText.clear();
        return;
    }
    copyStartTag(reader, writer, "span");
    // No end event will follow to close this copy. The end of a span with content is left
    // unhandled instead.
    if (isEmpty) {
        xmlTextWriterFullEndElement(writer);
    }
}

void ContactMentionsXmlProcessorCallback::processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                                            const std::string& name, bool& handled) {
    if (!inMention) {
        // These were ended with their start tag.
        handled = hasContactMentionTemplate() && setContainsName(name, selfClosingTagNames);
        return;
    }
    handled = true;
    if (xmlTextReaderDepth(reader) == mentionDepth) {
        inMention = false;
        // A mention without text is dropped. The text and address are escaped because the reader
        // delivers them decoded and the filled template is written raw: a bare ampersand in a name
        // would otherwise break the markup.
        if (!mentionText.empty()) {
            writeRaw(writer, fillTemplate(mentionTemplate, {escapeXmlChars(mentionUri), mentionTypePerson,
                                                            escapeXmlChars(mentionText)}));
        }
    }
}

void ContactMentionsXmlProcessorCallback::processTextElement(xmlTextReaderPtr /*reader*/,
                                                             xmlTextWriterPtr /*writer*/,
                                                             const std::string& text, bool& handled) {
    if (!inMention) {
        HALVANE_LOG_INFO("is not parsing contact mention");
        return;
    }
    handled = true;
    mentionText += text;
}

void ContactMentionsXmlProcessorCallback::passBareText() {
    bool handled = false;
    // The null reader and writer are never used: without a template the start event only logs, and
    // with one it is not sent, as it would go on to read the span's attributes. The text event
    // only logs while no mention is open.
    if (!hasContactMentionTemplate()) {
        processStartElement(nullptr, nullptr, "span", false, handled);
    }
    processTextElement(nullptr, nullptr, {}, handled);
}

bool ContactMentionsXmlProcessorCallback::copiesEveryNode(std::string_view document) {
    // Names are compared ignoring case. Of br and img, only one with content has an end tag; comments
    // and processing instructions the pass leaves out.
    constexpr std::string_view kRewritten[] = {"<span", "</br", "</img", "<!", "<?"};
    // The outer span must have no attributes, since an href could make it a mention itself. The
    // search below starts at 1 to step over it.
    if (!document.starts_with("<span>") && !document.starts_with("<span/>")) {
        return false;
    }
    for (std::size_t at = document.find('<', 1); at != document.npos; at = document.find('<', at + 1)) {
        // Compares only the beginning of a tag, so a longer name that starts with "span" is
        // refused too. That costs a pass that was not needed, but skips none that was.
        if (std::ranges::any_of(kRewritten, [&](std::string_view start) {
                return equalsIgnoringAsciiCase(document.substr(at, start.size()), start);
            })) {
            return false;
        }
    }
    return true;
}

bool normalizeIncomingMentions(const std::string& text, std::string& out) {
    HtmlFragment fragment(text, !text.starts_with("<span>"));
    const xmlNode* const outerSpan = fragment.firstNode();
    bool changed = false;
    // A null outer span gives an empty walk. Renaming works on the node in place, so its link to
    // the next sibling still holds afterwards.
    for (xmlNode* node = enterParagraphs(outerSpan ? outerSpan->children : nullptr); node;
         node = enterParagraphs(node->next)) {
        if (isElement(node, "tolda-mention")) {
            renameToldaMention(node);
            changed = true;
        } else if (isElement(node, "blockquote")) {
            renameQuotedMentions(node);
            changed = true;
        }
    }
    // Unchanged text is handed back as it came, because serializing the tree could spell the same
    // markup differently.
    out = changed ? fragment.serialize() : text;
    return changed;
}

}  // namespace VaskelUnified::TextProcessUtil
