#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace OstrimCoreUtils::XmlUtils {

/// Sets libxml2 up once in the process. It would set itself up on first use, but not safely from two
/// threads at once, so every way in of the core utilities calls this before anything else of libxml2.
void initializeXml();

/// Takes this thread's libxml2 errors while it lives, so that none is printed, and then gives the
/// previous handlers back. The parser's own "no error" options would miss those of encoders and
/// buffers. Internal to the core utilities.
class XmlErrorTrap {
public:
    XmlErrorTrap();
    XmlErrorTrap(const XmlErrorTrap&) = delete;
    XmlErrorTrap& operator=(const XmlErrorTrap&) = delete;
    ~XmlErrorTrap();

    /// Whether there was an error of the kind that makes a document not well-formed.
    bool sawFatalError() const { return fatal; }

private:
    bool fatal = false;
    xmlStructuredErrorFunc previousHandler;
    void* previousContext;
};

}  // namespace OstrimCoreUtils::XmlUtils
