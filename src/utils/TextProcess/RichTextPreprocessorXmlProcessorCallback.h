#pragma once

#include "utils/TextProcess/HtmlNesting.h"
#include "utils/TextProcess/RichTextPreprocessor.h"

#include <span>

namespace VaskelUnified::TextProcessUtil {

/// The filter: the pass that drops the tags and attributes a stranger may not send, and links the text.
/// The content of a dropped tag stays. So does that of a tag that a browser would place elsewhere
/// than the XML tree has it (`HtmlNesting`).
///
/// Serves one message on one thread, and must not outlive anything it is given.
class RichTextPreprocessorXmlProcessorCallback final : public OstrimCoreUtils::XmlUtils::IXmlHandler {
public:
    RichTextPreprocessorXmlProcessorCallback(RichTextPreprocessorUtils::IMService* imService,
                                             HyperlinkReplacer& hyperlinkReplacer,
                                             const RichTextPreprocessor& preprocessor, FilterOptions options);

    /// Lower-case names of elements to keep besides `allowedTagNames`.
    void setAdditionalAllowedTags(std::span<const std::string> names) { extraAllowedTags = names; }
    bool isReformatting() const { return options.reformat; }

    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override;
    void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                           bool& handled) override;
    void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                            bool& handled) override;

    /// The markup for a text node: escaped, and with links where they are due.
    std::string filterText(std::string_view text) const;

private:
    void processAnchor(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name) const;
    /// Where a browser would move text or an element of that name to before the table whose parts stand
    /// around it, the table ends before it instead, and what is left of the table gives way to its
    /// content: so the text stays where the sender wrote it, and inside no row of another table.
    void endTableBefore(xmlTextWriterPtr writer, std::string_view name);
    bool writesTag(std::string_view name) const;

    FilterOptions options;
    bool mentionDetected = false;
    /// The document is a single anchor, which is about to become a link: nothing in it becomes another.
    bool filtersAnchor = false;
    const RichTextPreprocessor& preprocessor;
    HyperlinkReplacer& hyperlinkReplacer;
    RichTextPreprocessorUtils::IMService* imService;
    std::span<const std::string> extraAllowedTags;
    /// Unless all elements are kept.
    HtmlNesting nesting;
    /// A pre element has just started.
    bool startsPreformatted = false;
};

}  // namespace VaskelUnified::TextProcessUtil
