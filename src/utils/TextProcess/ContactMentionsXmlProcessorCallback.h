#pragma once

#include <coreutils/XmlProcessor.h>
#include "utils/TextProcess/IMService.h"

#include <string>
#include <string_view>

namespace VaskelUnified::TextProcessUtil {

/// The words of the library's own `mention` element, which the message renderer reads.
inline constexpr char mentionAttributeDisplayType[] = "displayType";
inline constexpr char mentionAttributeType[] = "type";
inline constexpr char mentionAttributeUri[] = "uri";
inline constexpr char mentionTypeGroupMention[] = "groupMention";
inline constexpr char mentionTypePerson[] = "person";

/// The pass that replaces each span whose href is a chat address by the client's mention template,
/// filled once with all the text of the span. Serves one message on one thread.
class ContactMentionsXmlProcessorCallback final : public OstrimCoreUtils::XmlUtils::IXmlHandler {
public:
    explicit ContactMentionsXmlProcessorCallback(const RichTextPreprocessorUtils::IMService* imService);

    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override;
    void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                           bool& handled) override;
    void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                            bool& handled) override;

    /// Stands in for the pass over a message without markup, which it would log and leave as it is.
    void passBareText();

    /// Whether the pass would copy every node of the document, which an element "span" makes up, as it
    /// stands: the document holds no other span, no br or img with content, and nothing that the pass
    /// leaves out. It would then change nothing that a later pass reads, and only log.
    static bool copiesEveryNode(std::string_view document);

private:
    bool hasContactMentionTemplate() const { return !mentionTemplate.empty(); }
    void startSpan(xmlTextReaderPtr reader, xmlTextWriterPtr writer, bool isEmpty);

    std::string mentionTemplate;
    bool inMention = false;
    int mentionDepth = 0;
    std::string mentionUri;
    std::string mentionText;
};

/// Rewrites the mentions of the Tolda service, in the first paragraph and in quotations, into `mention`
/// elements. False when there is nothing to rewrite; `out` is then the text.
bool normalizeIncomingMentions(const std::string& text, std::string& out);

}  // namespace VaskelUnified::TextProcessUtil
