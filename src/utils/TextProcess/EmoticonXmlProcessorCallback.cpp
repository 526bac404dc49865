#include "utils/TextProcess/EmoticonXmlProcessorCallback.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "utils/TextProcess/FilterRules.h"
#include "utils/TextProcess/TextHelpers.h"

namespace VaskelUnified::TextProcessUtil {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

EmoticonXmlProcessorCallback::EmoticonXmlProcessorCallback(RichTextPreprocessorUtils::IMService* imService,
                                                           bool large)
    : imService(imService), large(large) {}

void EmoticonXmlProcessorCallback::processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                                       const std::string& name, bool isEmpty, bool& handled) {
    handled = true;
    if (equalsIgnoringAsciiCase(name, "br")) {
        layout.addText("\n");
    }
    const bool keepsKeys = setContainsName(name, noEmoticonTagNames, true);
    copyStartTag(reader, writer, name);
    if (!isEmpty) {
        skipDepth += keepsKeys ? 1 : 0;
        return;
    }
    // An empty element other than these needs an end tag, or a browser leaves it open.
    if (!setContainsName(name, selfClosingTagNames, true)) {
        writeRaw(writer, "");
    }
    xmlTextWriterEndElement(writer);
}

void EmoticonXmlProcessorCallback::processEndElement(xmlTextReaderPtr /*reader*/, xmlTextWriterPtr /*writer*/,
                                                     const std::string& name, bool& /*handled*/) {
    if (setContainsName(name, noEmoticonTagNames, true) && skipDepth > 0) {
        --skipDepth;
    }
}

void EmoticonXmlProcessorCallback::processTextElement(xmlTextReaderPtr /*reader*/, xmlTextWriterPtr writer,
                                                      const std::string& text, bool& handled) {
    handled = true;
    std::string escaped = escapeXmlChars(text);
    if (skipDepth == 0) {
        escaped = imService->replaceEmoticonsInMessage(escaped, large, layout);
    } else {
        layout.addText(escaped);
    }
    writeRaw(writer, escaped);
}

}  // namespace VaskelUnified::TextProcessUtil
