/*
 * Plays the events of a conversation file: `playEvent` picks a handler by the event's name, and
 * the handler reads its fields and changes the services or calls the viewer. Handlers read what
 * they need before they change anything, so that a line which fails in reading leaves no half-made
 * change. A line that cannot be carried out ends in a `BadEvent`. Handlers that need an open
 * conversation get it from `getConversation`, which throws when there is none.
 */
#include "Client.h"
#include "EventReaders.h"
#include "Output.h"

#include <set>

namespace Chat {
namespace {

constexpr Word<bool> kIsSpace[] = {{"direct", false}, {"space", true}};
constexpr Word<std::int32_t> kThemes[] = {{"default", 0}, {"dark", 1}, {"highcontrast", 2}, {"distinct", 3}};
constexpr Word<std::int32_t> kStyles[] = {{"default", 0}, {"minimal", 1}};

}  // namespace

// Messages take the cloud mode as it is when their line is played, so the last "conversation" line
// before them decides how their files are stored.
void Client::playEvent(const Fields& event, const std::filesystem::path& directory) {
    const std::string name = event.text("event");
    if (name == "conversation") {
        openConversation(event);
    } else if (name == "message") {
        add(readMessage(event, directory, services.system->isCloudMode()));
    } else if (name == "batch") {
        addBatch(event, directory);
    } else if (name == "notice") {
        add(readNotice(event));
    } else if (name == "participant") {
        add(readParticipantEvent(event));
    } else if (name == "command") {
        add(readCommand(event));
    } else if (name == "history") {
        store(readMessage(event, directory, services.system->isCloudMode()));
    } else if (name == "remove") {
        removeMessage(event);
    } else if (name == "messageId") {
        changeId(event);
    } else if (name == "edit") {
        edit(event);
    } else if (name == "focus") {
        setFocus(event);
    } else if (name == "contact") {
        updateContact(event, directory, *services.contacts);
    } else if (name == "read") {
        markRead();
    } else if (name == "readers") {
        setReaders(event);
    } else if (name == "typing") {
        setTyping(event);
    } else if (name == "appearance") {
        setAppearance(event);
    } else if (name == "load") {
        getViewer().loadConversation(getConversation().getConversationId());
    } else if (name == "request") {
        handleRequest(event.text("text"));
    } else if (name == "transcript") {
        printTranscript(getViewer().getAutoSaveHtml(getConversation().getConversationId()));
    } else {
        throw BadEvent("unknown event " + serialize(toJson(name)));
    }
}

// A known id brings back the same conversation with its messages, and "kind" then has no effect,
// whereas the cloud mode and the own address are set anew each time.
void Client::openConversation(const Fields& event) {
    const std::string id = event.text("id");
    const std::string self = event.text("self", services.contacts->selfUri);
    const bool isCloud = event.flag("cloud");
    const bool isSpace = event.word("kind", kIsSpace, false);

    services.system->cloudMode = isCloud;
    services.contacts->selfUri = self;
    services.contacts->contact(self);

    conversation = services.conversations->find(id);
    if (!conversation) {
        const auto type = isSpace ? ConversationType::PersistentRoom : ConversationType::OneToOne;
        conversation = services.conversations->create(
            {.id = id,
             .settings = {.type = type, .space = isSpace, .canDelete = true, .picturesAtOnce = true}});
        // Connected only on creation: a second "conversation" line for the same id would otherwise
        // add a second listener and print each mark twice.
        if (printed == Printed::Everything) {
            reportMarksOfRead(conversation);
        }
    }
}

void Client::reportMarksOfRead(const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    // The conversation owns the listener, which holds it only by a plain pointer; a notifier may call a
    // copy of the listener, so the count lives beside it.
    const auto marks = std::make_shared<int>(chat->requests.markAsRead);
    chat->getReadStateNotifier()->connect([this, chat = chat.get(), marks] {
        // The notifier may also report changes that are no mark by the viewer. If the count was 3
        // and still is 3, nothing is printed; at 4 the new count is kept and one line is posted.
        if (chat->requests.markAsRead != *marks) {
            *marks = chat->requests.markAsRead;
            // The task gets its own copy of the id, and so does not depend on the conversation
            // still being there when it runs.
            loop.post([id = chat->getConversationId()] { printRead(id); });
        }
    });
}

void Client::answerFetchesLater() {
    if (conversation && conversation->hasPendingFetches()) {
        // The task shares ownership of the conversation, which therefore lives until its answers
        // are delivered, even if another one is opened first.
        loop.post([this, chat = conversation] {
            chat->deliverFetches();
            // Delivering may make the viewer fetch more, which takes another task. The chain ends
            // when nothing is pending or when another conversation has become the open one.
            if (chat == conversation) {
                answerFetchesLater();
            }
        });
    }
}

void Client::add(const InMemory::Message& message) {
    if (!getConversation().add(message)) {
        throw BadEvent("there already is a message " + serialize(toJson(message.id)));
    }
}

// Reads and checks the whole list before the conversation is touched. With the ids a, b, a, the
// third member throws, and neither a nor b is added.
void Client::addBatch(const Fields& event, const std::filesystem::path& directory) {
    if (!event.has("messages")) {
        throw BadEvent("\"messages\" must be a list");
    }
    auto& chat = getConversation();
    std::vector<InMemory::Message> messages;
    std::set<std::string> ids;
    for (const Fields& member : event.objects("messages")) {
        messages.push_back(readMessage(member, directory, services.system->isCloudMode()));
        // The reference points into the vector and holds only until the next `push_back`, so it is
        // not used beyond this round.
        const std::string& id = messages.back().id;
        // The set catches an id that is repeated within the batch, the lookup one that the
        // conversation already has.
        if (!ids.insert(id).second || chat.getMessageById(id)) {
            throw BadEvent("there already is a message " + serialize(toJson(id)));
        }
    }
    chat.addAll(std::move(messages));
}

void Client::store(const InMemory::Message& message) {
    if (!getConversation().store(message)) {
        throw BadEvent("there already is a message " + serialize(toJson(message.id)));
    }
}

void Client::changeId(const Fields& event) {
    const std::string id = event.text("id");
    const std::string newId = event.text("newId");
    const auto time = event.has("time") ? std::optional(event.integer("time")) : std::nullopt;
    auto& chat = getConversation();
    // Checked first, so that a refusal by `changeId` below can be reported as the new id being
    // taken.
    if (!chat.getMessageById(id)) {
        throw BadEvent("there is no message " + serialize(toJson(id)));
    }
    if (!chat.changeId(id, newId, time)) {
        throw BadEvent("there already is a message " + serialize(toJson(newId)));
    }
}

void Client::edit(const Fields& event) {
    const std::string id = event.text("id");
    if (!getConversation().edit(id, event.text("text"))) {
        throw BadEvent("there is no message " + serialize(toJson(id)));
    }
}

void Client::setFocus(const Fields& event) {
    if (!event.has("on")) {
        throw BadEvent("\"on\" must be true or false");
    }
    getViewer().setMessageViewerInFocus(event.flag("on"), getConversation().getConversationId());
}

void Client::removeMessage(const Fields& event) {
    const std::string id = event.text("id");
    if (!getConversation().remove(id)) {
        throw BadEvent("there is no message " + serialize(toJson(id)));
    }
}

void Client::markRead() {
    auto& chat = getConversation();
    const auto messages = chat.getMessages();
    // Read up to the last message in the list. An empty list has no last element to ask for its
    // time, hence the 0.
    chat.setReadState(true, messages->empty() ? 0 : messages->back()->getTimestamp());
}

// Works in two passes: the first reads all the entries and may throw, the second sets who is
// typing and collects the addresses. An error in the last entry thus leaves the participants
// before it unchanged.
void Client::setReaders(const Fields& event) {
    struct Reader {
        std::string uri;
        std::string name;
        bool typing;
    };
    auto& chat = getConversation();
    std::vector<Reader> readers;
    for (const Fields& reader : event.objects("readers")) {
        readers.push_back({reader.text("uri"), reader.text("name", ""), reader.flag("typing")});
    }

    std::vector<std::string> uris;
    for (const auto& [uri, name, typing] : readers) {
        chat.participant(uri, name)->typing = typing;
        uris.push_back(uri);
    }
    chat.setReaders(uris);
}

void Client::setTyping(const Fields& event) {
    // An event without "from" means that typing has stopped.
    if (event.has("from")) {
        getConversation().startTyping(event.text("from"));
    } else {
        getConversation().stopTyping();
    }
}

void Client::setAppearance(const Fields& event) {
    // Held back in a local until the style has been read too, so that a failure there leaves the
    // theme as it was. The present values are the fallbacks: with theme 1 and style 0, an event
    // that only says "minimal" gives theme 1 and style 1.
    const std::int32_t newTheme = event.word("theme", kThemes, theme);
    style = event.word("style", kStyles, style);
    theme = newTheme;
    applyAppearance();
}

InMemory::ConversationImpl& Client::getConversation() const {
    if (!conversation) {
        throw BadEvent("no conversation has been started");
    }
    return *conversation;
}

}  // namespace Chat
