#pragma once

#include "utils/TextProcess/HtmlNesting.h"
#include "utils/TextProcess/RichTextPreprocessor.h"

#include <span>

namespace VaskelUnified::TextProcessUtil {

/// The filter: the pass that drops the tags and attributes a stranger may not send, and links the text.
/// The content of a dropped tag stays, and a dropped block keeps its words apart from those around it.
/// So does the content of a tag that a browser would place elsewhere than the XML tree has it
/// (`HtmlNesting`).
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
    void processAnchor(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name);
    /// Ends and starts the table parts that `HtmlNesting::makeRoom` names, before an element of that
    /// lower-case name or before text.
    void makeRoom(xmlTextWriterPtr writer, std::string_view name, bool kept);
    void endElements(xmlTextWriterPtr writer, std::size_t count);
    /// An element of that lower-case name `starts` or ends here. Where a block is left out, the words on
    /// either side of it stay apart by a line break, as a browser would break the line there; one that
    /// is written breaks the line itself.
    void passLineEdge(xmlTextWriterPtr writer, std::string_view name, bool written, bool starts);
    /// Writes the line break that a block left out calls for, before what comes next on the line.
    void writeLineBreak(xmlTextWriterPtr writer);
    bool writesTag(std::string_view name) const;

    FilterOptions options;
    bool mentionDetected = false;
    /// The document is a single anchor, which is about to become a link: nothing in it becomes another.
    bool filtersAnchor = false;
    /// Open anchors whose content is filtered as if they were not there.
    std::size_t anchorsAround = 0;
    const RichTextPreprocessor& preprocessor;
    HyperlinkReplacer& hyperlinkReplacer;
    RichTextPreprocessorUtils::IMService* imService;
    std::span<const std::string> extraAllowedTags;
    /// Unless all elements are kept.
    HtmlNesting nesting;
    /// A pre element has just started.
    bool startsPreformatted = false;
    /// Words stand on the line since the last block began or ended.
    bool wordsOnLine = false;
    /// A block that is left out stands between those words and what comes next.
    bool lineBreakDue = false;
};

}  // namespace VaskelUnified::TextProcessUtil
