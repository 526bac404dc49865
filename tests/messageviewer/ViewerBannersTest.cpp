/*
 * Drives a viewer over an in-memory conversation and checks the script calls that reach the page,
 * reduced to the ones about banners, together with log lines and history fetches. A test fills
 * `chat`, sets the read state, loads "c1" and then changes something. Calls and fetches are taken
 * as they are read, so a bare `pageCalls()` drops what came before and the next expectation sees
 * just the effect of the last step. Expected results come from three sources: literal texts, a
 * second viewer loaded afresh on the same conversation, and a plain walk over the messages that is
 * compared with the banner's own log during random changes.
 */
#include <gmock/gmock.h>

#include "PageContent.h"
#include "ViewerFixture.h"
#include "support/LogCapture.h"

#include <random>

/// \file
/// When the page shows the new-message and new-reply banners, in both operating modes.

namespace VaskelUnified {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Calls = std::vector<std::string>;

/// Only the banner calls.
std::vector<std::string> bannerCalls(const std::vector<std::string>& calls) {
    // Matching is by prefix, so the arguments stay in the kept texts and the order of the calls is
    // preserved. A call such as "addMessagesById(c1, ...)" is dropped.
    std::vector<std::string> banners;
    std::ranges::copy_if(calls, std::back_inserter(banners), [](const std::string& call) {
        return call.starts_with("updateNewMessagesButton") || call.starts_with("notifyNewMessagesArrived") ||
               call.starts_with("updateNewReplyButton");
    });
    return banners;
}

// Each test of this class runs twice, with the parameter as the `cloudMode` of the fixture.
// Expectations that differ between the modes branch on `cloud()`.
class ViewerBannersTest : public testing::TestWithParam<bool>, public Testing::ViewerFixture {
protected:
    // The parameter can be read this early because GoogleTest sets it before it constructs the
    // test object.
    ViewerBannersTest() : ViewerFixture({.cloudMode = GetParam()}) {}

    // Plays the page's report of where the reader stands, which the next load or arrival then goes
    // by. The id is pasted into the JSON as it is, so it must not hold characters that need
    // escaping.
    void standAt(const std::string& messageId) {
        request("recordConversationState",
                R"({"conversationId":"c1","messageId":")" + messageId + R"(","offset":0})");
    }
    std::vector<std::string> banners() { return bannerCalls(pageCalls()); }
    bool cloud() const { return GetParam(); }
    // The message must be held by `chat`, since the result of the lookup is dereferenced at once.
    std::int64_t timeOf(const std::string& messageId) const {
        return chat->getMessageById(messageId)->getTimestamp();
    }
};

// Three loads of one conversation that differ in position and read state. With the read time at
// the second message, m03 is the first unread one.
TEST_P(ViewerBannersTest, ALoadedUnreadConversationShowsItsBanner) {
    addRoots(5);
    chat->setReadState(false, timeOf(id(2)));
    viewer->loadConversation("c1");
    // Without a recorded position the cloud points up to m03, while the other mode shows nothing.
    EXPECT_EQ(banners(), cloud() ? Calls{"updateNewMessagesButton(top, m03)"} : Calls{});

    standAt(id(1));
    viewer->loadConversation("c1");
    // Standing at the first message, the unread ones lie below, so both modes say "bottom". The id
    // is given in the cloud alone.
    EXPECT_EQ(banners(), cloud() ? Calls{"updateNewMessagesButton(bottom, m03)"}
                                 : Calls{"updateNewMessagesButton(bottom, )"});

    chat->setReadState(true, timeOf(id(5)));
    // Reading the conversation sends a banner call of its own, as the read-change test below
    // shows. It is dropped here so that the last check is about the load.
    pageCalls();
    viewer->loadConversation("c1");
    EXPECT_THAT(banners(), IsEmpty());
}

TEST_P(ViewerBannersTest, ArrivalsAwayFromTheBottomTellTheBannerInTheCloud) {
    addRoots(5);
    chat->setReadState(false, timeOf(id(2)));
    viewer->loadConversation("c1");
    standAt(id(1));
    pageCalls();

    // One more root, numbered 6, so that it does not clash with the five already there.
    addRoots(1, 6);
    EXPECT_EQ(banners(), cloud() ? Calls{"notifyNewMessagesArrived()"} : Calls{});

    // A reply is no new top-level message, so it must not raise the new-message notice. In the
    // cloud it gives exactly one call for the replies button instead.
    chat->add({.id = "r1", .parent = id(1), .from = "bob@example.com", .text = "re"});
    const auto calls = banners();
    EXPECT_THAT(calls, Not(Contains("notifyNewMessagesArrived()")));
    if (cloud()) {
        EXPECT_THAT(calls, ElementsAre(testing::StartsWith("updateNewReplyButton(")));
    } else {
        EXPECT_THAT(calls, IsEmpty());
    }
}

// Follows one thread through three states in the cloud: offered, marked as read, and offered
// again.
TEST_P(ViewerBannersTest, ARepliedThreadIsOfferedUntilItIsReadAndAgainWhenANewerReplyComes) {
    addRoots(3);
    chat->setReadState(true, timeOf(id(3)));
    // The reply is 2000 later than the read time, which makes it unread while its root, the first
    // message, has been read.
    chat->add({.id = "r1", .parent = id(1), .from = "bob@example.com", .time = timeOf(id(3)) + 2000});
    viewer->loadConversation("c1");
    // Both patterns are tails: the name of the call and the position are put in front where they
    // are used. `MatchesRegex` has to match the whole text, hence the closing bracket at the end.
    // The timestamp is left open because it depends on the times that `addRoots` gives.
    const std::string unread =
        R"(\[\{"firstReplyID": "r1", "lastChangeTimestamp": "[0-9]+", "isRead": false\}\]\))";
    const std::string read =
        R"(\[\{"firstReplyID": "r1", "lastChangeTimestamp": "[0-9]+", "isRead": true\}\]\))";
    // Outside the cloud neither the load nor the marking may send a banner call. Nothing was taken
    // in between, so the one check covers both.
    if (!cloud()) {
        request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r1"]})");
        EXPECT_THAT(banners(), IsEmpty());
        return;
    }
    EXPECT_THAT(banners(), Contains(testing::MatchesRegex(R"(updateNewReplyButton\(top, )" + unread)));
    request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r1"]})");
    // Marking hides the button with "none", but the call still carries the thread, now with its
    // read flag set.
    EXPECT_THAT(banners(), ElementsAre(testing::MatchesRegex(R"(updateNewReplyButton\(none, )" + read)));
    // A reply just 1 later than r1 is enough to make the thread unread again. The entry goes on
    // leading to r1, the first unread reply, which is why the same pattern fits once more.
    chat->add({.id = "r2", .parent = id(1), .from = "bob@example.com", .time = timeOf("r1") + 1});
    EXPECT_THAT(banners(), Contains(testing::MatchesRegex(R"(updateNewReplyButton\(top, )" + unread)));
}

TEST_P(ViewerBannersTest, AReadChangeHidesOrShowsTheBanner) {
    addRoots(5);
    chat->setReadState(false, timeOf(id(2)));
    viewer->loadConversation("c1");
    standAt(id(1));
    pageCalls();

    // Everything up to the newest message is read, so the button is hidden. The cloud still names
    // m03, the message that the button had led to.
    chat->setReadState(true, timeOf(id(5)));
    EXPECT_EQ(banners(), cloud() ? Calls{"updateNewMessagesButton(none, m03)"}
                                 : Calls{"updateNewMessagesButton(none, )"});
    // Unread again from the fourth message on. The cloud sends nothing for this change, and the
    // other mode brings its button back without an id.
    chat->setReadState(false, timeOf(id(4)));
    EXPECT_EQ(banners(), cloud() ? Calls{} : Calls{"updateNewMessagesButton(bottom, )"});
}

/// The cloud's banners, which are worked out from the last read time.
class CloudBannersTest : public testing::Test, public Testing::ViewerFixture {
protected:
    CloudBannersTest() : ViewerFixture({.cloudMode = true}) {}

    // The defaults make a root from somebody else, which is the kind that can carry the
    // new-message banner. Tests that look at timestamps of replies pass times in thousands, since
    // the page gets them divided by 1000.
    void post(const std::string& id, std::int64_t time, const std::string& from = "ann@example.com",
              const std::string& parent = {}) {
        chat->add({.id = id, .parent = parent, .from = from, .time = time, .text = "hi"});
    }
    std::vector<std::string> banners() { return bannerCalls(pageCalls()); }
};

// With messages at 10 and 20 and a read time of 5, no message is known at or before the read time.
// Whether 10 is really the first unread one cannot be told, so history is asked for in both
// directions and no banner is shown.
TEST_F(CloudBannersTest, AReadTimeBeforeTheHeldMessagesFetchesAroundItAndShowsNoBanner) {
    post("a", 10);
    post("b", 20);
    chat->setReadState(false, 5);
    // Set up before the load, so that the line logged during it is captured.
    const Testing::LogCapture log;
    viewer->loadConversation("c1");
    EXPECT_THAT(banners(), IsEmpty());
    EXPECT_THAT(log.messages(VaskelLogLevel::Info), Contains("can not find the first id of the pair"));
    EXPECT_THAT(chat->requests.fetches, ElementsAre(InMemory::Fetch{.time = 5, .backward = true},
                                                    InMemory::Fetch{.time = 5, .backward = false}));
}

/// The fetches that the conversation was asked for since the last time, such as "before 5, after 5".
std::string takeFetches(InMemory::ConversationImpl& chat) {
    // Joins the fetches in the order in which they were made. A fetch without a time is written
    // with its boundary message, such as "before message m01".
    std::string text;
    // The exchange empties the list as it is read, so a second call without new fetches gives the
    // empty text. The temporary it returns lives until the loop ends.
    for (const InMemory::Fetch& fetch : std::exchange(chat.requests.fetches, {})) {
        text += (text.empty() ? "" : ", ") + std::string(fetch.backward ? "before " : "after ") +
                (fetch.time ? std::to_string(*fetch.time) : "message " + fetch.boundaryId);
    }
    return text;
}

// The rule under test is one pair of fetches for each read time, freed again by arriving history
// or by a failure. The messages start at 10 and the read time is 5, so the banner stays without an
// answer throughout.
TEST_F(CloudBannersTest, AFetchAroundTheReadTimeIsAskedOnceUntilHistoryArrivesOrItFails) {
    const auto asked = [&] { return takeFetches(*chat); };
    post("a", 10);
    post("b", 20);
    chat->setReadState(false, 5);
    const Testing::LogCapture log;
    viewer->loadConversation("c1");
    EXPECT_EQ(asked(), "before 5, after 5");

    // Both arrivals make the banner look again, which the log shows with three lines: one from the
    // load and one from each arrival. The fetch around 5 is still waiting, so it is not asked a
    // second time.
    post("c", 30);
    post("d", 40);
    EXPECT_EQ(asked(), "");
    EXPECT_EQ(std::ranges::count(log.messages(VaskelLogLevel::Info), "can not find the first id of the pair"),
              3);

    // History that still lies after the read time.
    chat->store({.id = "h", .from = "ann@example.com", .time = 7, .text = "old"});
    // The delivered message lies at 7, still after 5, so the question stays open. Since history
    // did arrive, asking again is allowed, and it happens once: the next arrival adds nothing.
    chat->deliverFetches();
    EXPECT_EQ(asked(), "before 5, after 5");
    post("e", 50);
    EXPECT_EQ(asked(), "");

    // A failure frees the question in the same way. The text taken after the arrival holds a
    // single pair, so failure and arrival together ask once.
    chat->failFetches();
    post("f", 60);
    EXPECT_EQ(asked(), "before 5, after 5");

    // A different read time is a different question and is asked even though the fetch around 5
    // has had no answer yet.
    chat->setReadState(false, 6);
    post("g", 70);
    EXPECT_EQ(asked(), "before 6, after 6");
    // The page's calls were not taken before in this test, so this covers everything from the load
    // on.
    EXPECT_THAT(banners(), Not(Contains(testing::StartsWith("updateNewMessagesButton"))));
}

// An answer that comes while another conversation is on the page goes unheard, so the memory of
// having asked must not outlive a new load. Otherwise the banner of "c1" would wait for an answer
// that has already gone by.
TEST_F(CloudBannersTest, ALoadAsksAgainForAFetchAnsweredWhileTheViewerFollowedAnotherConversation) {
    const auto other = services.conversations->create({.id = "c2"});
    other->add({.id = "x", .from = "bob@example.com", .text = "elsewhere"});
    post("a", 10);
    post("b", 20);
    // Stored messages are not held by the conversation until a fetch is delivered. These two, at 3
    // and 7, enclose the read time 5.
    chat->store({.id = "g", .from = "ann@example.com", .time = 3, .text = "old"});
    chat->store({.id = "h", .from = "ann@example.com", .time = 7, .text = "unread"});
    chat->setReadState(false, 5);
    viewer->loadConversation("c1");
    EXPECT_EQ(takeFetches(*chat), "before 5, after 5");

    viewer->loadConversation("c2");
    // Unheard: the viewer follows the conversation on the page.
    chat->failFetches();
    // Coming back asks the same pair again, although the read time has not changed.
    viewer->loadConversation("c1");
    EXPECT_EQ(takeFetches(*chat), "before 5, after 5");
    pageCalls();
    chat->deliverFetches();
    // Now 3 is at or before the read time and 7 after it, so the pair is found and the banner
    // leads to "h".
    EXPECT_THAT(banners(), Contains(testing::StartsWith("updateNewMessagesButton(top, h)")));
}

/// What the new-message banner logs, and whether it has the framework fetch, as a walk over every pair of
/// neighbours finds them.
struct WalkedBanner {
    // Holds at most one reason, followed by the line with the banner's id.
    std::vector<std::string> log;
    bool fetches = false;
};

// The plain model that the random walk compares the banner with. It looks for the first pair of
// neighbours with the read time between them, then for the first message from there on that may
// carry the banner, and names that message when nothing is missing in between. Its texts have to
// match the banner's log word for word, including the doubled "of of".
WalkedBanner walkForTheBanner(const InstantMessageConversation& chat) {
    WalkedBanner walked;
    const auto say = [&](const char* line) { walked.log.emplace_back(line); };
    const std::int64_t read = chat.getLastReadTime();
    const MessageList messages = chat.getMessages();
    const std::string self = chat.getSelfParticipant()->getUri();
    // What may carry the banner: a top-level text or file with an id, from somebody else. The kind
    // is tested first, so the sender is not touched for notices, which can come without one.
    const auto countable = [&](const std::shared_ptr<ConversationMessage>& message) {
        const MessageKind kind = message->getMessageKind();
        return (kind == MessageKind::Text || kind == MessageKind::File) && !message->isReply() &&
               !message->getMessageId().empty() && message->getSender()->getUri() != self;
    };
    // `after` is the index of the second message of the pair, so it starts at 1. For the times 10,
    // 20, 30 and a read time of 20 it stops at 2, because 20 counts as read and 30 does not. For a
    // read time of 5 it runs to 3, the size, which means that there is no pair. With an empty list
    // the loop does not start.
    std::size_t after = 1;
    while (after < messages->size() &&
           !((*messages)[after - 1]->getTimestamp() <= read && (*messages)[after]->getTimestamp() > read)) {
        ++after;
    }
    std::string id;
    // The order of the cases matters. The empty list must be ruled out before `back()` is called.
    // Once the newest message is known to be later than the read time, a missing pair means that
    // even the oldest message is later.
    if (read == 0) {
        say("last read time is zero");
    } else if (messages->empty()) {
        say("no message found");
    } else if (read >= messages->back()->getTimestamp()) {
        // Also said when the two times are equal, since a message at the read time has been read.
        say("last read time is larger than last message time");
    } else if (after >= messages->size()) {
        say("can not find the first id of the pair");
        walked.fetches = true;
    } else {
        // The last read message may be of any kind, a notice or the user's own too. The
        // requirements apply to the message that the banner leads to.
        const std::string lastRead = (*messages)[after - 1]->getMessageId();
        const auto first =
            std::find_if(messages->begin() + static_cast<std::ptrdiff_t>(after), messages->end(), countable);
        if (first == messages->end()) {
            say("can not find the second id of of the pair");
            // Nothing after the read time can carry the banner. A fetch helps just when there is a
            // gap between the last read message and the newest one, where such a message could
            // still be missing.
            walked.fetches = !chat.isInSameInterval(lastRead, messages->back()->getMessageId());
        } else if (chat.isInSameInterval(lastRead, (*first)->getMessageId())) {
            id = (*first)->getMessageId();
        } else {
            // A candidate beyond a gap is not trusted to be the first unread one, so the id stays
            // empty and history is fetched.
            say("the pair messages are not in the same interval");
            walked.fetches = true;
        }
    }
    // Written in every case, with nothing after the colon when there is no banner.
    walked.log.push_back("banner id: " + id);
    return walked;
}

/// Seeded arrivals at every kind of time, from the user and from others, of every kind, with history
/// stored and fetched, fetches that fail, read times that move and reloads, at a page away from the newest.
class BannerWalk : public Testing::ViewerFixture {
public:
    // The seed decides every choice of the walk, so a failing run can be repeated from its number.
    explicit BannerWalk(unsigned seed) : ViewerFixture({.cloudMode = true}), random(seed) {}

    // Starts with ten messages, a read time and a load, and then takes random steps, comparing
    // after each change.
    void run(int steps) {
        for (int i = 0; i < 10; ++i) {
            // Every message is 1000 after the one before, which leaves room for times in between.
            // The first lies 1000 after `kStart`.
            chat->add(message(newest() + 1000));
        }
        chat->setReadState(false, pickTime());
        viewer->loadConversation("c1");
        check("load");
        // After the viewer's, so that each change is looked at once the viewer has handled it.
        chat->getMessagesNotifier()->connect([this](bool, const MessageList& added, const MessageList&,
                                                    const MessageList&) {
            // History that arrives frees the question, and this must be noted before the check
            // below, which works out whether a new fetch is expected. The list of added messages
            // can be null.
            if (added && std::ranges::any_of(*added, [](const auto& each) { return each->isHistory(); })) {
                asked.reset();
            }
            // Comparing inside the notification matters because the walk reads the conversation as
            // it stands now. If a step made several changes, a single check at its end would meet
            // the log of all of them at once.
            check(step);
        });
        // Stops at the first failure, since later steps would build on a state that already
        // differs.
        for (int i = 0; i < steps && !testing::Test::HasFailure(); ++i) {
            takeStep();
        }
    }

private:
    // Out of 100 draws about 50 are arrivals, 10 stored history, 10 deliveries, 5 failures, 10
    // read times, 7 removals and 8 reloads.
    void takeStep() {
        const std::size_t kind = pick(100);
        if (kind < 50) {
            // The name is set before the change, here and in the other branches, because the
            // notification handler uses it to label its failures while the change is still under
            // way.
            step = "arrival";
            chat->add(message(pickTime()));
        } else if (kind < 60) {
            step = "stored history";
            chat->store(message(pickTime()));
        } else if (kind < 70) {
            step = "delivered fetches";
            chat->deliverFetches();
        } else if (kind < 75) {
            step = "failed fetches";
            // Only a fetch that waits fails, and only then does the viewer hear of it.
            if (chat->hasPendingFetches()) {
                asked.reset();
            }
            chat->failFetches();
        } else if (kind < 85) {
            step = "read time";
            // One time in twenty the read time is zero, to reach the case in which the banner
            // gives up at once.
            chat->setReadState(false, pick(20) == 0 ? 0 : pickTime());
        } else if (kind < 92) {
            step = "removal";
            // The list must not be empty, since `pick` needs at least one to choose from.
            if (const MessageList messages = chat->getMessages(); !messages->empty()) {
                chat->remove((*messages)[pick(messages->size())]->getMessageId());
            }
        } else {
            step = "reload";
            // A load asks afresh, as a new viewer would.
            asked.reset();
            viewer->loadConversation("c1");
        }
        // Catches what was said without a message notification, such as after a new read time or a
        // reload. If the handler has already compared everything, the log is empty here and no
        // fetch may be left either.
        check(step);
    }

    /// Compares what the banner said since the last time with the walk, and the fetches with one for each
    /// read time until history arrives or a fetch fails.
    void check(const std::string& when) {
        std::vector<std::string> said;
        // Other code logs too, so the records are picked by the name of the function that wrote
        // them.
        for (const auto& record : log.records()) {
            if (record.function.starts_with("VaskelUnified::NewMessageBanner::")) {
                said.push_back(record.message);
            }
        }
        log.clear();
        const std::string fetches = takeFetches(*chat);
        // A banner that did not look at the conversation has no reason to ask for history.
        if (said.empty()) {
            EXPECT_EQ(fetches, "") << when;
            return;
        }
        // The log must hold the lines of exactly one look, so two looks between checks would fail
        // here as well.
        const WalkedBanner walked = walkForTheBanner(*chat);
        EXPECT_EQ(said, walked.log) << when;
        const std::int64_t read = chat->getLastReadTime();
        // An empty `asked` differs from every number, so the first question is always expected.
        // After asking around 5, a second look at 5 expects nothing, and a look at 6 expects a new
        // pair.
        const bool asks = walked.fetches && asked != read;
        // Just the latest read time is remembered, so going from 5 to 6 and back to 5 asks three
        // times. A look that needs no fetch leaves the memory as it is.
        if (walked.fetches) {
            asked = read;
        }
        const std::string time = std::to_string(read);
        EXPECT_EQ(fetches, asks ? "before " + time + ", after " + time : "") << when;
    }

    // Gives an index from 0 to `count` - 1. `count` must be at least 1, because subtracting from
    // an unsigned zero would wrap round.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    }

    // Takes the last message of the list as the newest. An empty list, as before the first message
    // or after many removals, gives `kStart`.
    std::int64_t newest() const {
        const MessageList messages = chat->getMessages();
        return messages->empty() ? kStart : messages->back()->getTimestamp();
    }

    /// After everything, at a message's time, right after one, or before everything.
    std::int64_t pickTime() {
        const MessageList messages = chat->getMessages();
        if (messages->empty()) {
            return kStart;
        }
        // The four cases are equally likely. They give 1000 past the newest, a duplicate of an
        // existing time, a time that falls just behind a message, and 1 to 3 before the oldest.
        // Equal and neighbouring times test the borders of "at or before the read time". The cast
        // keeps the subtraction signed.
        const std::int64_t some = (*messages)[pick(messages->size())]->getTimestamp();
        switch (pick(4)) {
        case 0:
            return newest() + 1000;
        case 1:
            return some;
        case 2:
            return some + 1;
        default:
            return messages->front()->getTimestamp() - 1 - static_cast<std::int64_t>(pick(3));
        }
    }

    // Out of ten draws two make a reply, one a failure notice, one a join event, one a file and
    // five a plain text. The sender is drawn separately, so a third of them come from the user.
    InMemory::Message message(std::int64_t time) {
        static const char* const kSenders[] = {"ann@example.com", "bob@example.com", "me@example.com"};
        // The counter only goes up, so an id is never used twice in a walk, not even after its
        // message was removed.
        InMemory::Message made{
            .id = "w" + std::to_string(++madeCount), .from = kSenders[pick(3)], .time = time, .text = "hi"};
        const MessageList messages = chat->getMessages();
        switch (pick(10)) {
        case 0:
        case 1:
            if (!messages->empty()) {
                // Any held message may become the parent, another reply or a notice included. With
                // an empty list the message stays a root.
                made.parent = (*messages)[pick(messages->size())]->getMessageId();
            }
            break;
        case 2:
            made.information = InformationType::SendingFailure;
            break;
        case 3:
            made.event = ParticipantEventType::Joined;
            break;
        case 4:
            made.files = {{.id = "f" + made.id}};
            break;
        default:
            break;
        }
        return made;
    }

    static constexpr std::int64_t kStart = 1'700'000'000'000'000;

    std::mt19937 random;
    Testing::LogCapture log;
    // Label of the current step, shown with a failed expectation.
    std::string step = "start";
    int madeCount = 0;
    /// The read time of the fetch that has not been answered.
    std::optional<std::int64_t> asked;
};

// Every seed gets a fixture of its own. The loop ends with the first seed that fails, and the
// trace names it.
TEST(BannerWalkTest, OverManyArrivalsTheBannerSaysWhatAWalkOfEveryPairFindsAndAsksEachFetchOnce) {
    for (unsigned seed = 1; seed <= 30 && !testing::Test::HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BannerWalk(seed).run(200);
    }
}

// In each case "b", at 20, is the last read message and the single message after it is one that
// cannot carry the banner. The pair of neighbours is found, but no message for the banner to lead
// to.
TEST_F(CloudBannersTest, OnlySomebodyElsesTopLevelTextOrFileCarriesTheBanner) {
    const struct {
        const char* name;
        InMemory::Message after;
    } cases[] = {
        {"the user's own", {.id = "c", .from = "me@example.com", .time = 30, .text = "mine"}},
        {"a reply", {.id = "c", .parent = "a", .from = "ann@example.com", .time = 30, .text = "re"}},
        {"a notice", {.id = "c", .time = 30, .information = InformationType::SendingFailure}},
    };
    for (const auto& [name, after] : cases) {
        // A fresh fixture for every case, so that neither messages nor fetches carry over from the
        // one before.
        Testing::ViewerFixture cloud({.cloudMode = true});
        cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10, .text = "hi"});
        cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20, .text = "hi"});
        cloud.chat->add(after);
        cloud.chat->setReadState(false, 20);
        const Testing::LogCapture log;
        cloud.viewer->loadConversation("c1");
        EXPECT_THAT(bannerCalls(cloud.pageCalls()),
                    Not(Contains(testing::StartsWith("updateNewMessagesButton"))))
            << name;
        EXPECT_THAT(log.messages(VaskelLogLevel::Info), Contains("can not find the second id of of the pair"))
            << name;
        // The last read message and the newest one have no gap between them, so there is nothing
        // to fetch.
        EXPECT_THAT(cloud.chat->requests.fetches, IsEmpty()) << name;
    }
}

// Thirty roots numbered from 4 end at 33. The expected call adds the last ten, 24 to 33, and names
// m23, the message just before them.
TEST_F(CloudBannersTest, ABurstAtAFocusedPageAtTheBottomIsShownWholeAndReadWithoutABanner) {
    addRoots(3);
    viewer->loadConversation("c1");
    viewer->setMessageViewerInFocus(true, "c1");
    pageCalls();
    addRoots(30, 4);
    const std::vector<std::string> calls = pageCalls();
    EXPECT_THAT(calls, Contains("addMessagesById(c1, " + ids(24, 33) + ", m23)"));
    EXPECT_THAT(bannerCalls(calls), IsEmpty());
    // The page has the focus and is at the bottom, so the arrivals count as read up to the newest
    // one.
    EXPECT_EQ(chat->getLastReadTime(), chat->getMessageById(id(33))->getTimestamp());
}

// The counterpart of the burst above: the page has the focus but does not reach the newest
// message. The arrivals must not be taken as read, and the banner leads to m31, the first of them.
TEST_F(CloudBannersTest, ArrivalsThatAFocusedPageAtTheBottomDoesNotShowGetTheBanner) {
    openFocusedAwayFromTheNewest();
    addRoots(30, 31);
    EXPECT_THAT(banners(), ElementsAre("updateNewMessagesButton(top, m31)"));
    EXPECT_FALSE(chat->isRead());
}

TEST_F(CloudBannersTest, RepliesAreOfferedByThreadOldestRootFirstAndOnlyForRootsReadBefore) {
    // The ids, the order of the replies and the order of the roots disagree on purpose. The root
    // "r2" is older than "r1", although its replies come later, so it has to be listed first.
    post("r2", 30000);
    post("r1", 50000);
    chat->setReadState(true, 100000);
    post("late", 110000);  // a root that came after the last read time
    post("q1", 120000, "bob@example.com", "r1");
    // The user's own reply is not news: the thread of "r1" keeps 120 as its last change instead of
    // 130.
    post("own", 130000, "me@example.com", "r1");
    post("q2", 140000, "bob@example.com", "r2");
    post("q3", 145000, "bob@example.com", "r2");
    post("q4", 150000, "bob@example.com", "late");
    // The load then finds the conversation unread from 100000 on, which puts "late", at 110000,
    // after the read time. Its reply "q4" is therefore not offered.
    chat->setReadState(false, 100000);
    viewer->loadConversation("c1");
    // The thread of "r2" leads to "q2", its first unread reply, but carries the time of "q3", its
    // latest: 145000 becomes "145".
    EXPECT_THAT(banners(),
                Contains(R"(updateNewReplyButton(top, [{"firstReplyID": "q2", "lastChangeTimestamp": "145", )"
                         R"("isRead": false}, {"firstReplyID": "q1", "lastChangeTimestamp": "120", )"
                         R"("isRead": false}]))"));
}

/// The last call of a banner's kind in the calls, or the empty text.
std::string lastOf(const std::string& function, const std::vector<std::string>& calls) {
    // Searches from the back, because a later call replaces what an earlier one showed. `function`
    // is compared as a prefix.
    const auto last = std::ranges::find_if(calls.rbegin(), calls.rend(),
                                           [&](const auto& call) { return call.starts_with(function); });
    return last != calls.rend() ? *last : "";
}

using Testing::freshLoadCalls;

TEST_F(CloudBannersTest, AThreadKeepsOneEntryWhenItsRootOrItsFirstReplyGetsItsFinalId) {
    constexpr char kReplies[] = "updateNewReplyButton";
    const struct {
        const char* oldId;
        const char* newId;
        /// The root of a reply that comes after the change, if one does.
        const char* laterReplyTo;
        // Cut off just before the value of the read flag, so that the same text serves for the
        // unread and the read call.
        const char* entry;
    } cases[] = {
        {"a", "A", "A", R"([{"firstReplyID": "r1", "lastChangeTimestamp": "40", "isRead": )"},
        {"r1", "R1", nullptr, R"([{"firstReplyID": "R1", "lastChangeTimestamp": "30", "isRead": )"},
    };
    for (const auto& [oldId, newId, laterReplyTo, entry] : cases) {
        SCOPED_TRACE(oldId);
        Testing::ViewerFixture cloud({.cloudMode = true});
        cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
        cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20000, .text = "hi"});
        cloud.chat->setReadState(false, 20000);
        cloud.chat->add({.id = "r1", .parent = "a", .from = "bob@example.com", .time = 30000, .text = "re"});
        cloud.viewer->loadConversation("c1");
        // After the root has become "A", a later reply under the new id must join the existing
        // thread rather than open a second one. When the reply is renamed, the entry must follow
        // it from "r1" to "R1".
        cloud.chat->changeId(oldId, newId);
        if (laterReplyTo) {
            cloud.chat->add(
                {.id = "r2", .parent = laterReplyTo, .from = "bob@example.com", .time = 40000, .text = "re"});
        }
        const std::string unread = std::string(kReplies) + "(top, " + entry + "false}])";
        EXPECT_EQ(lastOf(kReplies, cloud.pageCalls()), unread);
        // The viewer that lived through the change and one that loads now have to agree, so the
        // button depends on the conversation and not on the road to it.
        EXPECT_EQ(lastOf(kReplies, freshLoadCalls()), unread);

        // What the page sees on the screen it marks, and it gets no thread back to mark again.
        const std::string firstReply = laterReplyTo ? "r1" : newId;
        // Marks the thread by the first reply as it is called now: "r1" when the root was renamed,
        // "R1" when the reply was.
        cloud.request("markRepliesAsRead",
                      R"({"conversationId":"c1","replyMessageIds":[")" + firstReply + R"("]})");
        EXPECT_EQ(lastOf(kReplies, cloud.pageCalls()), std::string(kReplies) + "(none, " + entry + "true}])");
    }
}

/// A conversation read up to 20000 whose root "a", at 10000, has the unread replies `replies` from
/// bob, loaded at the bottom.
void loadWithRepliesTo(Testing::ViewerFixture& cloud,
                       std::initializer_list<std::pair<const char*, std::int64_t>> replies) {
    // The root has to be older than the read time, or its thread would not be offered at all. The
    // times in `replies` must lie after 20000 to count as unread.
    cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
    cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20000, .text = "hi"});
    cloud.chat->setReadState(false, 20000);
    for (const auto& [id, time] : replies) {
        cloud.chat->add({.id = id, .parent = "a", .from = "bob@example.com", .time = time, .text = "re"});
    }
    cloud.viewer->loadConversation("c1");
}

TEST_F(CloudBannersTest, TheRepliesButtonIsHiddenWhenItsLastThreadGoesAsAFreshLoadShowsNone) {
    constexpr char kReplies[] = "updateNewReplyButton";
    // Each road starts from one offered thread and ends with none. In the first, the root moves
    // from 10000 to 25000, past the read time of 20000, and so takes its thread out of the offer.
    const struct {
        const char* road;
        void (*play)(Testing::ViewerFixture&);
    } roads[] = {
        {"the root gets a time after the last read time",
         [](Testing::ViewerFixture& cloud) { cloud.chat->changeId("a", "A", 25000); }},
        {"the root goes", [](Testing::ViewerFixture& cloud) { cloud.chat->remove("a"); }},
        {"the only reply goes", [](Testing::ViewerFixture& cloud) { cloud.chat->remove("r1"); }},
        {"a load after the conversation is read",
         [](Testing::ViewerFixture& cloud) {
             cloud.chat->setReadState(true, 30000);
             cloud.viewer->loadConversation("c1");
         }},
    };
    for (const auto& [road, play] : roads) {
        SCOPED_TRACE(road);
        Testing::ViewerFixture cloud({.cloudMode = true});
        loadWithRepliesTo(cloud, {{"r1", 30000}});
        // Without the button on show first, there would be nothing for the road to hide, so the
        // test stops here if it is missing.
        ASSERT_EQ(lastOf(kReplies, cloud.pageCalls()),
                  R"(updateNewReplyButton(top, [{"firstReplyID": "r1", "lastChangeTimestamp": "30", )"
                  R"("isRead": false}]))");

        play(cloud);
        // Hiding needs an explicit call with an empty list. A fresh load never had a button on its
        // page and sends no call for it.
        EXPECT_EQ(lastOf(kReplies, cloud.pageCalls()), "updateNewReplyButton(none, [])");
        EXPECT_EQ(lastOf(kReplies, freshLoadCalls()), "");
        // Hidden once, it is not hidden again.
        cloud.viewer->loadConversation("c1");
        EXPECT_EQ(lastOf(kReplies, cloud.pageCalls()), "");
    }
}

TEST_F(CloudBannersTest, AThreadThatLosesItsFirstReplyLeadsToTheNextOneAndKeepsItsReadMark) {
    constexpr char kReplies[] = "updateNewReplyButton";
    constexpr char kLeadsToR2[] = R"([{"firstReplyID": "r2", "lastChangeTimestamp": "40", "isRead": )";
    // Removing "r1" must move the entry to "r2", with 40 as the last change, whether or not the
    // thread was marked before.
    for (const bool markedFirst : {false, true}) {
        SCOPED_TRACE(markedFirst ? "marked" : "unmarked");
        Testing::ViewerFixture cloud({.cloudMode = true});
        loadWithRepliesTo(cloud, {{"r1", 30000}, {"r2", 40000}});
        if (markedFirst) {
            cloud.request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r1"]})");
        }
        cloud.pageCalls();

        cloud.chat->remove("r1");
        const std::string unread = std::string(kReplies) + "(top, " + kLeadsToR2 + "false}])";
        const std::string read = std::string(kReplies) + "(none, " + kLeadsToR2 + "true}])";
        // The mark belongs to the thread and not to the reply that was named when marking, so it
        // survives the loss of "r1".
        EXPECT_EQ(lastOf(kReplies, cloud.pageCalls()), markedFirst ? read : unread);
        // A fresh load has no knowledge of the marking and offers the thread as unread in both
        // rounds.
        EXPECT_EQ(lastOf(kReplies, freshLoadCalls()), unread);

        cloud.request("markRepliesAsRead", R"({"conversationId":"c1","replyMessageIds":["r2"]})");
        // When the thread was already marked, marking it again still sends the call, with the same
        // text.
        EXPECT_EQ(lastOf(kReplies, cloud.pageCalls()), read);
    }
}

TEST_F(CloudBannersTest, HistoryFetchedAroundTheReadTimeShowsTheBannerAsALoadDoes) {
    // Stored but not held, "a" at 10000 is the missing last read message for the read time 15000.
    // With "b" and "c" alone no pair can be found.
    chat->store({.id = "a", .from = "ann@example.com", .time = 10000, .text = "read"});
    post("b", 20000);
    post("c", 30000);
    chat->setReadState(false, 15000);
    viewer->loadConversation("c1");
    EXPECT_EQ(takeFetches(*chat), "before 15000, after 15000");
    pageCalls();

    // The delivery closes the pair of 10000 and 20000 around the read time, so the banner leads to
    // "b" without another load.
    chat->deliverFetches();
    constexpr char kBanner[] = "updateNewMessagesButton(top, b)";
    EXPECT_EQ(lastOf("updateNewMessagesButton", pageCalls()), kBanner);
    EXPECT_EQ(lastOf("updateNewMessagesButton", freshLoadCalls()), kBanner);
    // The pair is known now, so nothing more is asked for.
    EXPECT_EQ(takeFetches(*chat), "");
}

/// The button that the page shows last of a kind, or the empty text when it shows none.
std::string shownButton(const std::string& function, const std::vector<std::string>& calls) {
    // A last call with "none" hides the button and counts like no call at all. This makes a viewer
    // that hid its button comparable with a fresh load that never showed one.
    const std::string last = lastOf(function, calls);
    return last.starts_with(function + "(none") ? "" : last;
}

TEST(ViewerIdChangeBannersTest, AMessageThatAnIdChangeMakesNewsShowsWhatAFreshLoadShows) {
    constexpr char kMessages[] = "updateNewMessagesButton";
    constexpr char kReplies[] = "updateNewReplyButton";
    // Read up to "b", at 20000; "x" becomes "X", at the time given if any. The buttons written out are
    // those of a page in the cloud at the bottom without the focus.
    const struct {
        const char* name;
        InMemory::Message x;
        // Left empty, the message keeps the time it has.
        std::optional<std::int64_t> time;
        // This and the next field hold the arguments of the call without its name. An empty text
        // means that no button is shown.
        const char* banner;
        const char* replies;
    } cases[] = {
        {"somebody's root, given a later time",
         {.id = "x", .from = "ann@example.com", .time = 15000},
         25000,
         "(top, X)",
         ""},
        {"somebody's root without an id",
         {.id = "", .from = "ann@example.com", .time = 25000},
         {},
         "(top, X)",
         ""},
        {"somebody's root, keeping its time",
         {.id = "x", .from = "ann@example.com", .time = 15000},
         {},
         "",
         ""},
        {"the user's root, given a later time",
         {.id = "x", .from = "me@example.com", .time = 15000},
         25000,
         "",
         ""},
        {"somebody's root after the read time, given a new id alone",
         {.id = "x", .from = "ann@example.com", .time = 25000},
         {},
         "(top, X)",
         ""},
        {"somebody's root after the read time, given an earlier time",
         {.id = "x", .from = "ann@example.com", .time = 25000},
         15000,
         "",
         ""},
        {"somebody's reply, given a later time",
         {.id = "x", .parent = "a", .from = "bob@example.com", .time = 15000},
         25000,
         "",
         R"((top, [{"firstReplyID": "X", "lastChangeTimestamp": "25", "isRead": false}]))"},
        {"somebody's reply without an id",
         {.id = "", .parent = "a", .from = "bob@example.com", .time = 25000},
         {},
         "",
         R"((top, [{"firstReplyID": "X", "lastChangeTimestamp": "25", "isRead": false}]))"},
        {"the user's reply, given a later time",
         {.id = "x", .parent = "a", .from = "me@example.com", .time = 15000},
         25000,
         "",
         ""},
    };
    // Nine cases in eight surroundings each: in the cloud or not, focused or not, at the bottom or
    // at "a".
    for (const auto& [name, x, time, banner, replies] : cases) {
        for (const bool cloud : {true, false}) {
            for (const bool focused : {false, true}) {
                for (const bool atBottom : {true, false}) {
                    SCOPED_TRACE(std::string(name) + (cloud ? ", in the cloud" : "") +
                                 (focused ? ", focused" : "") + (atBottom ? ", at the bottom" : ", at a"));
                    Testing::ViewerFixture kept({.cloudMode = cloud});
                    kept.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
                    kept.chat->add({.id = "b", .from = "ann@example.com", .time = 20000, .text = "hi"});
                    // The cases leave the text out, so each message gets the same one here.
                    InMemory::Message message = x;
                    message.text = "news";
                    kept.chat->add(message);
                    kept.chat->setReadState(false, 20000);
                    const std::string standingAt = atBottom ? "" : "a";
                    kept.viewer->loadConversation("c1", standingAt);
                    // The focus may have read the conversation. Unread again, it is read once more outside
                    // the cloud by a focused page at the bottom that sees the newest message.
                    kept.viewer->setMessageViewerInFocus(focused, "c1");
                    kept.chat->setReadState(false, 20000);
                    // `page` applies every script in order to rebuild what the page holds, and
                    // `calls` keeps the same scripts as readable texts. Neither is reset after the
                    // load, since a button shown by the load stays until a later call replaces it.
                    Testing::PageContent page;
                    std::vector<std::string> calls;
                    const auto follow = [&] {
                        for (const std::string& script : kept.page->take()) {
                            page.apply(script);
                            calls.push_back(Testing::describePageCall(script));
                        }
                    };
                    follow();

                    // Some cases have an empty old id, which picks the message that was added
                    // without one.
                    kept.chat->changeId(x.id, "X", time);
                    follow();
                    // A focused page at the bottom reads what comes there, and marks the reply that it shows.
                    if (focused && atBottom && !shownButton(kReplies, calls).empty()) {
                        kept.request("markRepliesAsRead",
                                     R"({"conversationId":"c1","replyMessageIds":["X"]})");
                        follow();
                    }
                    // Holds in both modes: the conversation gets read by a focused page at the
                    // bottom and by no other.
                    EXPECT_EQ(kept.chat->isRead(), focused && atBottom);

                    // The fresh load starts at the same position, since the direction of the
                    // banner depends on it. The scripts are fetched once and used for both the
                    // messages and the calls.
                    const std::vector<std::string> scripts = Testing::freshLoadScripts("c1", standingAt);
                    Testing::PageContent fresh;
                    fresh.apply(scripts);
                    std::vector<std::string> freshCalls;
                    std::ranges::transform(scripts, std::back_inserter(freshCalls),
                                           Testing::describePageCall);
                    EXPECT_EQ(page.messages, fresh.messages);
                    // A banner that a load showed stays when a focused page at the bottom reads, where a
                    // load of the read conversation shows none.
                    if (!(cloud && focused && atBottom)) {
                        EXPECT_EQ(shownButton(kMessages, calls), shownButton(kMessages, freshCalls));
                    }
                    EXPECT_EQ(shownButton(kReplies, calls), shownButton(kReplies, freshCalls));
                    // Written-out texts are compared here as well, because the kept and the fresh
                    // viewer could otherwise agree on the same wrong button.
                    if (cloud && !focused && atBottom) {
                        EXPECT_EQ(shownButton(kMessages, calls),
                                  *banner ? kMessages + std::string(banner) : "");
                        EXPECT_EQ(shownButton(kReplies, calls),
                                  *replies ? kReplies + std::string(replies) : "");
                    }
                }
            }
        }
    }
}

// "x", at 25000, is after the read time from the start, so it was news before its id changed. The
// banner leads to the earlier "c", which the change does not touch, and therefore no banner call
// may follow, whether the time stays or moves to 26000.
TEST_F(CloudBannersTest, AMessageThatWasNewsAlreadyArrivesNotAgainWhenItGetsANewId) {
    for (const std::optional<std::int64_t> time :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(26000)}) {
        SCOPED_TRACE(time ? "with a later time" : "alone");
        Testing::ViewerFixture cloud({.cloudMode = true});
        cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
        cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20000, .text = "hi"});
        cloud.chat->add({.id = "c", .from = "ann@example.com", .time = 22000, .text = "news"});
        cloud.chat->add({.id = "x", .from = "ann@example.com", .time = 25000, .text = "news"});
        cloud.chat->setReadState(false, 20000);
        // Loading at "a" puts the unread messages below the reader, hence "bottom" instead of
        // "top".
        cloud.viewer->loadConversation("c1", "a");
        EXPECT_EQ(lastOf("updateNewMessagesButton", cloud.pageCalls()), "updateNewMessagesButton(bottom, c)");

        cloud.chat->changeId("x", "X", time);
        EXPECT_THAT(bannerCalls(cloud.pageCalls()), IsEmpty());
        EXPECT_EQ(lastOf("updateNewMessagesButton", freshLoadCalls("c1", "a")),
                  "updateNewMessagesButton(bottom, c)");
    }
}

TEST_F(CloudBannersTest, AReplyThatAnIdChangeMovesInTimeLeavesTheButtonAsAFreshLoadShowsIt) {
    // Read up to "b"; "x" and "z" are unread replies to "a", and "x" gets the id "X" at the time given.
    const struct {
        // The new time decides both the first unread reply and the last change. At 30000 "X" falls
        // behind "z", so "z" leads and the change is 30. At 15000 "X" counts as read, which leaves
        // "z" with 23. At 21000 "X" is still ahead of "z", whose 23 is the last change.
        std::int64_t time;
        const char* button;
    } cases[] = {
        {30000,
         R"(updateNewReplyButton(top, [{"firstReplyID": "z", "lastChangeTimestamp": "30", "isRead": false}]))"},
        {15000,
         R"(updateNewReplyButton(top, [{"firstReplyID": "z", "lastChangeTimestamp": "23", "isRead": false}]))"},
        {21000,
         R"(updateNewReplyButton(top, [{"firstReplyID": "X", "lastChangeTimestamp": "23", "isRead": false}]))"},
    };
    for (const auto& [time, button] : cases) {
        SCOPED_TRACE(time);
        Testing::ViewerFixture cloud({.cloudMode = true});
        cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
        cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20000, .text = "hi"});
        cloud.chat->add({.id = "x", .parent = "a", .from = "bob@example.com", .time = 22000, .text = "news"});
        cloud.chat->add({.id = "z", .parent = "a", .from = "bob@example.com", .time = 23000, .text = "news"});
        cloud.chat->setReadState(false, 20000);
        cloud.viewer->loadConversation("c1");
        cloud.pageCalls();

        cloud.chat->changeId("x", "X", time);
        EXPECT_EQ(lastOf("updateNewReplyButton", cloud.pageCalls()), button);
        EXPECT_EQ(lastOf("updateNewReplyButton", freshLoadCalls()), button);
    }
}

TEST_F(CloudBannersTest, ARemovedMessageThatTheBannerLeadsToLeavesItWhereAFreshLoadPutsIt) {
    // Read up to "b"; "c" and "d" are news, "r" is a reply to "c" and news too.
    const struct {
        // Without "c" the banner passes over "r", a reply, and goes on to "d". Without "d" it
        // stays at "c". Without "b" the last read message is "a", and "c" is still the first after
        // it.
        const char* removed;
        const char* banner;
    } cases[] = {
        {"c", "updateNewMessagesButton(top, d)"},
        {"d", "updateNewMessagesButton(top, c)"},
        {"b", "updateNewMessagesButton(top, c)"},
    };
    for (const auto& [removed, banner] : cases) {
        SCOPED_TRACE(removed);
        Testing::ViewerFixture cloud({.cloudMode = true});
        cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
        cloud.chat->add({.id = "b", .from = "ann@example.com", .time = 20000, .text = "hi"});
        cloud.chat->add({.id = "c", .from = "ann@example.com", .time = 22000, .text = "news"});
        cloud.chat->add({.id = "r", .parent = "c", .from = "bob@example.com", .time = 23000, .text = "news"});
        cloud.chat->add({.id = "d", .from = "ann@example.com", .time = 25000, .text = "news"});
        cloud.chat->setReadState(false, 20000);
        cloud.viewer->loadConversation("c1");
        EXPECT_EQ(lastOf("updateNewMessagesButton", cloud.pageCalls()), "updateNewMessagesButton(top, c)");

        cloud.chat->remove(removed);
        const std::vector<std::string> calls = cloud.pageCalls();
        const std::string shown = lastOf("updateNewMessagesButton", calls);
        // No call means that the button stays as the load showed it, so the earlier text stands
        // in. For the removal of "c" that text differs from the expected one, so a missing call is
        // still noticed.
        EXPECT_EQ(shown.empty() ? "updateNewMessagesButton(top, c)" : shown, banner);
        EXPECT_EQ(lastOf("updateNewMessagesButton", freshLoadCalls()), banner);
    }
    // Without news left, the button goes, as a fresh load shows none.
    Testing::ViewerFixture cloud({.cloudMode = true});
    cloud.chat->add({.id = "a", .from = "ann@example.com", .time = 10000, .text = "hi"});
    cloud.chat->add({.id = "c", .from = "ann@example.com", .time = 22000, .text = "news"});
    cloud.chat->setReadState(false, 20000);
    cloud.viewer->loadConversation("c1");
    cloud.pageCalls();
    cloud.chat->remove("c");
    // The button is on show and has to be hidden by a call, here without an id because no message
    // is left to lead to.
    EXPECT_EQ(lastOf("updateNewMessagesButton", cloud.pageCalls()), "updateNewMessagesButton(none, )");
    EXPECT_EQ(lastOf("updateNewMessagesButton", freshLoadCalls()), "");
}

// `testing::Bool()` gives false and true. The last argument names the two runs "Chat" and "Cloud"
// in the test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Modes, ViewerBannersTest, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "Cloud" : "Chat"; });

}  // namespace
}  // namespace VaskelUnified
