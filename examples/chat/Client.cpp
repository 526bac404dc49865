#include "Client.h"

#include "TextSetup.h"

#include <coreutils/ThreadUtils.h>

#include <iostream>
#include <utility>

namespace Chat {

Client::Client(EventLoop& loop, Printed printed) : loop(loop), printed(printed) {
    services.fileStorage->loggedIn.set(true);
    services.fileStorage->refreshAvailable = true;
    setUpTextPipeline(*services.config);
    // Events may come before any page does.
    openWindow([](const std::string&) {});
}

Client::~Client() {
    // A pool thread that makes a thumbnail holds the viewer's thumbnail cache, and must not be the one
    // to destroy it.
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
}

void Client::play(const Line& line) {
    if (line.text.find_first_not_of(" \t\r") == std::string::npos) {
        return;
    }
    try {
        playEvent(Fields::parse(line.text), line.directory);
        answerFetchesLater();
    } catch (const std::runtime_error& error) {
        std::cerr << line.file + ':' + std::to_string(line.number) + ": " + error.what() + '\n';
        skippedLines = true;
    }
}

void Client::openWindow(ScriptRunner runScript) {
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();  // as in the destructor
    window.emplace(loop, static_cast<Actions&>(*this), printed, std::move(runScript));
}

void Client::showInNewWindow(ScriptRunner runScript) {
    openWindow(std::move(runScript));
    applyAppearance();
    if (conversation) {
        getViewer().loadConversation(conversation->getConversationId());
        // Only now: the focus marks the conversation read, and the banners show what was unread.
        getViewer().setMessageViewerInFocus(true, conversation->getConversationId());
        answerFetchesLater();
    }
}

void Client::applyAppearance() {
    getViewer().setConversationTheme(theme);
    getViewer().setConversationStyle(style);
}

}  // namespace Chat
