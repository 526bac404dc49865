/*
 * Creates a viewer through the library's factory and hands it a script adapter, a resource loader
 * and a callback that reports to the loop and the actions.
 */
#include "ChatWindow.h"

#include "ResourceLoader.h"
#include "ViewerCallback.h"

#include <halvane/HalvaneFactory.h>
#include <halvane/IBrowserAdapter.h>

#include <stdexcept>
#include <utility>

namespace Chat {
namespace {

class BrowserAdapter : public IBrowserAdapter {
public:
    // Inside the parentheses the name means the parameter, which is moved into the member of the
    // same name.
    explicit BrowserAdapter(ScriptRunner runScript) : runScript(std::move(runScript)) {}

    void executeScript(std::string script) override { runScript(script); }

private:
    ScriptRunner runScript;
};

}  // namespace

ChatWindow::ChatWindow(EventLoop& loop, Actions& actions, Printed printed, ScriptRunner runScript)
    : viewer(HalvaneFactory::getInstance()->createMessageViewer()),
      callback(std::make_shared<ViewerCallback>(loop, actions, printed)) {
    // The factory's result is checked before its first use below.
    if (!viewer) {
        throw std::runtime_error("the library made no viewer");
    }
    viewer->initialize();
    viewer->setBrowserAdapter(std::make_shared<BrowserAdapter>(std::move(runScript)));
    viewer->setResourceLoader(std::make_shared<ResourceLoader>());
    viewer->addMessageViewerCallback(callback);
}

}  // namespace Chat
