#include "utils/TextProcess/RichTextPreprocessorXmlProcessorCallback.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "frame/LogHelper.h"
#include "utils/TextProcess/FilterRules.h"
#include "utils/TextProcess/TextHelpers.h"

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

bool isAnchor(std::string_view name) {
    return equalsIgnoringAsciiCase(name, "a");
}

}  // namespace

RichTextPreprocessorXmlProcessorCallback::RichTextPreprocessorXmlProcessorCallback(
    RichTextPreprocessorUtils::IMService* imService, HyperlinkReplacer& hyperlinkReplacer,
    const RichTextPreprocessor& preprocessor, FilterOptions options)
    : options(options),
      preprocessor(preprocessor),
      hyperlinkReplacer(hyperlinkReplacer),
      imService(imService) {}

void RichTextPreprocessorXmlProcessorCallback::processStartElement(xmlTextReaderPtr reader,
                                                                   xmlTextWriterPtr writer,
                                                                   const std::string& name, bool isEmpty,
                                                                   bool& handled) {
    handled = true;
    if (isAnchor(name)) {
        processAnchor(reader, writer, name);
    } else if (writesTag(name)) {
        xmlTextWriterStartElement(writer, asXmlChars(name));
        bool isMention = false;
        RichTextPreprocessor::filterAttributes(reader, writer, name, options, isMention);
        if (!isEmpty) {
            mentionDetected = mentionDetected || isMention;
            return;
        }
        if (!setContainsName(name, selfClosingTagNames)) {
            writeRaw(writer, "");
        }
        xmlTextWriterEndElement(writer);
    }
}

void RichTextPreprocessorXmlProcessorCallback::processAnchor(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                                             const std::string& name) const {
    if (!filtersAnchor) {
        if (xmlTextReaderHasAttributes(reader) == 1) {
            auto anchorFilter = *this;
            anchorFilter.filtersAnchor = true;
            preprocessor.processHyperlink(reader, writer, name, options.keepAllElements, anchorFilter);
        }
    } else if (xmlTextReaderDepth(reader) == 0) {
        // The link is made from the href alone, and the link kinds escape what they take from it.
        xmlTextWriterStartElement(writer, asXmlChars(name));
        for (const auto& [attribute, value] : readAttributes(reader)) {
            if (equalsIgnoringAsciiCase(attribute, "href")) {
                writeAttribute(writer, attribute, value);
            }
        }
    }
}

void RichTextPreprocessorXmlProcessorCallback::processEndElement(xmlTextReaderPtr reader,
                                                                 xmlTextWriterPtr writer,
                                                                 const std::string& name, bool& handled) {
    handled = true;
    if (isAnchor(name) ? filtersAnchor && xmlTextReaderDepth(reader) == 0 : writesTag(name)) {
        xmlTextWriterEndElement(writer);
    }
    mentionDetected = false;
}

void RichTextPreprocessorXmlProcessorCallback::processTextElement(xmlTextReaderPtr /*reader*/,
                                                                  xmlTextWriterPtr writer,
                                                                  const std::string& text, bool& handled) {
    handled = true;
    writeRaw(writer, filterText(text));
}

std::string RichTextPreprocessorXmlProcessorCallback::filterText(std::string_view text) const {
    std::string markup = escapeXmlChars(text);
    if (options.keepAllElements || filtersAnchor) {
        return markup;
    }
    if (markup.size() < imService->getSensitiveValueLengthLimit()) {
        if (mentionDetected) {
            HALVANE_LOG_AS(
                "VaskelUnified::TextProcessUtil::RichTextPreprocessorXmlProcessorCallback::processTextElement",
                LogHelper::kInfo, "Mention detected, not inserting hyperlink.");
        } else {
            markup = hyperlinkReplacer.replaceHyperlinks(markup);
        }
    }
    replaceAll(markup, "&#39;", "&apos;");
    return markup;
}

bool RichTextPreprocessorXmlProcessorCallback::writesTag(std::string_view name) const {
    if (options.reformat && setContainsName(name, reformatDroppedTagNames)) {
        return false;
    }
    return options.keepAllElements || setContainsName(name, allowedTagNames) ||
           std::ranges::find(extraAllowedTags, toAsciiLowercase(name)) != extraAllowedTags.end();
}

}  // namespace VaskelUnified::TextProcessUtil
