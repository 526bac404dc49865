/*
 * Sets up a chat between the user and Ann on in-memory services and turns its messages into HTML
 * strings. Tests first adjust the chat, the contacts or the loader, then call render, which makes
 * a new builder over the same shared objects.
 */
#pragma once

#include <inmemory/Services.h>

#include "messageviewer/MessageBuilder/MessageBuilder.h"
#include "messageviewer/ParticipantCache/ParticipantCache.h"
#include "messageviewer/ThumbnailCache/ThumbnailCache.h"
#include "support/FakeClient.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace VaskelUnified::Testing {

/// A conversation of the user "me" with Ann, rendered the way the viewer renders it.
class RenderFixture : public testing::Test {
protected:
    RenderFixture() {
        services.contacts->avatarColor = 0x123456;
        participants->initialize();
        participants->setResourceLoader(loader);
    }

    // The cache is shut down here, while the members it was given still exist.
    ~RenderFixture() override { participants->shutdown(); }

    std::string render(const std::shared_ptr<ConversationMessage>& message,
                       BuilderMode mode = BuilderMode::Cloud) {
        // The builder takes a list, so the single message is wrapped in one; the chat is left as
        // it is.
        return builder(mode).buildMessages(
            std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(
                std::vector<std::shared_ptr<ConversationMessage>>{message}));
    }

    std::string render(const InMemory::Message& message, BuilderMode mode = BuilderMode::Cloud) {
        // The message stays in the chat afterwards.
        return render(chat->add(message), mode);
    }

    MessageBuilder builder(BuilderMode mode) { return {loader, participants, thumbnails, chat, mode}; }

    // Must be declared before ann and chat, whose initializers use it.
    InMemory::Services services{{.self = "me@example.com", .selfName = "Me"}};
    const std::shared_ptr<InMemory::ContactImpl> ann =
        services.contacts->contact("ann@example.com", "Ann Lee");
    const std::shared_ptr<InMemory::ConversationImpl> chat = services.conversations->create({.id = "c1"});
    const std::shared_ptr<FakeResourceLoader> loader = std::make_shared<FakeResourceLoader>();
    const std::shared_ptr<ParticipantCache> participants = std::make_shared<ParticipantCache>();
    const std::shared_ptr<ThumbnailCache> thumbnails = std::make_shared<ThumbnailCache>();
    LogCapture log;
};

}  // namespace VaskelUnified::Testing
