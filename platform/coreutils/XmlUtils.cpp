/*
 * Converts between plain text and markup, and wraps the libxml2 calls that parse, read and write
 * it. Escaping looks bytes up in tables built at compile time, one for text and one for attribute
 * values, while unescaping scans for "&" and reads one reference at a time. XML and HTML parsing
 * share one function that checks the size and traps errors. The functions that walk a reader's
 * attributes put it back on its element, so the caller can go on reading from there. Attribute
 * values are escaped here and then written raw.
 */
#include <coreutils/XmlUtils.h>

#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>
#include <coreutils/XmlErrorTrap.h>

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <initializer_list>
#include <new>

namespace OstrimCoreUtils::XmlUtils {
namespace {

struct Entity {
    char character;
    std::string_view text;
};

/// What each byte is written as; empty for one that stands for itself.
using EscapeTable = std::array<std::string_view, 256>;

constexpr Entity kNamedEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

// Exceptions are applied after the named entities, so they can replace an entry, add one, or
// remove one by giving an empty text.
constexpr EscapeTable namedEntitiesExcept(std::initializer_list<Entity> exceptions) {
    EscapeTable table;
    table.fill("");
    for (const Entity& entity : kNamedEntities) {
        table[static_cast<unsigned char>(entity.character)] = entity.text;
    }
    for (const Entity& entity : exceptions) {
        table[static_cast<unsigned char>(entity.character)] = entity.text;
    }
    return table;
}

// HTML 4 has no &apos;.
constexpr EscapeTable kTextEscapes = namedEntitiesExcept({{'\'', "&#39;"}});
// For a value between double quotes, where a parser would turn raw tabs and line breaks into spaces.
constexpr EscapeTable kAttributeEscapes =
    namedEntitiesExcept({{'\'', ""}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"}});

/// Bytes from here on, letters among them, all stand for themselves.
constexpr unsigned char kFirstLetter = 'A';
static_assert(std::ranges::all_of(kTextEscapes.begin() + kFirstLetter, kTextEscapes.end(),
                                  &std::string_view::empty) &&
              std::ranges::all_of(kAttributeEscapes.begin() + kFirstLetter, kAttributeEscapes.end(),
                                  &std::string_view::empty));

// Copies unescaped stretches whole: for "a<b" it appends "a" and "&lt;" at index 1, sets `copied`
// to 2, and the final append adds "b".
std::string escape(std::string_view text, const EscapeTable& table) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Skips the lookup for letters and for all bytes of multi-byte UTF-8 sequences; the
        // assertion above breaks the build if a table gains an entry in that range.
        if (byte >= kFirstLetter) {
            continue;
        }
        const std::string_view entity = table[byte];
        if (!entity.empty()) {
            result.append(text, copied, at - copied).append(entity);
            copied = at + 1;
        }
    }
    result.append(text, copied);
    return result;
}

void writeAttribute(xmlTextWriterPtr writer, const xmlChar* name, std::string_view value) {
    if (xmlTextWriterStartAttribute(writer, name) >= 0) {
        // Raw, because the value is already escaped; the writer's own string call would escape
        // each "&" again.
        writeRaw(writer, escape(value, kAttributeEscapes));
        xmlTextWriterEndAttribute(writer);
    }
}

// `length` counts the bytes of the source text that were read, so "&amp;" gives '&' and 5.
struct Reference {
    char32_t character;
    std::size_t length;
};

/// Reads the "&" with which `text` starts: as a reference if it begins one, else as itself.
Reference readReference(std::string_view text) {
    for (const Entity& entity : kNamedEntities) {
        if (text.starts_with(entity.text)) {
            return {static_cast<char32_t>(entity.character), entity.text.size()};
        }
    }
    if (text.starts_with("&#")) {
        const bool isHex = text.starts_with("&#x") || text.starts_with("&#X");
        const char* const end = text.data() + text.size();
        std::uint32_t number = 0;
        // For "&#160;" parsing starts at index 2 and stops at the ";" at index 5, giving 160 and
        // length 6. With no digits, or a number too large, `number` stays 0, which IS_CHAR
        // rejects.
        const char* const next =
            std::from_chars(text.data() + (isHex ? 3 : 2), end, number, isHex ? 16 : 10).ptr;
        if (next != end && *next == ';' && IS_CHAR(number)) {
            return {number, static_cast<std::size_t>(next + 1 - text.data())};
        }
    }
    return {'&', 1};
}

/// Where the tag with which `text` starts ends: a quoted value may hold a ">".
std::size_t findTagEnd(std::string_view text) {
    // In <a title="x>y"> the search jumps from the quote at index 9 to its partner at 13 and
    // returns 14, not 11. An unclosed quote gives npos.
    std::size_t at = text.find_first_of("\"'>");
    while (at != text.npos && text[at] != '>') {
        const std::size_t closingQuote = text.find(text[at], at + 1);
        at = closingQuote == text.npos ? text.npos : text.find_first_of("\"'>", closingQuote + 1);
    }
    return at;
}

/// Calls one of libxml2's two "read memory" functions.
XmlDoc parse(decltype(xmlReadMemory)* read, std::string_view text, const char* encoding, int options) {
    // libxml2 takes the length as an int, so a longer text must be turned away before the cast
    // below.
    if (text.empty() || text.size() > INT_MAX) {
        return nullptr;
    }
    const XmlErrorTrap errors;
    return XmlDoc(read(text.data(), static_cast<int>(text.size()), nullptr, encoding, options));
}

}  // namespace

std::string escapeXmlChars(std::string_view text) {
    return escape(text, kTextEscapes);
}

std::string unescapeXmlChars(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // `text` shrinks past each reference, and what was decoded is not scanned again: "&amp;lt;"
    // becomes "&lt;", not "<".
    for (std::size_t at = 0; (at = text.find('&')) != text.npos;) {
        const Reference reference = readReference(text.substr(at));
        result.append(text, 0, at);
        appendUtf8(result, reference.character);
        text.remove_prefix(at + reference.length);
    }
    result.append(text);
    return result;
}

std::string encodePlainTextAsXHTML(std::string_view text) {
    std::string allowed;
    allowed.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char32_t character = readUtf8(text, position);
        // Control characters that XML forbids even as references, such as U+0001, have to go
        // before escaping, which would let them through.
        appendUtf8(allowed, IS_CHAR(character) ? character : kReplacementCharacter);
    }
    std::string result = escapeXmlChars(allowed);
    // Runs after escaping, or the "<" of the inserted tags would be escaped too. "\r\n" comes
    // first, so that a Windows line break gives one tag, not two.
    for (const std::string_view lineBreak : {"\r\n", "\r", "\n"}) {
        replaceAll(result, lineBreak, "<br />");
    }
    return result;
}

std::string wrapWithOuterTag(std::string_view text, std::string_view tagName) {
    std::string result;
    result.reserve(text.size() + 2 * tagName.size() + std::string_view("<></>").size());
    result.append("<").append(tagName).append(">").append(text).append("</").append(tagName).append(">");
    return result;
}

std::string unwrapFromOuterTag(std::string_view text, std::string_view tagName) {
    const std::string_view element = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
    const std::size_t nameEnd = element.find_first_of(" \t\r\n/>");
    const std::size_t tagEnd = findTagEnd(element);
    // The test for "<" must come first: on an empty element, substr(1) would throw.
    if (!element.starts_with('<') || tagEnd == element.npos || element.substr(1, nameEnd - 1) != tagName) {
        return std::string(text);
    }
    const std::string_view rest = element.substr(tagEnd + 1);
    // A self-closed tag such as <b/> unwraps to nothing, but only if no text follows it.
    if (element[tagEnd - 1] == '/') {
        return std::string(rest.empty() ? rest : text);
    }
    const std::string endTag = std::string("</").append(tagName).append(">");
    return std::string(rest.ends_with(endTag) ? rest.substr(0, rest.size() - endTag.size()) : text);
}

std::uint32_t convertHtmlSizeToPt(std::uint32_t size) {
    constexpr std::array<std::uint32_t, 7> kPoints{8, 10, 12, 14, 18, 24, 36};
    // Sizes 1 to 7 index the table, so 3 gives 12; 0 and anything above 7 come back unchanged.
    return size >= 1 && size <= kPoints.size() ? kPoints[size - 1] : size;
}

XmlDoc parseXml(std::string_view text, int options) {
    return parse(xmlReadMemory, text, nullptr, options | XML_PARSE_NONET);
}

XmlDoc parseHtml(std::string_view text, int options) {
    // The input is taken as UTF-8 whatever charset a meta tag in it declares.
    return parse(htmlReadMemory, text, "utf-8", options | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
}

std::string dumpElementDetails(xmlDocPtr document, xmlNodePtr element) {
    const XmlErrorTrap errors;
    const XmlBuffer buffer(xmlBufferCreate());
    if (!buffer || !document || !element) {
        return {};
    }
    // This changes the caller's document for good; the copied name is freed along with the
    // document.
    if (!document->encoding) {
        // Without one, attribute values beyond ASCII are written as character references.
        document->encoding = xmlCharStrdup("UTF-8");
    }
    xmlNodeDump(buffer.get(), document, element, 0, 0);
    return std::string(asStringView(xmlBufferContent(buffer.get())));
}

std::string getName(xmlTextReaderPtr reader) {
    // Copied because the reader owns the string and may drop it when it moves on.
    return std::string(asStringView(xmlTextReaderConstName(reader)));
}

std::string getValue(xmlTextReaderPtr reader) {
    return std::string(asStringView(xmlTextReaderConstValue(reader)));
}

Attributes readAttributes(xmlTextReaderPtr reader, bool withNamespaceDeclarations, bool lowercaseNames) {
    Attributes attributes;
    // Starts from the element, so that no attribute is missed if the reader already stands on one.
    xmlTextReaderMoveToElement(reader);
    while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
        if (withNamespaceDeclarations || xmlTextReaderIsNamespaceDecl(reader) != 1) {
            attributes.emplace_back(lowercaseNames ? toAsciiLowercase(getName(reader)) : getName(reader),
                                    getValue(reader));
        }
    }
    xmlTextReaderMoveToElement(reader);
    return attributes;
}

void writeAttribute(xmlTextWriterPtr writer, const std::string& name, std::string_view value) {
    writeAttribute(writer, asXmlChars(name), value);
}

void copyStartTag(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name) {
    xmlTextWriterStartElement(writer, asXmlChars(name));
    // Each straight from the reader: as many strings as attributes would cost more than the copy.
    xmlTextReaderMoveToElement(reader);
    // Namespace declarations are visited as well, so prefixes used in the copied names stay
    // declared.
    while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
        writeAttribute(writer, xmlTextReaderConstName(reader), asStringView(xmlTextReaderConstValue(reader)));
    }
    xmlTextReaderMoveToElement(reader);
}

void writeRaw(xmlTextWriterPtr writer, std::string_view markup) {
    // An empty view may hold a null pointer, hence the literal. Nothing is escaped here; that is
    // up to the caller.
    xmlTextWriterWriteRawLen(writer, asXmlChars(markup.empty() ? "" : markup.data()),
                             static_cast<int>(markup.size()));
}

XmlStringWriter::XmlStringWriter()
    : buffer((initializeXml(), xmlBufferCreate())),
      writer(buffer ? xmlNewTextWriterMemory(buffer.get(), 0) : nullptr) {
    // Also catches a failed buffer, since `writer` is then null.
    if (!writer) {
        throw std::bad_alloc();
    }
    xmlBufferSetAllocationScheme(buffer.get(), XML_BUFFER_ALLOC_DOUBLEIT);
}

std::string XmlStringWriter::text() const {
    // The writer holds output back in a buffer of its own; without the flush the end of the text
    // could be missing.
    xmlTextWriterFlush(writer.get());
    return std::string(asStringView(xmlBufferContent(buffer.get())));
}

}  // namespace OstrimCoreUtils::XmlUtils
