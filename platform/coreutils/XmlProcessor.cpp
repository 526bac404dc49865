#include <coreutils/XmlProcessor.h>

#include <coreutils/XmlErrorTrap.h>
#include <coreutils/XmlUtils.h>

#include <climits>
#include <mutex>
#include <vector>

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

/// Readers that have read a document to its end, to read another: making one costs more than reading a
/// chat message with it. Any thread may take one. A reader keeps the names and short texts of all that it
/// has read, so each reads a bounded number of documents.
///
/// The idle readers go with the library's statics. The pool itself is never destroyed, so that it serves
/// whatever reads while the library unloads: from then on each reader reads one document and goes.
class ReaderPool {
public:
    struct Lent {
        XmlReader reader;
        int documentsRead = 0;
    };

    static ReaderPool& instance() {
        static auto& pool = *new ReaderPool;
        // Made after the pool, so its destructor runs among those of the statics made by then.
        static const Closer closer{pool};
        return pool;
    }

    /// A reader on `input`; none when libxml2 cannot make one.
    Lent take(std::string_view input) {
        Lent lent;
        {
            const std::scoped_lock locked(mutex);
            if (!idle.empty()) {
                lent = std::move(idle.back());
                idle.pop_back();
            }
        }
        const auto size = static_cast<int>(input.size());
        if (!lent.reader ||
            xmlReaderNewMemory(lent.reader.get(), input.data(), size, nullptr, nullptr, kOptions) != 0) {
            lent = {XmlReader(xmlReaderForMemory(input.data(), size, nullptr, nullptr, kOptions)), 0};
        }
        return lent;
    }

    /// Only for a reader that read its document without an error.
    void giveBack(Lent lent) {
        constexpr int kDocumentsPerReader = 256;
        constexpr std::size_t kMostIdle = 8;
        if (++lent.documentsRead < kDocumentsPerReader) {
            const std::scoped_lock locked(mutex);
            if (!closed && idle.size() < kMostIdle) {
                idle.push_back(std::move(lent));
            }
        }
    }

private:
    static constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_IGNORE_ENC;

    struct Closer {
        ReaderPool& pool;
        ~Closer() { pool.close(); }
    };

    /// Frees the idle readers and keeps none from now on.
    void close() {
        std::vector<Lent> released;
        const std::scoped_lock locked(mutex);
        closed = true;
        released.swap(idle);
    }

    std::mutex mutex;
    std::vector<Lent> idle;
    bool closed = false;
};

bool copyDocument(std::string_view input, xmlTextWriterPtr writer, IXmlHandler& handler) {
    if (input.empty() || input.size() > INT_MAX) {
        return false;
    }
    const XmlErrorTrap errors;
    ReaderPool::Lent lent = ReaderPool::instance().take(input);
    NodeCopier copier(lent.reader.get(), writer, handler);
    int status = 0;
    while ((status = xmlTextReaderRead(lent.reader.get())) == 1) {
        if (!copier.copyCurrentNode()) {
            return false;
        }
    }
    // A reader reports an error once only, and it may have been to a handler that read on.
    if (status != 0 || errors.sawFatalError()) {
        return false;
    }
    ReaderPool::instance().giveBack(std::move(lent));
    return true;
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
