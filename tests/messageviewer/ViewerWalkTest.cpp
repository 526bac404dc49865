#include <gmock/gmock.h>

#include "ViewerFixture.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <map>
#include <random>

/// \file
/// A seeded random walk through what happens to a conversation, against a model of the page. After each
/// step every message is on the page at most once and in conversation order; a page that showed the
/// newest message still does, unless the step moved it; and the conversation is marked read only while
/// the page shows its last message. Messages may come a few pages at once, and without an id. The same
/// walk, with every arrival rebuilding the view from its interval, gives the same page calls, callbacks
/// and log lines at every step.

namespace VaskelUnified {
namespace {

/// The messages on the page, as the page's script would place them.
class PageModel {
public:
    void apply(const Testing::PageCall& call) {
        const auto& arguments = call.arguments;
        if (call.function == "loadConversation") {
            shown = idsOf(arguments.at(2));
        } else if (call.function == "addMessagesById") {
            insert(idsOf(arguments.at(1)), arguments.at(2));
        } else if (call.function == "removeMessage") {
            std::erase(shown, arguments.at(1));
        } else if (call.function == "updateMessageId") {
            std::ranges::replace(shown, arguments.at(1), arguments.at(2));
        } else if (call.function == "updateMessage") {
            EXPECT_TRUE(isShown(arguments.at(1))) << "updates a message that the page lacks";
        }
    }

    bool isShown(const std::string& id) const { return std::ranges::find(shown, id) != shown.end(); }

    std::vector<std::string> shown;

private:
    static std::vector<std::string> idsOf(const std::string& html) {
        return Testing::messageIdsIn(Testing::decodeBase64(html));
    }

    void insert(const std::vector<std::string>& block, const std::string& anchor) {
        auto at = shown.begin();
        if (!anchor.empty()) {
            at = std::ranges::find(shown, anchor);
            if (at == shown.end()) {
                ADD_FAILURE() << "a block follows " << anchor << ", which the page lacks";
                return;
            }
            ++at;
        }
        shown.insert(at, block.begin(), block.end());
    }
};

/// One world's walk from a seed.
class Walk : public Testing::ViewerFixture {
public:
    /// With `rebuildEveryArrival`, each arrival comes with the report that the messages may have been
    /// reordered, which leaves the viewer nothing to place and everything to rebuild.
    Walk(bool cloudMode, unsigned seed, bool rebuildEveryArrival = false)
        : ViewerFixture({.cloudMode = cloudMode}), random(seed) {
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
            model.apply(Testing::parsePageCall(script));
            transcript.push_back(script);
        }
        const std::vector<std::string> order = conversationOrder();
        std::map<std::string, std::size_t> rank;
        for (std::size_t i = 0; i < order.size(); ++i) {
            rank[order[i]] = i;
        }
        std::optional<std::size_t> previous;
        for (const std::string& id : model.shown) {
            const auto found = rank.find(id);
            ASSERT_NE(found, rank.end()) << step << ": the page holds " << id << ", which is gone";
            ASSERT_TRUE(!previous || *previous < found->second)
                << step << ": " << id << " stands twice or out of order on " << Testing::joinIds(model.shown);
            previous = found->second;
        }
    }

    std::string anyLoadedId() {
        const MessageList messages = chat->getMessages();
        return messages->empty() ? "" : (*messages)[pick(messages->size())]->getMessageId();
    }

    std::string anyRootId() {
        std::vector<std::string> roots;
        for (const auto& message : *chat->getMessages()) {
            if (!message->isReply()) {
                roots.push_back(message->getMessageId());
            }
        }
        return roots.empty() ? "" : roots[pick(roots.size())];
    }

    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    }

    std::string newId() { return "n" + std::to_string(++lastId); }

    /// Whether the page shows the conversation's last message, or there is none.
    bool showsNewest() const {
        const std::vector<std::string> order = conversationOrder();
        return order.empty() || model.isShown(order.back());
    }

    /// Adds a root that is newer than all.
    void arrive() {
        latestTime += 1000;
        chat->add({.id = newId(), .from = "ann@example.com", .time = latestTime, .text = "hi"});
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
        if (const std::size_t where = pick(3); where == 1 && !model.shown.empty()) {
            messageId = model.shown[pick(model.shown.size())];
        } else if (where == 2) {
            offset = 7;
        }
        request("recordConversationState", R"({"conversationId":"c1","messageId":")" + messageId +
                                               R"(","offset":)" + std::to_string(offset) + "}");
    }

    /// Whether the step may take the page away from the newest messages.
    bool movesThePage() const { return kind >= 10 && kind <= 12; }

    /// Whether no stored history parts what is loaded. Otherwise the page follows the part that it
    /// showed first, which need not be the newest.
    bool isOneInterval() const {
        const std::vector<std::string> order = conversationOrder();
        return order.empty() || chat->isInSameInterval(order.front(), order.back());
    }

    void step() {
        kind = static_cast<int>(pick(20));
        switch (kind) {
        case 0:
        case 1:
            arrive();
            break;
        case 2:
            if (const std::string root = anyRootId(); !root.empty()) {
                latestTime += 1000;
                chat->add({.id = newId(), .parent = root, .from = "bob@example.com", .time = latestTime});
            }
            break;
        case 3: {
            std::vector<InMemory::Message> several;
            for (int i = 0; i < 3; ++i) {
                latestTime += 1000;
                several.push_back({.id = newId(), .from = "ann@example.com", .time = latestTime});
            }
            chat->addAll(std::move(several));
            break;
        }
        case 4:
            chat->edit(anyLoadedId(), "edited");
            break;
        case 5:
            chat->remove(anyLoadedId());
            break;
        case 6: {
            const std::string id = anyLoadedId();
            const std::string other = anyLoadedId();
            std::optional<std::int64_t> time;
            if (pick(2) == 0 && !other.empty()) {
                time = chat->getMessageById(other)->getTimestamp() + 1;
            }
            chat->changeId(id, newId(), time);
            break;
        }
        case 7:
            earliestTime -= 1000;
            chat->store({.id = newId(), .from = "ann@example.com", .time = earliestTime});
            break;
        case 8:
            request("requestMoreMessages",
                    std::string(R"({"conversationId":"c1","wantsOlder":)") + (pick(2) ? "true}" : "false}"));
            break;
        case 9:
            chat->deliverFetches();
            break;
        case 10:
            request("scrollToMessage", R"({"conversationId":"c1","messageId":")" + anyLoadedId() +
                                           R"(","offset":)" + std::to_string(pick(3)) + "}");
            break;
        case 11:
            if (pick(2) == 0) {
                viewer->scrollToBottom("c1");
            } else {
                chat->scrollTo(anyLoadedId());
            }
            break;
        case 12:
            viewer->loadConversation("c1");
            break;
        case 13:
            viewer->setMessageViewerInFocus(pick(3) != 0, "c1");
            break;
        case 14:
            recordState();
            break;
        case 15:
            arriveInBurst();
            break;
        case 16:
            latestTime += 1000;
            chat->add({.id = "", .from = "ann@example.com", .time = latestTime, .text = "no id"});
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
        }
    }

    /// One step and what the page makes of it.
    void takeStep(int number) {
        const bool showedNewest = showsNewest();
        const int marksBefore = chat->requests.markAsRead;
        step();
        const std::string name = "step " + std::to_string(number) + " of kind " + std::to_string(kind);
        applyPageCalls(name);
        if (showedNewest && !movesThePage() && isOneInterval()) {
            EXPECT_TRUE(showsNewest()) << name << ": the page showed the newest message and no longer does";
        }
        if (chat->requests.markAsRead > marksBefore) {
            const std::vector<std::string> order = conversationOrder();
            EXPECT_TRUE(order.empty() || (!model.shown.empty() && model.shown.back() == order.back()))
                << name << ": marked read while the page ends at "
                << (model.shown.empty() ? "nothing" : model.shown.back()) << " and the conversation at "
                << order.back();
        }
    }

    std::mt19937 random;
    PageModel model;
    int lastId = 0;
    int kind = 0;
    std::int64_t latestTime = 0;
    std::int64_t earliestTime = 0;
    std::vector<std::string> transcript;
    Testing::LogCapture log;
};

constexpr int kSteps = 400;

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
        for (int i = 0; i < kSteps; ++i) {
            walk.takeStep(i);
            steps.push_back(walk.takeTranscript());
        }
        return steps;
    }
};

TEST_P(ViewerWalkTest, EachMessageIsOnThePageAtMostOnceAndInOrder) {
    Walk walk(cloudMode(), seed());
    walk.start();
    for (int i = 0; i < kSteps && !HasFatalFailure(); ++i) {
        walk.takeStep(i);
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
