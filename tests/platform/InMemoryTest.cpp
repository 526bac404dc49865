/*
 * Exercises the in-memory conversation: how messages are ordered, threaded, split into intervals,
 * fetched and removed, and what listeners hear of it. Most tests change the fixture's chat,
 * compare interval() with a short text, and take the recorded callbacks with events(), which
 * empties the journal, so a check sees only what came since the last one. add and addAll load
 * messages at once, while store puts them into history, where they stay out of the intervals until
 * a fetch is both requested and delivered. Thumbnails and previews likewise wait for their deliver
 * call.
 */
#include <inmemory/Services.h>

#include <gmock/gmock.h>

#include "support/MessageIds.h"

#include <thread>

namespace VaskelUnified::InMemory {
namespace {

using testing::ElementsAre;
using Testing::idsOf;
using testing::IsEmpty;

/// Such as "a(r1 r2) b =4": the roots, their replies and the count.
std::string describe(const std::shared_ptr<MessageInterval>& interval) {
    std::string text;
    const MessageList roots = interval->getMessages();
    for (const auto& root : *roots) {
        const std::string id = root->getMessageId();
        // A root with an empty id adds only its space, so "c" followed by such a root reads "c
        // =2".
        text += id + (root->hasReplies() ? "(" + idsOf(interval->getReplies(id)) + ") " : " ");
    }
    return text + "=" + std::to_string(interval->getMessageCount());
}

// One object listens to the conversation and to file previews, so that their entries land in one
// list in order of arrival. The callbacks with empty bodies leave no trace in it.
struct Journal : IMConversationCallback, FilePreviewCallback {
    void onMessageIdChanged(const std::string& oldId, const std::string& newId) override {
        entries.push_back(oldId + " is " + newId);
    }
    void onFileInfoBasePropertyUpdated(const std::string& fileId, const std::string& messageId,
                                       std::int32_t fileIndex) override {
        entries.push_back(fileId + " of " + messageId + " at " + std::to_string(fileIndex));
    }
    void onFetchMoreMessagesResult(bool success, bool /*backward*/) override {
        entries.emplace_back(success ? "fetched" : "failed");
    }
    // Success without an image is recorded as "no preview", so "preview" proves that both arrived.
    void onFilePreviewResult(std::uint32_t /*page*/, std::shared_ptr<Image> image, bool success) override {
        entries.emplace_back(success && image ? "preview" : "no preview");
    }
    std::string getInterfaceName() const override { return "Journal"; }
    void onFileProgress(const std::string&, std::int32_t, std::int32_t, std::int32_t) override {}
    void onFilePreviewPageCount(std::uint32_t) override {}
    void onFilePreviewPageText(std::uint32_t, std::string) override {}
    void onFilePreviewExpired() override {}

    std::vector<std::string> entries;
};

// The members depend on their order: chat is created from services, and both, like the journal,
// exist before the constructor's body connects them.
class InMemoryTest : public testing::Test {
protected:
    InMemoryTest() {
        chat->addIMConversationCallback(journal);
        // The list that is set tells the kind of change: "+" for added, "-" for removed, otherwise
        // "~" for changed. The added list is looked at first.
        chat->getMessagesNotifier()->connect(
            [this](bool, const MessageList& added, const MessageList& removed, const MessageList& changed) {
                journal->entries.push_back(added     ? "+" + idsOf(added)
                                           : removed ? "-" + idsOf(removed)
                                                     : "~" + idsOf(changed));
            });
    }

    std::vector<std::string> events() { return std::exchange(journal->entries, {}); }
    // An empty id asks for the interval with the newest loaded messages. The id of a message that
    // is stored but not yet loaded gives that same interval.
    std::string interval(const std::string& id = {}) const { return describe(chat->getMessageInterval(id)); }

    Services services;
    std::shared_ptr<ConversationImpl> chat = services.conversations->create();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(InMemoryTest, TheFactoryFindsTheInnermostServicesThatAreNotLeftOut) {
    {
        // While this inner set lives, the factory prefers it to the fixture's. A service left out
        // of it gives null rather than the outer one, and the outer one is found again once the
        // scope ends.
        Services inner({.cloudMode = true});
        inner.leaveOut<ConfigService>();
        EXPECT_TRUE(ServiceFactory::getInstance()->getService<SystemService>()->isCloudMode());
        EXPECT_EQ(ServiceFactory::getInstance()->getService<ConfigService>(), nullptr);
    }
    EXPECT_EQ(ServiceFactory::getInstance()->getService<ConfigService>(), services.config);

    chat->rename("c2");
    EXPECT_EQ(services.conversations->findConversationById("c1"), nullptr);
    EXPECT_EQ(services.conversations->findConversationById("c2"), chat);
}

TEST_F(InMemoryTest, MessagesAreOrderedByTimeThenByArrivalAndIdsAreUnique) {
    // "a" and "b" share the time 10 and keep their order of arrival; "d" has no time and comes
    // last. The notification is a single one and lists the messages as they arrived, not as
    // sorted.
    chat->addAll({{.id = "c", .time = 20}, {.id = "a", .time = 10}, {.id = "b", .time = 10}, {.id = "d"}});
    // A taken id is refused by all three calls, and none of them leaves an entry in the journal.
    EXPECT_EQ(chat->add({.id = "a"}), nullptr);
    EXPECT_FALSE(chat->store({.id = "a"}));
    EXPECT_FALSE(chat->changeId("b", "a"));

    EXPECT_EQ(idsOf(chat->getMessages()), "a b c d");
    EXPECT_THAT(events(), ElementsAre("+c a b d"));
}

TEST_F(InMemoryTest, ListsAndIntervalsStayAsTheyWereHandedOut) {
    chat->addAll({{.id = "a"}, {.id = "r1", .parent = "a"}});
    // Both are taken before "b" and "r2" arrive and must not grow afterwards; only a fresh request
    // shows all 4 messages.
    const auto messages = chat->getMessages();
    const auto before = chat->getMessageInterval("");
    chat->addAll({{.id = "b"}, {.id = "r2", .parent = "a"}});

    EXPECT_EQ(idsOf(messages), "a r1");
    EXPECT_EQ(describe(before), "a(r1) =2");
    EXPECT_EQ(interval(), "a(r1 r2) b =4");
}

TEST_F(InMemoryTest, AThreadFollowsItsRoot) {
    // The reply comes before its root, so the interval neither shows nor counts it. Once "a"
    // arrives, "r1" takes its place there ahead of "r2".
    chat->addAll({{.id = "r1", .parent = "a"}, {.id = "b"}});
    EXPECT_EQ(interval(), "b =1");
    chat->addAll({{.id = "a", .time = 1}, {.id = "r2", .parent = "a"}, {.id = "r3", .parent = "b"}});
    EXPECT_EQ(interval(), "a(r1 r2) b(r3) =5");
    events();

    // The new id comes with a late time, which moves the root behind "b"; its replies move along
    // and are found under "z".
    chat->changeId("a", "z", 1'800'000'000'000'000);
    EXPECT_EQ(interval(), "b(r3) z(r1 r2) =5");
    chat->remove("r3");
    EXPECT_EQ(interval(), "b z(r1 r2) =4");
    // Removing the root takes "r1" and "r2" with it, so the count falls from 4 to 1, yet the
    // notification names only the root.
    chat->remove("z");
    EXPECT_EQ(interval(), "b =1");
    EXPECT_EQ(chat->getMessageById("r1"), nullptr);
    EXPECT_THAT(events(), ElementsAre("a is z", "-r3", "-z"));
}

TEST_F(InMemoryTest, AReplyWithoutAnIdFollowsItsRootAndGoesWithIt) {
    // An empty id cannot tell one message from another, so the link to the root has to hold
    // through the root's change of id and its removal.
    chat->addAll({{.id = "a", .time = 1}, {.id = "", .parent = "a", .time = 2}, {.id = "b", .time = 3}});
    chat->changeId("a", "z");
    EXPECT_EQ(chat->getMessageById("")->getParentMessageId(), "z");
    chat->remove("z");
    EXPECT_EQ(idsOf(chat->getMessages()), "b");
    EXPECT_EQ(interval(), "b =1");

    // Stored, it is a gap that goes with it too.
    ASSERT_TRUE(chat->store({.id = "", .parent = "b", .time = 4}));
    // The stored reply at 4 lies between "b" at 3 and "c" at 5 and keeps them in separate
    // intervals. When "b" goes, the reply goes too, and no older history is left to fetch.
    chat->add({.id = "c", .time = 5});
    EXPECT_FALSE(chat->isInSameInterval("b", "c"));
    chat->remove("b");
    EXPECT_FALSE(chat->getCapabilities()->canFetchOlderMessages());
    // With its earlier holder gone, the empty id can be used again, this time for a root.
    EXPECT_NE(chat->add({.id = "", .time = 6}), nullptr);
    EXPECT_EQ(interval(), "c  =2");
    EXPECT_THAT(events(), ElementsAre("+a  b", "a is z", "-z", "+c", "-b", "+"));
}

TEST_F(InMemoryTest, StoredMessagesAreAGapThatFetchesClose) {
    // The size counts roots: the fetch below brings "c" and "d", and the reply "rc" comes on top
    // with its root.
    chat->settings.fetchSize = 2;
    chat->addAll({{.id = "a", .time = 1}, {.id = "ra", .parent = "a", .time = 9}, {.id = "e", .time = 5}});
    chat->store({.id = "b", .time = 2});
    chat->store({.id = "c", .time = 3});
    chat->store({.id = "d", .time = 4});
    chat->store({.id = "rc", .parent = "c", .time = 8});
    events();
    // "ra" has the latest time of all, yet it belongs to the interval of its root "a", before the
    // gap. "c" is not loaded, so its id gives the newest interval.
    EXPECT_EQ(interval("ra"), "a(ra) =2");
    EXPECT_EQ(interval("c"), "e =1");
    EXPECT_FALSE(chat->isInSameInterval("ra", "e"));

    // A request alone reports nothing. The first one is made to fail and adds no messages; the
    // second, made afterwards, loads the two roots nearest to "e".
    chat->fetchMoreMessages("e", true);
    EXPECT_THAT(events(), IsEmpty());
    chat->failFetches();
    chat->fetchMoreMessages("e", true);
    chat->deliverFetches();
    EXPECT_THAT(events(), ElementsAre("failed", "+c d rc", "fetched"));
    EXPECT_EQ(interval(), "c(rc) d e =4");
    EXPECT_TRUE(chat->getCapabilities()->canFetchOlderMessages());

    // Going forward from 2 finds nothing, as "b" at exactly 2 does not count, but the fetch still
    // succeeds. Going back from 2 includes "b", which closes the gap and joins all 7 messages.
    chat->fetchMessagesByTime(2, false);
    chat->fetchMessagesByTime(2, true);
    chat->deliverFetches();
    EXPECT_THAT(events(), ElementsAre("fetched", "+b", "fetched"));
    EXPECT_EQ(interval(), "a(ra) b c(rc) d e =7");
    EXPECT_TRUE(chat->isInSameInterval("ra", "e"));
    EXPECT_FALSE(chat->getCapabilities()->canFetchOlderMessages());
}

TEST_F(InMemoryTest, EachIntervalHandsOutItsOwnRootsUncopiedAndSplitsWhereHistoryIsStored) {
    chat->settings.fetchSize = 1;
    chat->addAll({{.id = "a", .time = 10},
                  {.id = "b", .time = 20},
                  {.id = "rb", .parent = "b", .time = 200},
                  {.id = "c", .time = 50},
                  {.id = "d", .time = 60},
                  {.id = "e", .time = 70}});
    // "x" at 30 parts "a" and "b" from the rest, then "y" at 65 parts "c" and "d" from "e", which
    // makes three intervals.
    chat->store({.id = "x", .time = 30});  // the smaller part, before it, moves
    chat->store({.id = "y", .time = 65});
    EXPECT_EQ(interval("a"), "a b(rb) =3");
    EXPECT_EQ(interval("d"), "c d =2");
    EXPECT_EQ(interval(), "e =1");
    // Compares the lists themselves, not their content: asking by a root or by a reply has to hand
    // out the same list.
    EXPECT_EQ(chat->getMessageInterval("a")->getMessages(), chat->getMessageInterval("rb")->getMessages());
    chat->store({.id = "w", .time = 40});  // the larger part, after it, stays
    EXPECT_EQ(interval("c"), "c d =2");

    // With a size of 1, the first fetch brings "w" and the second "x", which joins "a" and "b" to
    // this interval. "y" is still stored, so "e" stays apart.
    chat->fetchMoreMessages("c", true);
    chat->deliverFetches();
    chat->fetchMoreMessages("c", true);
    chat->deliverFetches();
    EXPECT_EQ(interval("a"), "a b(rb) x w c d =7");
    EXPECT_EQ(interval(), "e =1");

    // Replies join the interval of their root however late they are, so "d" gains two and the
    // count goes from 7 to 9, while the new root "f" goes to the newest interval, with "e".
    chat->addAll(
        {{.id = "r1", .parent = "d", .time = 300}, {.id = "f", .time = 310}, {.id = "r2", .parent = "d"}});
    EXPECT_EQ(interval("c"), "a b(rb) x w c d(r1 r2) =9");
    chat->remove("d");
    EXPECT_EQ(interval("c"), "a b(rb) x w c =6");
    EXPECT_EQ(interval(), "e f =2");
    // The flat list goes by time alone and ignores threads and gaps: "rb" at 200 stands between
    // "e" at 70 and "f" at 310. The stored "y" is absent.
    EXPECT_EQ(idsOf(chat->getMessages()), "a b x w c e rb f");
    EXPECT_EQ(chat->getMessageById("r2"), nullptr);
}

// A stored message before or after all loaded roots has nothing to split. It must only show up as
// older or newer history that can be fetched.
TEST_F(InMemoryTest, HistoryStoredOnEitherSideOfAllLoadedRootsLeavesThemOneInterval) {
    struct Case {
        std::optional<std::int64_t> storedAt;
        bool older;
        bool newer;
        const char* fetched;
    };
    // Without a time the stored message comes a second after the loaded ones.
    for (const Case& each : {Case{{}, false, true, "a b x =3"}, Case{30, false, true, "a b x =3"},
                             Case{5, true, false, "x a b =3"}}) {
        SCOPED_TRACE(each.storedAt.value_or(-1));
        const auto conversation = services.conversations->create({.id = "c2"});
        conversation->settings.fetchSize = 1;
        // Gives the loaded messages a time only if the stored one has a time, so the first case
        // runs with no times at all.
        const auto at = [&](std::int64_t time) { return each.storedAt ? std::optional(time) : std::nullopt; };
        conversation->addAll({{.id = "a", .time = at(10)}, {.id = "b", .time = at(20)}});
        ASSERT_TRUE(conversation->store({.id = "x", .time = each.storedAt}));
        const auto capabilities = conversation->getCapabilities();
        EXPECT_EQ(capabilities->canFetchOlderMessages(), each.older);
        EXPECT_EQ(capabilities->canFetchNewerMessages(), each.newer);
        EXPECT_EQ(describe(conversation->getMessageInterval("")), "a b =2");
        EXPECT_EQ(describe(conversation->getMessageInterval("b")), "a b =2");
        EXPECT_TRUE(conversation->isInSameInterval("a", "b"));

        // Starts from the end next to the stored message. That one message is all the history
        // there is, so afterwards neither direction has more.
        conversation->fetchMoreMessages(each.older ? "a" : "b", each.older);
        conversation->deliverFetches();
        EXPECT_EQ(describe(conversation->getMessageInterval("")), each.fetched);
        EXPECT_FALSE(conversation->getCapabilities()->canFetchOlderMessages());
        EXPECT_FALSE(conversation->getCapabilities()->canFetchNewerMessages());
        // The next round creates a conversation with the same id.
        services.conversations->remove("c2");
    }
}

TEST_F(InMemoryTest, OnlyOtherPeoplesNewMessagesMakeAChatUnread) {
    int changes = 0;
    chat->getReadStateNotifier()->connect([&] { ++changes; });
    // Neither one's own message nor somebody else's marked as history makes the chat unread; only
    // "c" does.
    chat->addAll({{.id = "a", .from = "me@example.com", .time = 1},
                  {.id = "b", .from = "ann@example.com", .time = 2, .history = true}});
    EXPECT_TRUE(chat->isRead());
    chat->add({.id = "c", .from = "ann@example.com", .time = 3});
    EXPECT_FALSE(chat->isRead());

    chat->markAsRead();
    // The chat is already read, so this call notifies nobody: the 2 changes are the arrival of "c"
    // and the first markAsRead.
    chat->markAsRead();
    EXPECT_EQ(chat->getLastReadTime(), 3);
    EXPECT_EQ(changes, 2);
}

TEST_F(InMemoryTest, WithoutATextCallbackNoMarkupReachesABody) {
    const auto message = chat->add<InstantMessage>({.id = "a", .text = "<b>"});
    EXPECT_EQ(message->getBody(), "&lt;b&gt;");
    // The message handed out by add is the one that is edited, so getBody shows the new text
    // without another lookup.
    chat->edit("a", "<i>");
    EXPECT_EQ(message->getBody(), "&lt;i&gt;");
    EXPECT_THAT(events(), ElementsAre("+a", "~a"));
}

/// Writes what it was asked into the body, so that a test sees the call and its flags.
struct Shaper : EmoticonRichTextReplaceCallback {
    std::string preprocessRichText(std::string text, bool keepAllMarkup, bool reformatIncoming,
                                   bool fromBot) override {
        return "[" + text + (keepAllMarkup ? " all" : "") + (reformatIncoming ? " reformat" : "") +
               (fromBot ? " bot" : "") + "]";
    }
    // The remaining methods hand the text back as it is, so brackets in a body can only come from
    // preprocessRichText.
    std::string replaceEmoticons(std::string text) override { return text; }
    std::string replaceContactMentions(std::string text) override { return text; }
    std::string replaceHyperlinksInXhtml(std::string text) override { return text; }
    std::string unescapeXml(std::string text) override { return text; }
    std::string wrapInStyledDiv(std::string text) override { return text; }
    std::string encodePlainTextAsXhtml(std::string text, bool) override { return text; }
    std::string highlightKeywords(SharedList<std::string>, std::string text) override { return text; }
    std::string highlightKeywordsEx(SharedList<std::string>, std::string text) override { return text; }
    void setAdditionalAllowedTags(std::string) override {}
};

// Does without the fixture because each mode needs its own Services. The expected bodies never
// contain " all", so the callback is never asked to keep all markup, neither on add nor on edit.
// Only the other person's message is marked for reformatting.
TEST(InMemory, EveryBodyIsMadeByTheRegisteredTextCallbackWithTheFilterOn) {
    for (const bool cloudMode : {false, true}) {
        Services services({.cloudMode = cloudMode});
        services.conversations->addEmoticonRichTextReplaceCallback(std::make_shared<Shaper>());
        const auto chat = services.conversations->create();
        const auto theirs = chat->add<InstantMessage>({.id = "a", .from = "ann@example.com", .text = "<b>"});
        const auto mine = chat->add<InstantMessage>({.id = "b", .from = "me@example.com", .text = "<i>"});
        chat->edit("a", "<u>");
        EXPECT_EQ(theirs->getBody(), "[<u> reformat]") << cloudMode;
        EXPECT_EQ(mine->getBody(), "[<i>]") << cloudMode;
    }
}

TEST_F(InMemoryTest, PicturesArriveWhenTheyAreDelivered) {
    const Thumbnail waiting{.image = makeImage("small"), .state = ThumbnailState::NotFetched};
    // "f0" has no preview and later gets no previewer; "f1" holds both pictures, but its thumbnail
    // starts as not fetched.
    const auto message = chat->add<AdvancedFileMessage>(
        {.id = "a",
         .files = {{.id = "f0"}, {.id = "f1", .thumbnail = waiting, .preview = makeImage("big")}}});
    const auto file = message->getFileList()->at(1);
    chat->fetchThumbnails("a");
    EXPECT_EQ(file->getThumbnailInfo()->getImage(), nullptr);
    chat->deliverThumbnails();
    EXPECT_EQ(file->getThumbnailInfo()->getImage(), waiting.image);

    EXPECT_EQ(chat->getFilePreviewer("a", "f0"), nullptr);
    const auto previewer = chat->getFilePreviewer("a", "f1");
    previewer->addFilePreviewCallback(journal);
    previewer->fetchPreview(0);
    EXPECT_THAT(events(), ElementsAre("+a", "f1 of a at 1"));
    // Delivery may come from another thread. The join ends it before the journal is read, and the
    // second call finds nothing waiting, so just one "preview" is recorded.
    std::thread([&] { chat->deliverPreviews(); }).join();
    chat->deliverPreviews();
    EXPECT_THAT(events(), ElementsAre("preview"));
}

TEST_F(InMemoryTest, InitialsAreWholeCharacters) {
    // The first and the last word count, and outer spaces do not. Both letters take two bytes in
    // UTF-8, so cutting after one byte would break them.
    EXPECT_EQ(services.contacts->getNameInitials(" Émile van Øst "), "ÉØ");
    EXPECT_EQ(services.contacts->getNameInitials(" "), "");
}

}  // namespace
}  // namespace VaskelUnified::InMemory
