/*
 * Drives the two callback adapters with in-memory services and compares, as text, what a
 * registered listener hears. The listener turns each callback into one string, and a test drains
 * those strings after it has made the services change, so an expectation checks content, number
 * and order together. The conversation tests must first choose an active conversation, since the
 * adapter forwards events only from the one it follows. The sign-in test builds its own adapter on
 * the file storage and needs no conversation.
 */
#include "messageviewer/OstrimEcmServiceCallbackAdapter.h"
#include "messageviewer/OstrimIMServiceCallbackAdapter.h"

#include <gmock/gmock.h>
#include <inmemory/Services.h>

#include "support/LogCapture.h"
#include "support/MessageIds.h"

/// \file
/// What the framework reports about the followed conversation and the file storage, as the viewer hears it.

namespace VaskelUnified {
namespace {

using testing::ElementsAre;
using Testing::idsOf;
using testing::IsEmpty;

/// Writes down each event as "operation(arguments)".
class EventRecorder : public OstrimIMServiceCallback, public OstrimEcmServiceCallback {
public:
    // Moves the list out and leaves an empty one behind, so each expectation sees only what
    // happened since the previous call. Without that, earlier events would have to be repeated in
    // every later expectation.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    void onConversationIdChanged(const std::string& oldId, const std::string& newId) override {
        record("idChanged(" + oldId + ", " + newId + ")");
    }
    void onReadStateChanged(const std::string& id) override { record("readState(" + id + ")"); }
    void onMessagesArrived(const std::string& id, MessageList messages) override {
        record("arrived(" + id + ", " + idsOf(messages) + ")");
    }
    void onMessagesRemoved(const std::string& id, MessageList messages) override {
        record("removed(" + id + ", " + idsOf(messages) + ")");
    }
    void onMessagesChanged(const std::string& id, MessageList messages) override {
        record("changed(" + id + ", " + idsOf(messages) + ")");
    }
    void onMessagesReordered(const std::string& id) override { record("reordered(" + id + ")"); }
    void onMessageIdChanged(const std::string& id, const std::string& oldId,
                            const std::string& newId) override {
        record("messageIdChanged(" + id + ", " + oldId + ", " + newId + ")");
    }
    void onReadersChanged(const std::string& id) override { record("readers(" + id + ")"); }
    void onSelfRoleChanged(const std::string& id) override { record("role(" + id + ")"); }
    void onScrollToMessage(const std::string& id, std::shared_ptr<ConversationMessage> message) override {
        // The message may be null, which is written as "none" instead of being dereferenced.
        record("scrollTo(" + id + ", " + (message ? message->getMessageId() : "none") + ")");
    }
    void onLoadingCapabilityChanged(const std::string& id) override { record("loading(" + id + ")"); }
    void onRemoteTypingChanged(const std::string& id) override { record("typing(" + id + ")"); }
    void onFileInfoBasePropertyUpdated(const std::string& id, const std::string& messageId,
                                       std::int32_t fileIndex, bool withGif) override {
        // The flag is spelled out because std::to_string would turn a bool into 1 or 0.
        record("file(" + id + ", " + messageId + ", " + std::to_string(fileIndex) + ", " +
               (withGif ? "true" : "false") + ")");
    }
    void onFileProgressChanged(const std::string& id, const std::string& messageId, std::int32_t first,
                               std::int32_t second, std::int32_t third) override {
        record("progress(" + id + ", " + messageId + ", " + std::to_string(first) + ", " +
               std::to_string(second) + ", " + std::to_string(third) + ")");
    }
    void onFetchMoreMessagesResult(bool success, bool backward) override {
        // The explicit std::string is needed: the literal and the result of the conditional are
        // both character pointers, which cannot be added.
        record(std::string("fetched(") + (success ? "true" : "false") + ", " + (backward ? "true" : "false") +
               ")");
    }
    void onEcmLoginStatusChanged() override { record("login()"); }

private:
    void record(std::string event) { events.push_back(std::move(event)); }

    std::vector<std::string> events;
};

class ServiceAdaptersTest : public testing::Test {
protected:
    ServiceAdaptersTest() {
        adapter->addCallback(recorder);
        // Added while no conversation is active yet, so these messages leave no events for a test
        // to drain. Only m1 has a file, at index 0, which the file and progress events refer to.
        chat->addAll({{.id = "m1", .from = "ann@example.com", .files = {{.id = "f", .name = "f.txt"}}},
                      {.id = "m2", .from = "ann@example.com"},
                      {.id = "m3", .from = "ann@example.com"}});
    }
    // Runs before any member is destroyed, so the adapter stops following while the conversations
    // and the services still exist.
    ~ServiceAdaptersTest() override { adapter->reset(); }

    // Looks the ids up in chat and keeps the order given. With no ids the result is an empty list,
    // not a null one, and the tests use both forms.
    MessageList messages(const std::vector<std::string>& ids) const {
        auto list = std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>();
        for (const std::string& id : ids) {
            list->push_back(chat->getMessageById(id));
        }
        return list;
    }

    // Must stay the first member: the initializers of chat, other and adapter below use it, and
    // members are initialized in the order of declaration.
    InMemory::Services services;
    std::shared_ptr<InMemory::ConversationImpl> chat = services.conversations->create({.id = "c1"});
    std::shared_ptr<InMemory::ConversationImpl> other = services.conversations->create({.id = "c2"});
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    std::shared_ptr<OstrimIMServiceCallbackAdapter> adapter =
        std::make_shared<OstrimIMServiceCallbackAdapter>(services.conversations);
};

TEST_F(ServiceAdaptersTest, OneChangeOfTheMessagesIsReportedAsRemovalsThenArrivalsThenChanges) {
    adapter->setActiveConversationId("c1");
    // Fires the notifier directly, so chat itself still holds all three messages. Removals come
    // out first although .added is written first, m1 is reported both as removed and as changed,
    // and "m3 m1" keeps the order of the list.
    chat->messagesNotifier->fire(
        {.added = messages({"m2"}), .removed = messages({"m1"}), .changed = messages({"m3", "m1"})});
    EXPECT_THAT(recorder->take(), ElementsAre("removed(c1, m1)", "arrived(c1, m2)", "changed(c1, m3 m1)"));

    // An empty list and a null one both mean that nothing happened, so neither leads to a
    // callback.
    chat->messagesNotifier->fire({.added = messages({}), .removed = nullptr});
    EXPECT_THAT(recorder->take(), IsEmpty());
    chat->messagesNotifier->fire({.reordered = true});
    EXPECT_THAT(recorder->take(), ElementsAre("reordered(c1)"));
    // A reordering is reported ahead of the arrivals that come with the same change.
    chat->messagesNotifier->fire({.added = messages({"m3"}), .reordered = true});
    EXPECT_THAT(recorder->take(), ElementsAre("reordered(c1)", "arrived(c1, m3)"));
    chat->participantsNotifier->fire({});
    EXPECT_THAT(recorder->take(), ElementsAre("readers(c1)"));
}

TEST_F(ServiceAdaptersTest, EveryEventOfTheConversationNamesItByTheActiveId) {
    adapter->setActiveConversationId("c1");
    chat->setReadState(false, 1);
    chat->startTyping("bob@example.com");
    chat->scrollTo("m2");
    chat->self->role.set(ParticipantRole::Moderator);
    chat->setLoading({.disabled = true});
    chat->changeId("m3", "m4");
    // Changing the stored progress of a file counts as a change of the file, hence "file(...)".
    // The "progress(...)" event comes from the separate report on the next line.
    chat->changeFile("m1", 0, [](InMemory::File& file) { file.progress = 50; });
    chat->reportProgress("m1", 0, 40, 1000);
    chat->fetchMoreMessages("m2", true);
    // Ends the fetch requested above, which is reported as not successful and backward. This event
    // is the only one here that carries no conversation id.
    chat->failFetches();
    // Drained once for all steps, so the nine events must also arrive in the order in which they
    // were caused, with none extra.
    EXPECT_THAT(recorder->take(),
                ElementsAre("readState(c1)", "typing(c1)", "scrollTo(c1, m2)", "role(c1)", "loading(c1)",
                            "messageIdChanged(c1, m3, m4)", "file(c1, m1, 0, false)",
                            "progress(c1, m1, 0, 40, 1000)", "fetched(false, true)"));
}

TEST_F(ServiceAdaptersTest, OnlyAnotherKnownConversationIsFollowedInstead) {
    adapter->setActiveConversationId("c1");
    {
        const Testing::LogCapture log;
        adapter->setActiveConversationId("c1");
        // An unknown id is refused without giving up the current conversation, as the events of c1
        // below show.
        adapter->setActiveConversationId("nope");
        EXPECT_THAT(log.messages(), ElementsAre("ignore same conversation: c1",
                                                "conversation not find, invalid conversation: nope"));
    }
    // Exactly one typing event also shows that choosing c1 a second time did not subscribe to it
    // twice.
    chat->startTyping("bob@example.com");
    chat->reportProgress("m1", 0, 40);
    EXPECT_THAT(recorder->take(), ElementsAre("typing(c1)", "progress(c1, m1, 0, 40, 0)"));

    adapter->setActiveConversationId("c2");
    // This and the next two lines make the conversation just left speak, and nothing of it may be
    // heard. Only the typing in c2 is.
    chat->stopTyping();
    chat->participantsNotifier->fire({});
    chat->reportProgress("m1", 0, 50);
    other->startTyping("bob@example.com");
    EXPECT_THAT(recorder->take(), ElementsAre("typing(c2)"));
    EXPECT_EQ(adapter->getActiveConversationId(), "c2");

    adapter->reset();
    other->stopTyping();
    EXPECT_THAT(recorder->take(), IsEmpty());
    EXPECT_EQ(adapter->getActiveConversationId(), "");
}

TEST_F(ServiceAdaptersTest, ARenamedConversationIsFollowedUnderItsNewId) {
    adapter->setActiveConversationId("c1");
    chat->rename("c9");
    // Fired after the renaming to show that later events already carry the new id, c9.
    chat->participantsNotifier->fire({});
    EXPECT_THAT(recorder->take(), ElementsAre("idChanged(c1, c9)", "readers(c9)"));
    EXPECT_EQ(adapter->getActiveConversationId(), "c9");

    const Testing::LogCapture log;
    // The new id counts as the active one, so choosing it is ignored like any repeated choice.
    adapter->setActiveConversationId("c9");
    EXPECT_THAT(log.messages(), ElementsAre("ignore same conversation: c9"));
}

TEST_F(ServiceAdaptersTest, EachSignInChangeReachesTheLiveListenersWhileTheAdapterLives) {
    auto fileStorage = std::make_shared<OstrimEcmServiceCallbackAdapter>(services.fileStorage);
    auto released = std::make_shared<EventRecorder>();
    fileStorage->addCallback(released);
    fileStorage->addCallback(recorder);
    // Drops the test's only reference before the first event. As this listener was registered
    // ahead of recorder, its going must not keep recorder from being told.
    released.reset();

    services.fileStorage->loggedIn.set(true);
    // Signing out is reported just like signing in: the event carries no state.
    services.fileStorage->loggedIn.set(false);
    EXPECT_THAT(recorder->take(), ElementsAre("login()", "login()"));

    // This resets the pointer and so ends the adapter, unlike adapter->reset(), which only stops
    // the following. The recorder is still alive, so the silence below is due to the adapter's
    // end.
    fileStorage.reset();
    services.fileStorage->loggedIn.set(true);
    EXPECT_THAT(recorder->take(), IsEmpty());
}

}  // namespace
}  // namespace VaskelUnified
