#pragma once

#include <coreutils/XmlProcessor.h>
#include "utils/TextProcess/EmoticonReplacer.h"
#include "utils/TextProcess/IMService.h"

#include <cstdint>
#include <string>

namespace VaskelUnified::TextProcessUtil {

/// The pass that replaces emoticon keys in each text node, except inside quotations, preformatted
/// text, code and anchors. Serves one message on one thread.
///
/// Whether faces are shown large depends on the whole message, which the pass has seen only at its end:
/// it shows them as it is told, and then says whether the message is only faces.
class EmoticonXmlProcessorCallback final : public OstrimCoreUtils::XmlUtils::IXmlHandler {
public:
    /// `imService` must outlive the pass.
    EmoticonXmlProcessorCallback(RichTextPreprocessorUtils::IMService* imService, bool large);

    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override;
    void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                           bool& handled) override;
    void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                            bool& handled) override;

    /// Once the pass is over.
    bool isOnlyFaces() const { return layout.isOnlyFaces(); }

private:
    RichTextPreprocessorUtils::IMService* imService;
    bool large;
    FaceLayout layout;
    /// How many elements that keep their keys are open.
    std::int32_t skipDepth = 0;
};

}  // namespace VaskelUnified::TextProcessUtil
