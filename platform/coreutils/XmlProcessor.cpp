#include <coreutils/XmlProcessor.h>

#include <coreutils/XmlErrorTrap.h>
#include <coreutils/XmlUtils.h>

#include <climits>

namespace OstrimCoreUtils::XmlUtils {
namespace {

constexpr std::string_view kNbspEntity = "&nbsp;";
constexpr std::string_view kNbspReference = "&#160;";
static_assert(kNbspEntity.size() == kNbspReference.size(), "one overwrites the other in place");

/// Stretches in which "&" is an ordinary character.
struct LiteralSection {
    std::string_view open;
    std::string_view close;
};
constexpr LiteralSection kLiteralSections[] = {{"<![CDATA[", "]]>"}, {"<!--", "-->"}, {"<?", "?>"}};

/// Spells `&nbsp;`, which XML does not define, as a character reference. Defining it would take a
/// document type, and entity substitution with it.
std::string withNumericNbsp(std::string_view input) {
    std::string result(input);
    for (std::size_t at = 0; (at = input.find_first_of("&<", at)) != input.npos; ++at) {
        const std::string_view rest = input.substr(at);
        if (rest.starts_with(kNbspEntity)) {
            kNbspReference.copy(&result[at], kNbspReference.size());
        }
        for (const auto& [open, close] : kLiteralSections) {
            if (rest.starts_with(open) && (at = input.find(close, at + open.size())) == input.npos) {
                return result;
            }
        }
    }
    return result;
}

/// Takes a reader's nodes, one at a time, through a handler to a writer.
class NodeCopier {
public:
    NodeCopier(xmlTextReaderPtr reader, xmlTextWriterPtr writer, IXmlHandler& handler)
        : reader(reader), writer(writer), handler(handler) {}

    bool copyCurrentNode() {
        switch (xmlTextReaderNodeType(reader)) {
        case XML_READER_TYPE_ELEMENT:
            copyStart();
            return true;
        case XML_READER_TYPE_END_ELEMENT:
            return copyEnd();
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            copyText();
            return true;
        case XML_READER_TYPE_COMMENT:
        case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            return true;
        default:
            return false;
        }
    }

private:
    void copyStart() {
        const bool isEmpty = xmlTextReaderIsEmptyElement(reader) == 1;
        nameOrText = asStringView(xmlTextReaderConstName(reader));
        bool handled = false;
        handler.processStartElement(reader, writer, nameOrText, isEmpty, handled);
        xmlTextReaderMoveToElement(reader);
        if (!handled) {
            copyStartTag(reader, writer, nameOrText);
            if (isEmpty) {
                xmlTextWriterEndElement(writer);
            }
        }
    }

    bool copyEnd() {
        nameOrText = asStringView(xmlTextReaderConstName(reader));
        bool handled = false;
        handler.processEndElement(reader, writer, nameOrText, handled);
        // Always a full end tag: a browser takes <b/> for a start tag.
        return handled || xmlTextWriterFullEndElement(writer) >= 0;
    }

    void copyText() {
        nameOrText = asStringView(xmlTextReaderConstValue(reader));
        bool handled = false;
        handler.processTextElement(reader, writer, nameOrText, handled);
        if (!handled) {
            xmlTextWriterWriteString(writer, asXmlChars(nameOrText));
        }
    }

    xmlTextReaderPtr reader;
    xmlTextWriterPtr writer;
    IXmlHandler& handler;
    std::string nameOrText;  // One allocation serves all nodes.
};

/// Handles nothing, and notes the text that passes.
class TextCollector : public IXmlHandler {
public:
    explicit TextCollector(std::string& collected) : collected(collected) {}

    void processStartElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string&, bool, bool&) override {}
    void processEndElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string&, bool&) override {}
    void processTextElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string& text, bool&) override {
        collected += text;
    }

private:
    std::string& collected;
};

bool copyDocument(std::string_view input, xmlTextWriterPtr writer, IXmlHandler& handler) {
    if (input.empty() || input.size() > INT_MAX) {
        return false;
    }
    const XmlErrorTrap errors;
    const XmlReader reader(xmlReaderForMemory(input.data(), static_cast<int>(input.size()), nullptr, nullptr,
                                              XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_IGNORE_ENC));
    NodeCopier copier(reader.get(), writer, handler);
    int status = 0;
    while ((status = xmlTextReaderRead(reader.get())) == 1) {
        if (!copier.copyCurrentNode()) {
            return false;
        }
    }
    // A reader reports an error once only, and it may have been to a handler that read on.
    return status == 0 && !errors.sawFatalError();
}

}  // namespace

bool XmlProcessor::processXml(std::string_view input, std::string& output, IXmlHandler& handler,
                              bool writeDeclaration, bool keepPartialOutput) {
    const XmlStringWriter writer;
    if (writeDeclaration) {
        writeRaw(writer.get(), R"(<?xml version="1.0" encoding="UTF-8"?>)");
    }
    const bool succeeded = input.find(kNbspEntity) == input.npos
                               ? copyDocument(input, writer.get(), handler)
                               : copyDocument(withNumericNbsp(input), writer.get(), handler);
    output = succeeded || keepPartialOutput ? writer.text() : std::string();
    return succeeded;
}

bool dumpNode(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& tagName,
              std::string& textContent) {
    textContent.clear();
    xmlTextReaderMoveToElement(reader);
    copyStartTag(reader, writer, tagName);
    if (xmlTextReaderIsEmptyElement(reader) == 1) {
        return xmlTextWriterEndElement(writer) >= 0 && xmlTextWriterFlush(writer) >= 0;
    }

    const int depth = xmlTextReaderDepth(reader);
    TextCollector collector(textContent);
    NodeCopier copier(reader, writer, collector);
    while (xmlTextReaderRead(reader) == 1 && copier.copyCurrentNode()) {
        if (xmlTextReaderDepth(reader) == depth) {
            return xmlTextWriterFlush(writer) >= 0;
        }
    }
    return false;
}

}  // namespace OstrimCoreUtils::XmlUtils
