#pragma once

#include <coreutils/XmlHandles.h>
#include <halvane/Export.h>

#include <string>
#include <string_view>

namespace OstrimCoreUtils::XmlUtils {

/// One pass over a document, driven by `XmlProcessor::processXml`.
///
/// Each operation gets the reader, standing on the node, and the writer of the output. `handled` is
/// false on entry; a handler that sets it has written, or dropped, the node itself. An empty element
/// (`<br/>`) has a start but no end. A handler that reads on, as `dumpNode` does, is not called for
/// what it consumed.
class HALVANE_PLATFORM_API IXmlHandler {
public:
    virtual void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                     const std::string& name, bool isEmpty, bool& handled) = 0;
    virtual void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                                   bool& handled) = 0;
    /// `text` is unescaped.
    virtual void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                                    bool& handled) = 0;
    virtual ~IXmlHandler() = default;
};

namespace XmlProcessor {

/// Streams the UTF-8 document `input` through `handler` into `output`, copying every node that the
/// handler leaves unhandled (`<b></b>` and `<b/>` each stay as they are). False when the input is not
/// well-formed or the handler ends more elements than it starts.
///
/// The input may be hostile and the output may go to a browser, which reads some well-formed XML as
/// live markup. So only elements and text get through: CDATA is text, comments and processing
/// instructions are dropped, and a document type declaration is a failure. White space between
/// elements is text, `&nbsp;` is U+00A0, nothing is loaded from anywhere and nothing is printed.
///
/// \param writeDeclaration   starts the output with an XML declaration.
/// \param keepPartialOutput  on failure, leaves in `output` what was written, rather than nothing.
HALVANE_PLATFORM_API bool processXml(std::string_view input, std::string& output, IXmlHandler& handler,
                                     bool writeDeclaration = false, bool keepPartialOutput = false);

}  // namespace XmlProcessor

/// Copies the element on which `reader` stands, with all its content and under the rules of
/// `processXml`, to `writer`, and leaves the reader on its end. `tagName` is the name to write for the
/// element itself; `textContent` becomes all the text inside, unescaped. False on a reading error.
HALVANE_PLATFORM_API bool dumpNode(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                   const std::string& tagName, std::string& textContent);

}  // namespace OstrimCoreUtils::XmlUtils
