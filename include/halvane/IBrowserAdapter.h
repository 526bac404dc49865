#pragma once

#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

/// The client's embedded page, as a viewer reaches it. Called on the viewer's thread.
class HALVANE_INTERFACE IBrowserAdapter : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "IBrowserAdapter"; }

    /// Runs one statement in the page, now or later, in the order of the calls. The page answers, if at
    /// all, through `MessageViewer::handleJavascriptRequest`. A time in a statement is in milliseconds
    /// since 1970 (UTC): the framework's microseconds divided by 1000.
    ///
    /// Two statements come without a closing semicolon, as the page's table of calls has them:
    /// `messageManager.updateNewReplyButton(...)` and `messageManager.setTimeStampFormatType(...)`. A
    /// client that joins scripts into one puts a semicolon or a line break between them.
    virtual void executeScript(std::string script) = 0;
};

}  // namespace VaskelUnified
