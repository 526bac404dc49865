#include "messageviewer/ConvContextManager.h"

#include <inmemory/Services.h>

#include <gmock/gmock.h>

#include "PageReader.h"
#include "support/LogCapture.h"

/// \file
/// The view state on its own, with the conversation changing behind its back as it does between two
/// rebuilds.

namespace VaskelUnified {
namespace {

using testing::ElementsAre;

class ConvContextTest : public testing::Test {
protected:
    void add(const std::string& id, const std::string& parent = {}) {
        chat->add({.id = id, .parent = parent, .from = "ann@example.com", .text = "hi"});
    }

    static std::string idsOf(const MessageList& messages) {
        std::vector<std::string> ids;
        for (const auto& message : *messages) {
            ids.push_back(message->getMessageId());
        }
        return Testing::joinIds(ids);
    }

    InMemory::Services services;
    std::shared_ptr<InMemory::ConversationImpl> chat = services.conversations->create({.id = "c1"});
    ConvContextManager manager{services.conversations, services.system};
    std::shared_ptr<ConvContext> context = manager.getConvContext("c1");
};

TEST_F(ConvContextTest, ARootThatWentWithItsReplyHoldsUpNeitherTheMergeNorTheMarks) {
    for (const char* id : {"a", "b", "c", "d"}) {
        add(id);
    }
    add("r", "b");
    context->setInitialView();
    EXPECT_EQ(idsOf(context->getNextView(true)), "[a b r c d]");

    chat->remove("b");
    context->removeMessage("b");  // the reply is not reported and stays among the records
    add("e");
    const MessageAddition addition = context->addMessages();
    EXPECT_TRUE(addition.addedAfterCurrentView);
    EXPECT_FALSE(addition.addedBeforeCurrentView);
    EXPECT_FALSE(addition.addedInCurrentView);
    EXPECT_THAT(addition.displacedIds, ElementsAre("r"));
    for (const char* shown : {"a", "c", "d"}) {
        EXPECT_TRUE(context->isMessageInView(shown)) << shown;
    }
    EXPECT_EQ(idsOf(context->getNextView(false)), "[e]");
    EXPECT_EQ(idsOf(context->getNextView(true)), "[]");
}

TEST_F(ConvContextTest, ARebuildAndAPlacementOfTheArrivalsTellAlikeWhereTheNewRecordsLie) {
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> added;  // "x<y" is x, given a time before y; "r^y" is a reply to y
        bool addedBefore, addedAfter, addedIn;
    } cases[] = {
        {{"a", "b", "c"}, {"z<a", "d"}, true, true, false},
        {{"a", "b", "c"}, {"x<b"}, false, false, true},
        {{"a", "b", "c"}, {"x<a", "y<b", "d"}, true, true, true},
        {{"a", "b", "c"}, {"r^b", "s^b"}, false, false, true},
        {{"a", "b", "c"}, {"r^c"}, false, true, false},
        {{"a", "b", "c"}, {"w^nope"}, false, false, false},
        {{"a", "b", "c"}, {"", "d"}, false, true, false},  // the one without an id gets no record
        {{"a", "b", "c"}, {}, false, false, false},
    };
    for (const bool placing : {false, true}) {
        for (const auto& [before, added, addedBefore, addedAfter, addedIn] : cases) {
            const std::string what = testing::PrintToString(added) + (placing ? " placed" : " rebuilt");
            chat = services.conversations->create({.id = "c1"});
            context = ConvContextManager(services.conversations, services.system).getConvContext("c1");
            std::int64_t time = 0;
            for (const std::string& id : before) {
                time += 1000;
                chat->add({.id = id, .from = "ann@example.com", .time = time});
            }
            context->setInitialView();
            context->getNextView(true);
            auto arrivals = std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>();
            for (const std::string& entry : added) {
                const auto mark = entry.find_first_of("<^");
                const std::string id = entry.substr(0, mark);
                const std::string other = mark == std::string::npos ? "" : entry.substr(mark + 1);
                const bool earlier = mark != std::string::npos && entry[mark] == '<';
                const auto message = chat->add(
                    {.id = id,
                     .parent = earlier ? "" : other,
                     .from = "ann@example.com",
                     .time = earlier ? std::optional(chat->getMessageById(other)->getTimestamp() - 1)
                                     : std::nullopt});
                arrivals->push_back(message);
            }
            const MessageAddition addition =
                placing ? context->addMessages(arrivals) : context->addMessages();
            EXPECT_EQ(addition.addedBeforeCurrentView, addedBefore) << what;
            EXPECT_EQ(addition.addedAfterCurrentView, addedAfter) << what;
            EXPECT_EQ(addition.addedInCurrentView, addedIn) << what;
            for (const std::string& id : before) {
                EXPECT_TRUE(context->isMessageInView(id)) << id << " after " << what;
            }
        }
    }
}

TEST_F(ConvContextTest, AnArrivalRebuildsWhereTheIntervalsCountOrAReportedReorderSaySo) {
    const struct {
        std::string change;
        bool reportedAsReordered;
        std::int32_t indexOfB;
        std::vector<std::string> displaced;
    } cases[] = {
        // History stored between b and c leaves a and b in the interval of the records.
        {"store", false, 1, {"c", "d"}},
        // The same count and the same ends: only the report tells that b moved past c.
        {"move", false, 1, {}},
        {"move", true, 2, {"c"}},
    };
    for (const auto& [change, reportedAsReordered, indexOfB, displaced] : cases) {
        const std::string what = change + (reportedAsReordered ? ", reported" : "");
        chat = services.conversations->create({.id = "c1"});
        context = ConvContextManager(services.conversations, services.system).getConvContext("c1");
        for (const char* id : {"a", "b", "c", "d"}) {
            add(id);
        }
        context->setInitialView();
        context->getNextView(true);
        const std::int64_t timeOfC = chat->getMessageById("c")->getTimestamp();
        if (change == "store") {
            chat->store({.id = "x", .time = timeOfC - 1});
        } else {
            chat->changeId("b", "b", timeOfC + 1);
        }
        if (reportedAsReordered) {
            context->requireRebuild();
        }
        const MessageAddition addition =
            context->addMessages(std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(
                1, chat->add({.id = "e", .from = "ann@example.com"})));
        EXPECT_EQ(context->getViewableMessageIndex("b"), indexOfB) << what;
        EXPECT_EQ(addition.displacedIds, displaced) << what;
    }
}

TEST_F(ConvContextTest, ABlockInsideTheViewIsAnchoredAtTheRecordBeforeIt) {
    for (const char* id : {"a", "d", "e"}) {
        add(id);
    }
    context->setInitialView();
    context->getNextView(true);
    chat->add({.id = "b", .from = "ann@example.com", .time = chat->getMessageById("d")->getTimestamp() - 2});
    chat->add({.id = "c", .from = "ann@example.com", .time = chat->getMessageById("d")->getTimestamp() - 1});
    ASSERT_TRUE(context->addMessages().addedInCurrentView);
    const auto blocks = context->collectAddedBlocksInView();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks.begin()->first, "a");
    EXPECT_EQ(idsOf(blocks.begin()->second), "[b c]");
    EXPECT_TRUE(context->isMessageInView("c"));
}

TEST_F(ConvContextTest, TheNextBlockIsAvailableOnlyBeyondAFullPage) {
    for (int i = 0; i < 61; ++i) {
        add("m" + std::to_string(100 + i));
    }
    context->setInitialView();
    context->getNextView(true);                        // the last 20
    EXPECT_TRUE(context->isNextBlockAvailable(true));  // 41 before
    context->getNextView(true);
    EXPECT_TRUE(context->isNextBlockAvailable(true));  // 21 before
    chat->remove("m100");
    context->removeMessage("m100");
    EXPECT_FALSE(context->isNextBlockAvailable(true));  // 20 before
    EXPECT_FALSE(context->isNextBlockAvailable(false));
}

TEST_F(ConvContextTest, TheScrollPositionLogsOnlyWhenItsLockToTheBottomChanges) {
    const struct {
        std::string messageId;
        std::int32_t offset;
        bool locked;
        std::vector<std::string> logged;
    } steps[] = {
        {"a", 0, false, {"locked to bottom status: 0"}}, {"b", 0, false, {}}, {"", 5, false, {}},
        {"", 0, true, {"locked to bottom status: 1"}},   {"", 0, true, {}},
    };
    EXPECT_TRUE(context->isLockedToBottom());
    for (const auto& [messageId, offset, locked, logged] : steps) {
        const Testing::LogCapture log;
        context->setScrollPosition(messageId, offset);
        EXPECT_EQ(context->isLockedToBottom(), locked) << messageId << " " << offset;
        EXPECT_EQ(log.messages(), logged) << messageId << " " << offset;
        for (const auto& record : log.records()) {
            EXPECT_EQ(record.function, "VaskelUnified::ConvContext::setScrollPosition");
        }
    }
    const Testing::LogCapture log;
    context->clearScrollPosition();  // already at the bottom, and said all the same
    EXPECT_THAT(log.messages(), ElementsAre("locked to bottom status: 1"));
}

TEST_F(ConvContextTest, TheRegistryHandsOutContextsOnlyForKnownConversationsAndMovesThemOnRenaming) {
    const auto other = services.conversations->create({.id = "c2"});
    EXPECT_EQ(manager.getConvContext("nope"), nullptr);
    EXPECT_EQ(manager.getConvContext("c1"), context);
    EXPECT_NE(manager.getConvContext("c2"), nullptr);

    context->setScrollPosition("m1", 3);
    manager.updateConversationId("c1", "c1");
    manager.updateConversationId("gone", "c1");
    EXPECT_EQ(manager.getConvContext("c1"), context);

    manager.updateConversationId("c1", "c2");
    EXPECT_EQ(manager.getConvContext("c2"), context);  // in place of the one that was there
    EXPECT_EQ(context->getScrollPosition().messageId, "m1");
    EXPECT_EQ(context->getConversation(), other);
    const auto fresh = manager.getConvContext("c1");  // the framework still knows c1
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, context);

    services.conversations->remove("c1");
    EXPECT_EQ(manager.getConvContext("c1"), nullptr);
}

}  // namespace
}  // namespace VaskelUnified
