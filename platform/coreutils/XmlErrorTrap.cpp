/*
 * Points libxml2's structured error callback at the trap object, once the library is set up, and
 * reinstates the saved handler and context on destruction.
 */
#include <coreutils/XmlErrorTrap.h>

#include <libxml/globals.h>

#include <mutex>

namespace OstrimCoreUtils::XmlUtils {

void initializeXml() {
    static std::once_flag initialized;
    std::call_once(initialized, xmlInitParser);
}

XmlErrorTrap::XmlErrorTrap() {
    initializeXml();

    previousHandler = xmlStructuredError;
    previousContext = xmlStructuredErrorContext;
    // The error is const in later versions of libxml2, hence `auto`.
    xmlSetStructuredErrorFunc(this, [](void* trap, auto* error) {
        // Accumulates, so a later warning cannot clear an earlier fatal error.
        static_cast<XmlErrorTrap*>(trap)->fatal |= error->level == XML_ERR_FATAL;
    });
}

XmlErrorTrap::~XmlErrorTrap() {
    xmlSetStructuredErrorFunc(previousContext, previousHandler);
}

}  // namespace OstrimCoreUtils::XmlUtils
