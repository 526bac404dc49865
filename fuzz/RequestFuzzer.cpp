// No request of the page crashes the client, and every script that the viewer sends back stays one
// well-formed call, whatever the request carried.
//
// An input is one request per line, sent in turn to a viewer that shows a conversation of plain
// messages, a thread and file messages. Each input gets a new viewer and a new conversation, so that
// a finding can be replayed alone.

#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>
#include <logging/VaskelLog.h>

#include "support/FakeClient.h"

#include <cstdlib>
#include <iostream>

namespace VaskelUnified {
namespace {

/// Empty, or what is wrong with the script: the page must read it as one call whose quoted
/// arguments end where they should.
std::string findFault(const std::string& script) {
    bool quoted = false;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '\'') {
            quoted = !quoted;
        } else if (quoted && (c == '\n' || c == '\r')) {
            return "a line break inside a string";
        } else if (!quoted && (c == ';' || c == ')') && i + 1 < script.size() &&
                   !(c == ')' && script.substr(i + 1) == ";")) {
            return "text after the call";
        }
    }
    return quoted ? "an open string" : "";
}

struct Environment {
    Environment() {
        VaskelLog_setSink([](const VaskelLogRecord&) {});
    }

    InMemory::Services services;
};

void makeConversation(InMemory::ConversationImpl& chat) {
    std::vector<InMemory::Message> messages;
    for (int i = 0; i < 30; ++i) {
        messages.push_back({.id = "m" + std::to_string(i), .from = "ann@example.com", .text = "hello"});
    }
    messages.push_back({.id = "r1", .parent = "m28", .from = "bob@example.com", .text = "re"});
    messages.push_back({.id = "f1",
                        .from = "ann@example.com",
                        .files = {{.id = "a", .name = "a.png", .thumbnail = InMemory::Thumbnail{}},
                                  {.id = "b", .name = "b.gif", .preview = InMemory::makeImage("gif")}}});
    messages.push_back({.id = "f2",
                        .from = "bob@example.com",
                        .files = {{.id = "c", .name = "c.docx", .storage = FileStorageKind::Cloud}}});
    chat.addAll(std::move(messages));
}

void fuzz(const std::string& input) {
    static Environment environment;
    environment.services.system->cloudMode = input.size() % 2 == 1;
    const auto chat = environment.services.conversations->create({.id = "c1"});
    makeConversation(*chat);

    const auto page = std::make_shared<Testing::RecordingBrowser>();
    const auto client = std::make_shared<Testing::RecordingCallback>();
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    {
        const auto viewer = HalvaneFactory::getInstance()->createMessageViewer();
        viewer->setBrowserAdapter(page);
        viewer->setResourceLoader(loader);
        viewer->addMessageViewerCallback(client);
        viewer->initialize();
        viewer->setMessageViewerInFocus(true, "c1");
        viewer->loadConversation("c1");

        std::size_t start = 0;
        while (start <= input.size()) {
            const std::size_t end = std::min(input.find('\n', start), input.size());
            viewer->handleJavascriptRequest(input.substr(start, end - start));
            start = end + 1;
        }
        chat->deliverFetches();
        chat->deliverThumbnails();
        chat->deliverPreviews();
    }
    for (const std::string& script : page->take()) {
        if (const std::string fault = findFault(script); !fault.empty()) {
            std::cerr << "Found " << fault << "\n in:  " << input << "\n out: " << script << '\n';
            std::abort();
        }
    }
    environment.services.conversations->clear();
}

}  // namespace
}  // namespace VaskelUnified

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VaskelUnified::fuzz(std::string(data, data + size));
    return 0;
}
