#include <gmock/gmock.h>

#include "PageContent.h"
#include "ViewerFixture.h"
#include "support/LogCapture.h"
#include "utils/Json.h"

#include <algorithm>
#include <map>
#include <random>

/// \file
/// A seeded random walk through what happens to a conversation, against a model of the page. After each
/// step every message is on the page at most once and in conversation order; a page that showed the
/// newest message still does, unless the step moved it; the conversation is marked read only while the
/// page shows its last message, and when an id changes or a message goes, whenever a focused page at the
/// bottom shows it; the replies that the page marks as seen come back as read, and the reply button leads
/// only to replies that are there. Half of the conversations are spaces, whose loading the server's
/// capabilities decide. Messages of every kind may come a few pages at once, and without an id, as roots
/// and as replies. At the end the page holds each message as another viewer that loads the conversation
/// there draws it. The same walk, with every arrival rebuilding the view from its interval, gives the
/// same page calls, callbacks and log lines at every step.

namespace VaskelUnified {
namespace {

/// A message of each kind that the page draws, as a root or as a reply.
InMemory::Message ofKind(std::size_t kind, InMemory::Message message) {
    const std::string fileId = "f" + message.id;
    switch (kind) {
    case 0:
        message.text = "hi";
        break;
    case 1:
        message.information = InformationType::ConversationTitleUpdatedMessage;
        message.parameter = "plans";
        break;
    case 2:
        message.event = ParticipantEventType::Joined;
        message.subject = "cy@example.com";
        break;
    case 3:
        message.event = ParticipantEventType::MessageDeleted;
        message.subject = message.from;
        break;
    case 4:
        message.files = {{.id = fileId, .name = "notes.txt", .size = 2048}};
        break;
    case 5:
        message.files = {{.id = fileId, .name = "screen.png", .type = FileType::ScreenCapture}};
        break;
    case 6:
        message.files = {{.id = fileId, .name = "plan.docx", .storage = FileStorageKind::Cloud}};
        break;
    default:
        message.kind = MessageKind::Command;
        break;
    }
    return message;
}

constexpr std::size_t kKinds = 8;

/// One world's walk from a seed.
class Walk : public Testing::ViewerFixture {
public:
    /// With `rebuildEveryArrival`, each arrival comes with the report that the messages may have been
    /// reordered, which leaves the viewer nothing to place and everything to rebuild.
    Walk(bool cloudMode, unsigned seed, bool rebuildEveryArrival = false)
        : ViewerFixture({.cloudMode = cloudMode}), random(seed) {
        if (seed % 2 == 1) {
            chat->settings.type = ConversationType::PersistentRoom;
        }
        if (rebuildEveryArrival) {
            chat->getMessagesNotifier()->connect(
                [this](bool reordered, const MessageList& added, const MessageList&, const MessageList&) {
                    if (!reordered && added && !added->empty()) {
                        chat->messagesNotifier->fire({.reordered = true});
                    }
                });
        }
    }

    void start() {
        for (int i = 0; i < 30; ++i) {
            arrive();
        }
        viewer->setConversationTheme(2);
        viewer->setConversationStyle(1);
        viewer->loadConversation("c1");
        viewer->setMessageViewerInFocus(true, "c1");
        applyPageCalls("load");
    }

    /// What the page, the client and the log were given since the last time.
    std::vector<std::string> takeTranscript() {
        std::vector<std::string> taken = std::exchange(transcript, {});
        for (const std::string& call : client->take()) {
            taken.push_back("client: " + call);
        }
        for (const auto& record : log.records()) {
            taken.push_back("log " + std::to_string(static_cast<int>(record.level)) + " " +
                            record.sourcePath + ":" + std::to_string(record.line) + " " + record.function +
                            ": " + record.message);
        }
        log.clear();
        return taken;
    }

    /// Each loaded root followed by its replies, the order in which the page must hold them. A message
    /// without an id is never on the page.
    std::vector<std::string> conversationOrder() const {
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::string>> replies;
        const MessageList messages = chat->getMessages();
        for (const auto& message : *messages) {
            if (message->isReply() && !message->getMessageId().empty()) {
                replies[message->getParentMessageId()].push_back(message->getMessageId());
            }
        }
        for (const auto& message : *messages) {
            if (!message->isReply() && !message->getMessageId().empty()) {
                order.push_back(message->getMessageId());
                const auto& thread = replies[message->getMessageId()];
                order.insert(order.end(), thread.begin(), thread.end());
            }
        }
        return order;
    }

    void applyPageCalls(const std::string& step) {
        for (const std::string& script : page->take()) {
            model.apply(script);
            transcript.push_back(script);
            if (const Testing::PageCall call = Testing::parsePageCall(script);
                call.function == "updateNewReplyButton") {
                replyThreads = call.arguments.at(1);
                ++replyButtons;
            }
        }
        ASSERT_THAT(model.problems, testing::IsEmpty()) << step;
        const std::vector<std::string> order = conversationOrder();
        std::map<std::string, std::size_t> rank;
        for (std::size_t i = 0; i < order.size(); ++i) {
            rank[order[i]] = i;
        }
        std::optional<std::size_t> previous;
        for (const std::string& id : model.ids()) {
            const auto found = rank.find(id);
            ASSERT_NE(found, rank.end()) << step << ": the page holds " << id << ", which is gone";
            ASSERT_TRUE(!previous || *previous < found->second)
                << step << ": " << id << " stands twice or out of order on " << Testing::joinIds(model.ids());
            previous = found->second;
        }
    }

    std::string anyLoadedId() {
        const MessageList messages = chat->getMessages();
        return messages->empty() ? "" : (*messages)[pick(messages->size())]->getMessageId();
    }

    /// Half of the time, and always while only threads change, one on the page, where a change of its
    /// thread shows.
    std::string anyRootId() {
        return anyLoadedId(threadsOnly || pick(2) == 0,
                           [](const ConversationMessage& message) { return !message.isReply(); });
    }

    std::string anyReplyId() {
        return anyLoadedId(threadsOnly || pick(2) == 0,
                           [](const ConversationMessage& message) { return message.isReply(); });
    }

    std::string anyLoadedId(bool onThePage, bool (*fits)(const ConversationMessage&)) {
        std::vector<std::string> found;
        for (const auto& message : *chat->getMessages()) {
            if (fits(*message) && (!onThePage || model.find(message->getMessageId()))) {
                found.push_back(message->getMessageId());
            }
        }
        return found.empty() ? "" : found[pick(found.size())];
    }

    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    }

    std::string newId() { return "n" + std::to_string(++lastId); }

    /// Stores a root of any kind as history at that time, and half of the time a reply to it.
    void storeHistory(std::int64_t time) {
        const std::string root = newId();
        chat->store(ofKind(pick(kKinds), {.id = root, .from = "ann@example.com", .time = time}));
        if (pick(2) == 0) {
            chat->store(ofKind(pick(kKinds),
                               {.id = newId(), .parent = root, .from = "bob@example.com", .time = time}));
        }
    }

    /// Whether the newest message by time has an id and is on the page.
    bool showsNewestByTime() const {
        const MessageList messages = chat->getMessages();
        return !messages->empty() && model.find(messages->back()->getMessageId());
    }

    /// Whether the page shows the conversation's last message, or there is none.
    bool showsNewest() const {
        const std::vector<std::string> order = conversationOrder();
        return order.empty() || model.find(order.back());
    }

    /// Adds a root of any kind that is newer than all.
    void arrive() {
        latestTime += 1000;
        chat->add(ofKind(pick(kKinds), {.id = newId(), .from = "ann@example.com", .time = latestTime}));
    }

    /// Adds one to three pages of roots in one notification, now and then one without an id.
    void arriveInBurst() {
        std::vector<InMemory::Message> burst(20 * (1 + pick(3)) + pick(3));
        for (InMemory::Message& message : burst) {
            latestTime += 1000;
            message = {.id = pick(25) == 0 ? "" : newId(), .from = "ann@example.com", .time = latestTime};
        }
        chat->addAll(std::move(burst));
    }

    /// Stands at the bottom, at a shown message, or away from the bottom at none.
    void recordState() {
        std::string messageId;
        std::int64_t offset = 0;
        const std::size_t where = pick(3);
        if (where == 1 && !model.messages.empty()) {
            messageId = model.messages[pick(model.messages.size())].id;
        } else if (where == 2) {
            offset = 7;
        }
        atBottom = messageId.empty() && offset == 0;
        request("recordConversationState", R"({"conversationId":"c1","messageId":")" + messageId +
                                               R"(","offset":)" + std::to_string(offset) + "}");
    }

    /// Whether the step may take the page away from the newest messages.
    bool movesThePage() const { return (kind >= 10 && kind <= 12) || kind == 22; }
    /// Whether the step may end what keeps the read rule waiting: an id changes, or a message goes.
    bool endsAWait() const { return kind == 5 || kind == 6 || kind == 16 || kind == 21; }

    /// Whether no stored history parts what is loaded. Otherwise the page follows the part that it
    /// showed first, which need not be the newest.
    bool isOneInterval() const {
        const std::vector<std::string> order = conversationOrder();
        return order.empty() || chat->isInSameInterval(order.front(), order.back());
    }

    /// While only threads change, a reply comes, a reply goes or an id changes.
    void step() {
        constexpr int kThreadKinds[] = {2, 2, 5, 6};
        kind = threadsOnly ? kThreadKinds[pick(std::size(kThreadKinds))] : static_cast<int>(pick(23));
        switch (kind) {
        case 0:
        case 1:
            arrive();
            break;
        case 2:
            if (const std::string root = anyRootId(); !root.empty()) {
                latestTime += 1000;
                chat->add(
                    ofKind(pick(kKinds),
                           {.id = newId(), .parent = root, .from = "bob@example.com", .time = latestTime}));
            }
            break;
        case 3: {
            std::vector<InMemory::Message> several;
            for (int i = 0; i < 3; ++i) {
                latestTime += 1000;
                several.push_back(
                    ofKind(pick(kKinds), {.id = newId(), .from = "ann@example.com", .time = latestTime}));
            }
            chat->addAll(std::move(several));
            break;
        }
        case 4:
            chat->edit(anyLoadedId(), "edited");
            break;
        case 5:
            chat->remove(pick(2) == 0 ? anyLoadedId() : anyReplyId());
            break;
        case 6: {
            // Now and then the message without an id, if there is one, gets its id; now and then it
            // becomes the newest, after the last read time.
            const std::string id = pick(3) == 0 ? "" : anyLoadedId();
            const std::string other = anyLoadedId();
            std::optional<std::int64_t> time;
            if (const std::size_t when = pick(4); when == 0) {
                time = latestTime += 1000;
            } else if (when == 1 && !other.empty()) {
                time = chat->getMessageById(other)->getTimestamp() + 1;
            }
            chat->changeId(id, newId(), time);
            break;
        }
        case 7: {
            // Now and then with a reply, which a fetch brings with its root.
            earliestTime -= 1000;
            storeHistory(earliestTime);
            break;
        }
        case 8:
            request("requestMoreMessages",
                    std::string(R"({"conversationId":"c1","wantsOlder":)") + (pick(2) ? "true}" : "false}"));
            break;
        case 9:
            chat->deliverFetches();
            break;
        case 10:
            atBottom = false;
            request("scrollToMessage", R"({"conversationId":"c1","messageId":")" + anyLoadedId() +
                                           R"(","offset":)" + std::to_string(pick(3)) + "}");
            break;
        case 11:
            if (pick(2) == 0) {
                // The page that stands at the bottom says so.
                viewer->scrollToBottom("c1");
                request("recordConversationState", R"({"conversationId":"c1","messageId":"","offset":0})");
                atBottom = true;
            } else {
                chat->scrollTo(anyLoadedId());
                atBottom = false;
            }
            break;
        case 12:
            // Half of the time as the client serves a page that has loaded anew.
            reloaded = pick(2) == 0;
            if (reloaded) {
                request("documentLoaded", "{}");
            }
            viewer->loadConversation("c1");
            break;
        case 13:
            focused = pick(3) != 0;
            viewer->setMessageViewerInFocus(focused, "c1");
            break;
        case 14:
            recordState();
            break;
        case 15:
            arriveInBurst();
            break;
        case 16:
            // A third of the time it gets its id, and a third of the time it goes, before anything else
            // happens.
            latestTime += 1000;
            chat->add({.id = "", .from = "ann@example.com", .time = latestTime, .text = "no id"});
            if (const std::size_t next = pick(3); next == 0) {
                chat->changeId("", newId());
            } else if (next == 1) {
                chat->remove("");
            }
            break;
        case 17:
            // History right after a loaded message parts its interval when a root comes later.
            if (const std::string id = anyLoadedId(); !id.empty()) {
                chat->store({.id = newId(),
                             .from = "ann@example.com",
                             .time = chat->getMessageById(id)->getTimestamp()});
            }
            break;
        case 18:
            if (const std::string id = anyLoadedId(); !id.empty()) {
                chat->add({.id = newId(),
                           .from = "bob@example.com",
                           .time = chat->getMessageById(id)->getTimestamp()});
            }
            break;
        case 19:
            chat->messagesNotifier->fire({.reordered = true});
            break;
        case 20: {
            // History after the newest root, now and then with a reply; what comes later parts from it.
            latestTime += 1000;
            storeHistory(latestTime);
            break;
        }
        case 21: {
            // A root with replies, which may be unread, gets its final id.
            const std::string root = anyLoadedId(pick(2) == 0, [](const ConversationMessage& message) {
                return !message.isReply() && message.hasReplies();
            });
            if (!root.empty()) {
                chat->changeId(root, newId());
            }
            break;
        }
        case 22:
            // The page is loaded anew, and loads the conversation again.
            request("documentLoaded", "{}");
            viewer->loadConversation("c1");
            break;
        }
    }

    /// The ids of the unread threads of the last reply button.
    std::vector<std::string> unreadReplies() const {
        std::vector<std::string> ids;
        if (replyThreads.empty()) {
            return ids;
        }
        const Json threads(json_loads(replyThreads.c_str(), 0, nullptr));
        EXPECT_TRUE(json_is_array(threads.get())) << replyThreads;
        std::size_t index = 0;
        json_t* thread = nullptr;
        json_array_foreach(threads.get(), index, thread) {
            if (json_is_false(json_object_get(thread, "isRead"))) {
                ids.emplace_back(json_string_value(json_object_get(thread, "firstReplyID")));
            }
        }
        return ids;
    }

    /// The page reports as seen the unread threads of the reply button whose first replies it shows, as
    /// the example page does, and forgets them; a button that comes back must list them as read.
    void markSeenReplies(const std::string& step) {
        std::vector<std::string> seen = unreadReplies();
        for (const std::string& id : seen) {
            EXPECT_NE(chat->getMessageById(id), nullptr)
                << step << ": the reply button leads to " << id << ", which has gone, in " << replyThreads;
        }
        std::erase_if(seen, [&](const std::string& id) { return !model.find(id); });
        if (seen.empty()) {
            return;
        }
        std::string list;
        for (const std::string& id : seen) {
            list += (list.empty() ? "\"" : ",\"") + id + "\"";
        }
        const int buttonsBefore = replyButtons;
        request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":[)" + list + "]}");
        applyPageCalls(step + ", marking replies read");
        if (replyButtons == buttonsBefore) {
            replyThreads.clear();
            return;
        }
        const std::vector<std::string> unread = unreadReplies();
        for (const std::string& id : seen) {
            EXPECT_THAT(unread, testing::Not(testing::Contains(id)))
                << step << ": the page marked " << id << " and got it back unread in " << replyThreads;
        }
    }

    /// One step and what the page makes of it.
    void takeStep(int number) {
        const bool showedNewest = showsNewest();
        const int marksBefore = chat->requests.markAsRead;
        const std::size_t scriptsBefore = transcript.size();
        reloaded = false;
        step();
        const std::string name = "step " + std::to_string(number) + " of kind " + std::to_string(kind);
        applyPageCalls(name);
        if (reloaded) {
            const std::vector<std::string> scripts(transcript.begin() + scriptsBefore, transcript.end());
            EXPECT_THAT(scripts, testing::IsSupersetOf({"setConversationTheme('highcontrast');",
                                                        "setConversationStyle('minimal');"}))
                << name << ": a page that loaded anew lacks the look of the one before";
        }
        markSeenReplies(name);
        if (showedNewest && !movesThePage() && isOneInterval()) {
            EXPECT_TRUE(showsNewest()) << name << ": the page showed the newest message and no longer does";
        }
        if (endsAWait() && focused && atBottom && showsNewest() && isOneInterval() && showsNewestByTime()) {
            EXPECT_TRUE(chat->isRead()) << name << ": a focused page at the bottom shows the newest message";
        }
        if (chat->requests.markAsRead > marksBefore) {
            const std::vector<std::string> order = conversationOrder();
            const std::vector<std::string> shown = model.ids();
            EXPECT_TRUE(order.empty() || (!shown.empty() && shown.back() == order.back()))
                << name << ": marked read while the page ends at "
                << (shown.empty() ? "nothing" : shown.back()) << " and the conversation at " << order.back();
        }
    }

    /// What another viewer shows that loads the conversation at the page's first message, and pages on
    /// until it shows the page's last.
    Testing::PageContent freshLoad() const {
        const auto freshPage = std::make_shared<Testing::RecordingBrowser>();
        const auto fresh = HalvaneFactory::getInstance()->createMessageViewer();
        fresh->setBrowserAdapter(freshPage);
        fresh->initialize();
        fresh->loadConversation("c1", model.messages.front().id);
        Testing::PageContent loaded;
        for (std::size_t count = 0; count == 0 || loaded.messages.size() > count;) {
            count = loaded.messages.size();
            loaded.apply(freshPage->take());
            if (loaded.find(model.messages.back().id)) {
                break;
            }
            fresh->handleJavascriptRequest(
                R"({"name":"requestMoreMessages","params":{"conversationId":"c1","wantsOlder":false}})");
        }
        return loaded;
    }

    /// The page holds each message as a fresh load draws it. The new-message banner is the page's own
    /// drawing and is left out: hiding it does not clear its shown state, so the two may differ there.
    void expectWhatAFreshLoadDraws() const {
        if (model.messages.empty()) {
            return;
        }
        const Testing::PageContent loaded = freshLoad();
        const auto first =
            std::ranges::find(loaded.messages, model.messages.front().id, &Testing::PageMessage::id);
        ASSERT_NE(first, loaded.messages.end()) << "a fresh load lacks " << model.messages.front().id;
        const std::vector<Testing::PageMessage> span(
            first, first + std::min<std::ptrdiff_t>(loaded.messages.end() - first, model.messages.size()));
        std::vector<std::string> spanIds;
        for (const auto& message : span) {
            spanIds.push_back(message.id);
        }
        ASSERT_EQ(model.ids(), spanIds);
        for (std::size_t i = 0; i < span.size(); ++i) {
            ASSERT_EQ(model.messages[i], span[i]) << "the page holds, and a fresh load draws";
        }
    }

    std::mt19937 random;
    Testing::PageContent model;
    int lastId = 0;
    int kind = 0;
    bool reloaded = false;
    /// The threads of the last reply button, as the page was given them.
    std::string replyThreads;
    int replyButtons = 0;
    bool focused = true;
    /// Whether the page last said that it stands at the bottom.
    bool atBottom = true;
    bool threadsOnly = false;
    std::int64_t latestTime = 0;
    std::int64_t earliestTime = 0;
    std::vector<std::string> transcript;
    Testing::LogCapture log;
};

constexpr int kSteps = 400;
/// Steps at the end that change threads only, so that the page that is compared with a fresh load holds
/// threads that changed after it was last loaded.
constexpr int kThreadSteps = 30;

/// In each operating mode, from each seed.
class ViewerWalkTest : public testing::TestWithParam<std::tuple<bool, unsigned>> {
protected:
    bool cloudMode() const { return std::get<0>(GetParam()); }
    unsigned seed() const { return std::get<1>(GetParam()); }

    /// What each step gave, the start first.
    std::vector<std::vector<std::string>> transcriptOf(bool rebuildEveryArrival) const {
        Walk walk(cloudMode(), seed(), rebuildEveryArrival);
        walk.start();
        std::vector<std::vector<std::string>> steps{walk.takeTranscript()};
        for (int i = 0; i < kSteps + kThreadSteps; ++i) {
            walk.threadsOnly = i >= kSteps;
            walk.takeStep(i);
            steps.push_back(walk.takeTranscript());
        }
        walk.expectWhatAFreshLoadDraws();
        return steps;
    }
};

TEST_P(ViewerWalkTest, EachMessageIsOnThePageAtMostOnceAndInOrder) {
    Walk walk(cloudMode(), seed());
    walk.start();
    for (int i = 0; i < kSteps + kThreadSteps && !HasFatalFailure(); ++i) {
        walk.threadsOnly = i >= kSteps;
        walk.takeStep(i);
    }
    if (!HasFatalFailure()) {
        walk.expectWhatAFreshLoadDraws();
    }
}

/// Each seed walks twice, so fewer of them.
using ViewerWalkTwiceTest = ViewerWalkTest;

TEST_P(ViewerWalkTwiceTest, PlacingArrivalsGivesWhatRebuildingForEachGivesAtEveryStep) {
    // Made once in a process, and telling of it, so that it would otherwise differ in the first walk.
    HalvaneFactory::getInstance()->getTextProcessor();
    const auto placed = transcriptOf(false);
    const auto rebuilt = transcriptOf(true);
    ASSERT_EQ(placed.size(), rebuilt.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        ASSERT_EQ(placed[i], rebuilt[i]) << "at step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ViewerWalkTest, testing::Combine(testing::Bool(), testing::Range(1u, 11u)));
INSTANTIATE_TEST_SUITE_P(Seeds, ViewerWalkTwiceTest,
                         testing::Combine(testing::Bool(), testing::Range(1u, 6u)));

}  // namespace
}  // namespace VaskelUnified
