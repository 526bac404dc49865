/*
 * Gathers what stands between an anchor's tags in a writer of its own, then puts the link made
 * from it into the output. While `contentWriter` is present, events go there and are marked as
 * handled; outside anchors they are left unhandled. `openAnchors` tells the end of the outermost
 * anchor from that of one inside it.
 */
#include "utils/TextProcess/HyperlinkReplacerXmlProcessorCallback.h"

#include <coreutils/StringUtils.h>

#include <utility>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils::XmlUtils;
using OstrimCoreUtils::equalsIgnoringAsciiCase;

bool isAnchor(std::string_view name) {
    return equalsIgnoringAsciiCase(name, "a");
}

std::string readHref(xmlTextReaderPtr reader) {
    for (const auto& [name, value] : readAttributes(reader)) {
        if (equalsIgnoringAsciiCase(name, "href")) {
            return value;
        }
    }
    return {};
}

}  // namespace

HyperlinkReplacerXmlProcessorCallback::HyperlinkReplacerXmlProcessorCallback(
    std::shared_ptr<HyperlinkReplacer> replacer)
    : hyperlinkReplacer(std::move(replacer)) {}

void HyperlinkReplacerXmlProcessorCallback::processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr,
                                                                const std::string& name, bool isEmpty,
                                                                bool& handled) {
    if (isAnchor(name)) {
        handled = true;
        // An empty anchor is handled but not counted, since no end follows that would count it
        // down, and so it leaves nothing in the output. For "<a href="1">x<a href="2">y</a>z</a>"
        // the count runs 1, 2, 1, 0, giving one link with href 1 and content "xyz".
        if (!isEmpty && ++openAnchors == 1) {
            linkText = readHref(reader);
            contentWriter.emplace();
            // Outside an element the writer would not escape text.
            xmlTextWriterStartElement(contentWriter->get(), asXmlChars("a"));
        }
    } else if (contentWriter) {
        handled = true;
        copyStartTag(reader, contentWriter->get(), name);
        if (isEmpty) {
            xmlTextWriterEndElement(contentWriter->get());
        }
    }
}

void HyperlinkReplacerXmlProcessorCallback::processEndElement(xmlTextReaderPtr, xmlTextWriterPtr writer,
                                                              const std::string& name, bool& handled) {
    if (!contentWriter) {
        return;
    }
    handled = true;
    if (!isAnchor(name)) {
        // Never as "<b/>", which a browser leaves open.
        xmlTextWriterFullEndElement(contentWriter->get());
    } else if (--openAnchors == 0) {
        xmlTextWriterFullEndElement(contentWriter->get());
        const std::string content = unwrapFromOuterTag(contentWriter->text(), "a");
        // The href is escaped because the replacer unescapes its text; the content is markup
        // already. An empty href yields the content alone.
        writeRaw(writer, hyperlinkReplacer->replaceHyperlinksWithLinkText(escapeXmlChars(linkText), content));
        // Ends the collecting, so that later events outside anchors pass by unhandled.
        contentWriter.reset();
    }
}

void HyperlinkReplacerXmlProcessorCallback::processTextElement(xmlTextReaderPtr, xmlTextWriterPtr,
                                                               const std::string& text, bool& handled) {
    if (contentWriter) {
        handled = true;
        xmlTextWriterWriteString(contentWriter->get(), asXmlChars(text));
    }
}

}  // namespace VaskelUnified::TextProcessUtil
