#pragma once

#include <coreutils/XmlHandles.h>
#include <halvane/Export.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// \file
/// Escaping, and short forms of everyday work with libxml2. All text is UTF-8. Any thread may call
/// these on objects of its own.

namespace OstrimCoreUtils::XmlUtils {

// Text

/// The text with `& < > " '` as `&amp; &lt; &gt; &quot; &#39;`: safe as element text and as a quoted
/// attribute value.
HALVANE_PLATFORM_API std::string escapeXmlChars(std::string_view text);

/// Reads XML's five named entities and numeric references, once. Anything else stays as it is, as does
/// a reference to a character that XML forbids.
HALVANE_PLATFORM_API std::string unescapeXmlChars(std::string_view text);

/// Any text as well-formed XHTML: escaped, with `<br />` for each line break, and with U+FFFD for what
/// XML cannot hold.
HALVANE_PLATFORM_API std::string encodePlainTextAsXHTML(std::string_view text);

/// `<tagName>text</tagName>`.
HALVANE_PLATFORM_API std::string wrapWithOuterTag(std::string_view text, std::string_view tagName);

/// The content of the element `tagName` that makes up the text (it may be empty, have attributes, or
/// have white space after it). Any other text is returned as it is.
HALVANE_PLATFORM_API std::string unwrapFromOuterTag(std::string_view text, std::string_view tagName);

/// The points that HTML's font sizes 1 to 7 stand for. Any other size is in points already.
HALVANE_PLATFORM_API std::uint32_t convertHtmlSizeToPt(std::uint32_t size);

// Trees

/// Parse without printing and without loading anything; null when there is no document. `options` are
/// further `xmlParserOption`s. HTML is read as UTF-8 whatever it declares.
HALVANE_PLATFORM_API XmlDoc parseXml(std::string_view text, int options = 0);
HALVANE_PLATFORM_API XmlDoc parseHtml(std::string_view text, int options = 0);

/// The element with all its content as XML.
HALVANE_PLATFORM_API std::string dumpElementDetails(xmlDocPtr document, xmlNodePtr element);

// Reading

/// The name and the unescaped value of the node or attribute on which the reader stands.
HALVANE_PLATFORM_API std::string getName(xmlTextReaderPtr reader);
HALVANE_PLATFORM_API std::string getValue(xmlTextReaderPtr reader);

/// Pairs of name and unescaped value.
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// The attributes of the current element in document order, after its namespace declarations if those
/// are asked for. Leaves the reader on the element.
HALVANE_PLATFORM_API Attributes readAttributes(xmlTextReaderPtr reader, bool withNamespaceDeclarations = true,
                                               bool lowercaseNames = false);

// Writing

/// Adds an attribute to the open start tag. Unlike `xmlTextWriterWriteAttribute` it writes characters
/// beyond ASCII as themselves.
HALVANE_PLATFORM_API void writeAttribute(xmlTextWriterPtr writer, const std::string& name,
                                         std::string_view value);

/// Writes a start tag called `name` with every attribute of the reader's current element.
HALVANE_PLATFORM_API void copyStartTag(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                       const std::string& name);

/// Writes markup as it stands. Even an empty one completes the open start tag.
HALVANE_PLATFORM_API void writeRaw(xmlTextWriterPtr writer, std::string_view markup);

/// A text writer into memory. Throws `std::bad_alloc` when libxml2 cannot make one.
class HALVANE_PLATFORM_API XmlStringWriter {
public:
    XmlStringWriter();

    xmlTextWriterPtr get() const { return writer.get(); }

    /// All that has been written.
    std::string text() const;

private:
    XmlBuffer buffer;
    XmlWriter writer;
};

}  // namespace OstrimCoreUtils::XmlUtils
