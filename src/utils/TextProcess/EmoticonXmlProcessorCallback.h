#pragma once

#include <coreutils/XmlProcessor.h>
#include "utils/TextProcess/IMService.h"

#include <cstdint>
#include <string>

namespace VaskelUnified::TextProcessUtil {

/// The pass that replaces emoticon keys in each text node, except inside quotations, preformatted
/// text, code and anchors. Serves one message on one thread.
class EmoticonXmlProcessorCallback final : public OstrimCoreUtils::XmlUtils::IXmlHandler {
public:
    /// `imService` must outlive the pass.
    explicit EmoticonXmlProcessorCallback(RichTextPreprocessorUtils::IMService* imService);

    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override;
    void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                           bool& handled) override;
    void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                            bool& handled) override;

private:
    RichTextPreprocessorUtils::IMService* imService;
    /// How many elements that keep their keys are open.
    std::int32_t skipDepth = 0;
};

}  // namespace VaskelUnified::TextProcessUtil
