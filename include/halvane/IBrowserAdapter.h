#pragma once

#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

/// The client's embedded page, as a viewer reaches it. Called on the viewer's thread.
class HALVANE_INTERFACE IBrowserAdapter : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "IBrowserAdapter"; }

    /// Runs one complete statement in the page, now or later, in the order of the calls. The page
    /// answers, if at all, through `MessageViewer::handleJavascriptRequest`. A time in a statement is in
    /// milliseconds since 1970 (UTC): the framework's microseconds divided by 1000.
    virtual void executeScript(std::string script) = 0;
};

}  // namespace VaskelUnified
