#pragma once

#include "utils/TextProcess/HyperlinkReplacer.h"

#include <coreutils/XmlProcessor.h>
#include <coreutils/XmlUtils.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace VaskelUnified::TextProcessUtil {

/// The pass of `HyperlinkReplacer::replaceAnchors`: collects each anchor and writes its link instead. An
/// anchor inside another loses its tags, and what it holds joins the content of the outer one.
class HyperlinkReplacerXmlProcessorCallback : public OstrimCoreUtils::XmlUtils::IXmlHandler {
public:
    explicit HyperlinkReplacerXmlProcessorCallback(std::shared_ptr<HyperlinkReplacer> replacer);

    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override;
    void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                           bool& handled) override;
    void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                            bool& handled) override;

private:
    /// The href of the anchor being collected.
    std::string linkText;
    /// Present exactly while an anchor is being collected.
    std::optional<OstrimCoreUtils::XmlUtils::XmlStringWriter> contentWriter;
    std::size_t openAnchors = 0;
    std::shared_ptr<HyperlinkReplacer> hyperlinkReplacer;
};

}  // namespace VaskelUnified::TextProcessUtil
