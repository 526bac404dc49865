#pragma once

#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>

#include <gmock/gmock.h>

#include "PageReader.h"
#include "support/FakeClient.h"

#include <cstdio>

namespace VaskelUnified::Testing {

/// The scripts that another viewer sends that loads the conversation at the bottom, or standing at
/// `standingAt`: what a kept page is compared with.
inline std::vector<std::string> freshLoadScripts(const std::string& conversationId = "c1",
                                                 const std::string& standingAt = {}) {
    const auto freshPage = std::make_shared<RecordingBrowser>();
    const auto fresh = HalvaneFactory::getInstance()->createMessageViewer();
    fresh->setBrowserAdapter(freshPage);
    fresh->initialize();
    fresh->loadConversation(conversationId, standingAt);
    return freshPage->take();
}

/// The same, as `describePageCall` states them.
inline std::vector<std::string> freshLoadCalls(const std::string& conversationId = "c1",
                                               const std::string& standingAt = {}) {
    std::vector<std::string> calls;
    for (const std::string& script : freshLoadScripts(conversationId, standingAt)) {
        calls.push_back(describePageCall(script));
    }
    return calls;
}

/// A viewer as a client sets it up, on the in-memory services, with one conversation "c1".
class ViewerFixture {
public:
    explicit ViewerFixture(const InMemory::ServicesOptions& options = {}) : services(options) {
        viewer->setBrowserAdapter(page);
        viewer->addMessageViewerCallback(client);
        viewer->initialize();
    }

    /// The page calls since the last time, as `describePageCall` states them.
    std::vector<std::string> allPageCalls() {
        std::vector<std::string> calls;
        for (const std::string& script : page->take()) {
            calls.push_back(describePageCall(script));
        }
        return calls;
    }

    /// The same without those about people, which the participant cache sends when it meets them.
    std::vector<std::string> pageCalls() {
        std::vector<std::string> calls = allPageCalls();
        std::erase_if(calls, [](const std::string& call) {
            return call.starts_with("updateExternalDomain") || call.starts_with("updateDisplayName") ||
                   call.starts_with("updateInitialAvatar") || call.starts_with("updateAvatar") ||
                   call.starts_with("updatePresence");
        });
        return calls;
    }

    /// Those of the calls that carry or take messages.
    std::vector<std::string> messageCalls() {
        std::vector<std::string> calls;
        for (std::string& call : allPageCalls()) {
            if (call.starts_with("loadConversation") || call.starts_with("addMessages") ||
                call.starts_with("removeMessage") || call.starts_with("updateMessage")) {
                calls.push_back(std::move(call));
            }
        }
        return calls;
    }

    /// Hands the viewer a request as the page sends it.
    void request(const std::string& name, const std::string& params) {
        viewer->handleJavascriptRequest(R"({"name":")" + name + R"(","params":)" + params + "}");
    }

    /// Asks for the page of "c1" before or after what is shown.
    void requestMore(bool older) {
        request("requestMoreMessages",
                std::string(R"({"conversationId":"c1","wantsOlder":)") + (older ? "true}" : "false}"));
    }

    /// Roots from "m01" to the count, a second apart, from somebody else.
    void addRoots(int count, int first = 1) {
        std::vector<InMemory::Message> messages;
        for (int i = first; i < first + count; ++i) {
            messages.push_back({.id = id(i), .from = "ann@example.com", .text = "hello"});
        }
        chat->addAll(std::move(messages));
    }

    /// Thirty roots of "c1", read up to the last, loaded at "m05" into a window with the focus, and the
    /// page at the bottom of what it shows, which is not the newest.
    void openFocusedAwayFromTheNewest() {
        addRoots(30);
        chat->setReadState(true, chat->getMessageById(id(30))->getTimestamp());
        viewer->loadConversation("c1", id(5));
        viewer->setMessageViewerInFocus(true, "c1");
        request("recordConversationState", R"({"conversationId":"c1","messageId":"","offset":0})");
        pageCalls();
    }

    static std::string id(int number) {
        char text[16];
        std::snprintf(text, sizeof text, "m%02d", number);
        return text;
    }

    /// The ids from `first` to `last`, as `joinIds` writes them.
    static std::string ids(int first, int last) {
        std::vector<std::string> all;
        for (int i = first; i <= last; ++i) {
            all.push_back(id(i));
        }
        return joinIds(all);
    }

    InMemory::Services services;
    std::shared_ptr<InMemory::ConversationImpl> chat = services.conversations->create({.id = "c1"});
    std::shared_ptr<RecordingBrowser> page = std::make_shared<RecordingBrowser>();
    std::shared_ptr<RecordingCallback> client = std::make_shared<RecordingCallback>();
    std::shared_ptr<MessageViewer> viewer = HalvaneFactory::getInstance()->createMessageViewer();
};

}  // namespace VaskelUnified::Testing
