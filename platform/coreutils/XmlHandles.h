#pragma once

#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <memory>
#include <string>
#include <string_view>

/// \file
/// Owners for what libxml2 allocates, and the casts between its text and ours (both are UTF-8).

namespace OstrimCoreUtils::XmlUtils {

struct XmlDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
    void operator()(xmlTextWriter* writer) const { xmlFreeTextWriter(writer); }
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
    void operator()(xmlChar* text) const { xmlFree(text); }
    void operator()(xmlNode* node) const {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
};

using XmlDoc = std::unique_ptr<xmlDoc, XmlDeleter>;
using XmlReader = std::unique_ptr<xmlTextReader, XmlDeleter>;
using XmlWriter = std::unique_ptr<xmlTextWriter, XmlDeleter>;
using XmlBuffer = std::unique_ptr<xmlBuffer, XmlDeleter>;
/// Text that the caller has to free, such as the result of `xmlGetProp`.
using XmlText = std::unique_ptr<xmlChar, XmlDeleter>;
/// A node that is taken out of its tree, with all below it, when the owner goes.
using XmlNode = std::unique_ptr<xmlNode, XmlDeleter>;

inline const xmlChar* asXmlChars(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}
inline const xmlChar* asXmlChars(const std::string& text) {
    return asXmlChars(text.c_str());
}

/// Null is the empty text.
inline std::string_view asStringView(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : std::string_view();
}

/// Copies and frees text that libxml2 handed over. Null is the empty text.
inline std::string takeString(xmlChar* text) {
    const XmlText owner(text);
    return std::string(asStringView(owner.get()));
}

}  // namespace OstrimCoreUtils::XmlUtils
