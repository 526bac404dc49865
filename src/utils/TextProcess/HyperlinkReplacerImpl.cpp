/*
 * Turns link-like words and anchors into markup, in three ways. Plain text is cut into tokens,
 * each offered to the link kinds in the order of `replacers`, and what no kind takes is escaped
 * and passed on. `replaceAnchors` runs an XML pass whose handler calls back into
 * `replaceHyperlinksWithLinkText`, with an anchor's href as text and its content as link text.
 * `replaceHyperlinksInXhtml` goes past the kinds and fills the web-address template itself.
 */
#include "utils/TextProcess/HyperlinkReplacerImpl.h"

#include "frame/LogHelper.h"
#include "utils/TextProcess/CostlyMarkup.h"
#include "utils/TextProcess/HyperlinkReplacerXmlProcessorCallback.h"
#include "utils/TextProcess/RegexReplacer.h"
#include "utils/TextProcess/StringTokenizer.h"
#include "utils/TextProcess/TemplateFiller.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>

#include <algorithm>
#include <span>
#include <utility>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils::XmlUtils;

/// The token as the first kind that finds something links it; empty when none does.
std::string linkToken(std::span<const std::shared_ptr<RegexReplacer>> replacers, std::string_view token,
                      std::string_view linkText) {
    if (!mayHoldLink(token)) {
        return {};
    }
    for (const auto& replacer : replacers) {
        if (std::string linked = replacer->replace(token, linkText); !linked.empty()) {
            return linked;
        }
    }
    return {};
}

/// Copies the start of the reader's element. Returns its href if it is an anchor.
std::string copyElementStart(xmlTextReaderPtr reader, xmlTextWriterPtr writer) {
    const std::string name = getName(reader);
    copyStartTag(reader, writer, name);
    // The reader reports no end for an empty element, so it is ended here. The full form turns
    // "<br/>" into "<br></br>", which `replaceHyperlinksInXhtml` rewrites at the end. An empty
    // anchor gives no href, having no text to fill.
    if (xmlTextReaderIsEmptyElement(reader) == 1) {
        xmlTextWriterFullEndElement(writer);
        return {};
    }
    return name == "a" ? takeString(xmlGetNoNsProp(xmlTextReaderCurrentNode(reader), asXmlChars("href")))
                       : std::string();
}

/// Copies elements and text, with the filled template for the text that an anchor begins with.
bool copyFillingAnchors(xmlTextReaderPtr reader, xmlTextWriterPtr writer, std::string_view urlTemplate) {
    // Set at each start tag and cleared at each end tag, so it holds just for text before the next
    // tag. In "<a href="u">x<b>y</b>z</a>" x is filled with u, y is copied because b is no anchor,
    // and z because the end of b cleared the href.
    std::string href;
    int status = 0;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        switch (xmlTextReaderNodeType(reader)) {
        case XML_READER_TYPE_ELEMENT:
            href = copyElementStart(reader, writer);
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            if (href.empty() || urlTemplate.empty()) {
                xmlTextWriterWriteString(writer, xmlTextReaderConstValue(reader));
            } else {
                // The reader hands out decoded values, so both are escaped again; the template is
                // markup and must go in raw.
                writeRaw(writer,
                         fillTemplate(urlTemplate, {escapeXmlChars(href), escapeXmlChars(getValue(reader))}));
            }
            break;
        case XML_READER_TYPE_END_ELEMENT:
            xmlTextWriterFullEndElement(writer);
            href.clear();
            break;
        default:
            break;
        }
    }
    // The reader gives 0 at the end of the document and a negative number on an error, which makes
    // the caller drop what was written.
    return status == 0;
}

}  // namespace

HyperlinkReplacerImpl::HyperlinkReplacerImpl() : replacers(createRegexReplacers()) {}

std::string HyperlinkReplacerImpl::replaceHyperlinks(const std::string& text) {
    return replaceHyperlinksWithLinkText(text, {});
}

std::string HyperlinkReplacerImpl::replaceHyperlinksWithLinkText(const std::string& text,
                                                                 const std::string& linkText) {
    if (text.empty()) {
        return linkText;
    }
    if (urlTemplate.empty() && emailTemplate.empty() && phoneTemplate.empty()) {
        return text;
    }
    const std::string_view passed = hyperlinkOption ? std::string_view(linkText) : std::string_view();
    // The tokens are views into this string, so it must outlive the loop.
    const std::string unescaped = unescapeXmlChars(text);

    std::string output;
    std::string_view unlinked;  // the words since the last link, to be escaped in one go
    for (const std::string_view token : StringTokenizer::tokenize(unescaped)) {
        if (const std::string linked = linkToken(replacers, token, passed); linked.empty()) {
            // Grows the view over the token, which needs tokens that lie side by side in
            // `unescaped`. With 3 bytes gathered and a token of 4 at offset 3, the view starts at
            // 0 and is 7 long.
            unlinked = {token.data() - unlinked.size(), unlinked.size() + token.size()};
        } else {
            // Emptying the view keeps these words from being written again and lets the next token
            // start a new run.
            output += escapeXmlChars(std::exchange(unlinked, {}));
            output += linked;
        }
    }
    return std::move(output) + escapeXmlChars(unlinked);
}

std::string HyperlinkReplacerImpl::replaceAnchors(const std::string& richText) {
    // Throws std::bad_weak_ptr if no shared pointer owns the object.
    HyperlinkReplacerXmlProcessorCallback callback(shared_from_this());
    std::string output;
    return XmlProcessor::processXml(richText, output, callback) ? output : richText;
}

std::string HyperlinkReplacerImpl::replaceHyperlinksInXhtml(const std::string& text) const {
    if (text.empty()) {
        return {};
    }
    // Recovering, libxml2 would also read on past dashes in a comment, each time copying the comment so
    // far; and it would read the attributes of a crowded element in time in the square of their number.
    if (findCostlyMarkup(text) != CostlyMarkup::None) {
        HALVANE_LOG_WARNING("an element has more than " << kMostAttributesOfAnElement
                                                        << " attributes, or a comment holds \"--\"; the "
                                                           "anchors are left as they are");
        return text;
    }
    // The outer span gives the parser the single root it needs when the text holds several nodes
    // or bare words. CDATA becomes plain text nodes, since the copy loop would drop it otherwise.
    const XmlDoc document = parseXml(wrapWithOuterTag(text, "span"), XML_PARSE_RECOVER | XML_PARSE_NOCDATA);
    // The reader walks the document without owning it, so the document is declared first and goes
    // last.
    const XmlReader reader(document ? xmlReaderWalker(document.get()) : nullptr);
    const XmlStringWriter writer;
    if (!reader || !copyFillingAnchors(reader.get(), writer.get(), urlTemplate)) {
        return text;
    }
    std::string result = unwrapFromOuterTag(writer.text(), "span");
    // A browser would read the end tag as a second line break.
    OstrimCoreUtils::replaceAll(result, "<br></br>", "<br />");
    return result;
}

// The copy kept here is what the linking methods test and what `replaceHyperlinksInXhtml` fills;
// `setTemplateForType` on its own reaches just the kind.
void HyperlinkReplacerImpl::setUrlTemplate(const std::string& linkTemplate) {
    urlTemplate = linkTemplate;
    setTemplateForType(linkTemplate, RegexReplacerType::Url);
}

void HyperlinkReplacerImpl::setEmailTemplate(const std::string& linkTemplate) {
    emailTemplate = linkTemplate;
    setTemplateForType(linkTemplate, RegexReplacerType::Email);
}

void HyperlinkReplacerImpl::setPhoneTemplate(const std::string& linkTemplate) {
    phoneTemplate = linkTemplate;
    setTemplateForType(linkTemplate, RegexReplacerType::PhoneProt);
    setTemplateForType(linkTemplate, RegexReplacerType::PhoneNoProt);
}

void HyperlinkReplacerImpl::setCallTemplate(const std::string& linkTemplate) {
    setTemplateForType(linkTemplate, RegexReplacerType::CallProtocol);
    setTemplateForType(linkTemplate, RegexReplacerType::EmailYoral);
}

void HyperlinkReplacerImpl::setImTemplate(const std::string& linkTemplate) {
    setTemplateForType(linkTemplate, RegexReplacerType::ImProtocol);
}

void HyperlinkReplacerImpl::setFileTemplate(const std::string& linkTemplate) {
    setTemplateForType(linkTemplate, RegexReplacerType::UncLinkProtocol);
}

void HyperlinkReplacerImpl::setTemplateForType(const std::string& linkTemplate, RegexReplacerType type) {
    const auto kind = std::ranges::find(replacers, type, &RegexReplacer::getType);
    if (kind != replacers.end()) {
        (*kind)->setTemplate(linkTemplate);
    }
}

void HyperlinkReplacerImpl::setHyperlinkOption(bool showLinkText) {
    hyperlinkOption = showLinkText;
}

}  // namespace VaskelUnified::TextProcessUtil
