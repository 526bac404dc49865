#pragma once

#include "Actions.h"
#include "EventLoop.h"
#include "ViewerCallback.h"

#include <halvane/IMessageViewerCallback.h>
#include <halvane/MessageViewer.h>

#include <functional>
#include <memory>
#include <string>

namespace Chat {

using namespace VaskelUnified;

/// Runs a script in a window's page.
using ScriptRunner = std::function<void(const std::string& script)>;

/// One chat window: a viewer with the three objects that a client hands it. For the loop's thread only.
class ChatWindow {
public:
    /// `loop` and `actions` must outlive the window and the work that it has given the pool.
    ChatWindow(EventLoop& loop, Actions& actions, Printed printed, ScriptRunner runScript);

    MessageViewer& getViewer() const { return *viewer; }

private:
    std::shared_ptr<MessageViewer> viewer;
    std::shared_ptr<IMessageViewerCallback> callback;  ///< the viewer holds it only weakly
};

}  // namespace Chat
