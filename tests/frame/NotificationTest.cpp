/*
 * Checks how callbacks are connected, called and dropped, first on one thread and then on two. A
 * notifier owns its connections and hands out weak pointers to them, while NotificationHelper
 * holds its listeners weakly and leaves owning them to the caller. Several tests change the list
 * from inside a call, because real callbacks may do so. The last test covers the lock, which one
 * thread may take repeatedly.
 */
#include <gmock/gmock.h>
#include <halvane/PropertyNotifierImpl.h>

#include "frame/NotificationHelper.h"

#include <atomic>
#include <thread>

namespace VaskelUnified {
namespace {

TEST(PropertyNotifier, FiresInOrderOfConnectingUntilDisconnected) {
    PropertyNotifierImpl notifier;
    std::string calls;
    EXPECT_TRUE(notifier.isEmpty());
    const auto first = notifier.connect([&] { calls += 'a'; });
    notifier.connect([&] { calls += 'b'; });
    notifier.fire();

    first.lock()->disconnect();
    // The notifier held the only owning pointer, so disconnecting also ends the connection's life.
    EXPECT_TRUE(first.expired());
    PropertyNotifierImpl copy = notifier;
    // A copy shares its connections with the original: c is connected to the copy but called when
    // the original fires.
    copy.connect([&] { calls += 'c'; });
    notifier.fire();
    EXPECT_EQ(calls, "abbc");
}

TEST(PropertyNotifier, AFunctionMayDisconnectConnectAndReleaseTheNotifier) {
    auto notifier = std::make_shared<PropertyNotifierImpl>();
    std::string calls;
    std::weak_ptr<PropertyNotifierConnection> own;
    std::weak_ptr<PropertyNotifierConnection> later;
    // Releases the notifier while it is firing and then still uses its captures, so firing must
    // keep both the function and the list alive until it is done.
    own = notifier->connect([&] {
        own.lock()->disconnect();
        later.lock()->disconnect();
        notifier->connect([&] { calls += "new "; });
        notifier.reset();
        calls += "own ";
    });
    later = notifier->connect([&] { calls += "later "; });
    // An owning pointer, so that the connection can still be asked after the notifier is gone.
    const auto last = notifier->connect([&] { calls += "last"; }).lock();

    notifier->fire();
    // The later function was disconnected before its turn, and the new one came after firing had
    // begun; neither is called.
    EXPECT_EQ(calls, "own last");
    EXPECT_TRUE(last->connected());
    last->disconnect();
    EXPECT_FALSE(last->connected());
}

struct Listener {
    std::function<void(const std::string&)> action;
    void hear(const std::string& text) const { action(text); }
};

TEST(NotificationHelper, CallsEachLiveListenerOnceWithTheOriginalArguments) {
    NotificationHelper<Listener> publisher;
    std::string calls;
    std::string argument = "1";
    const auto named = [&](char name) {
        return std::make_shared<Listener>(
            Listener{[&calls, name](const auto& text) { calls += name + text; }});
    };
    auto dying = named('d');
    // Runs between a and the others: it ends a listener that is still waiting and changes the
    // caller's argument.
    const auto meddler = std::make_shared<Listener>(Listener{[&](const auto&) {
        dying.reset();
        argument = "2";
    }});
    const auto a = named('a');
    const auto b = named('b');
    // a is added twice and the last entry is null; neither may lead to an extra call.
    for (const auto& listener : {a, meddler, dying, a, b, std::shared_ptr<Listener>()}) {
        publisher.addCallback(listener);
    }

    const std::size_t toldFirst = publisher.notify(&Listener::hear, argument);
    publisher.removeCallback(a);
    publisher.removeCallback(nullptr);
    const std::size_t toldThen = publisher.notify(&Listener::hear, argument);
    // In the first round b still hears "1", although the argument is "2" by then. The second round
    // reaches the meddler and b, which adds "b2".
    EXPECT_EQ(calls, "a1b1b2");
    EXPECT_EQ(toldFirst, 3);  // not the one that went before its turn
    EXPECT_EQ(toldThen, 2);
}

// The viewer's list hears of finished thumbnails on a pool thread while the client adds and removes
// its callbacks.
TEST(NotificationHelper, ListenersMayComeAndGoWhileAnotherThreadNotifies) {
    NotificationHelper<Listener> publisher;
    std::atomic<int> heard = 0;
    const auto steady = std::make_shared<Listener>(Listener{[&](const auto&) { ++heard; }});
    publisher.addCallback(steady);
    std::thread notifier([&] {
        for (int i = 0; i < 2'000; ++i) {
            publisher.notify(&Listener::hear, std::string("ready"));
        }
    });
    for (int i = 0; i < 2'000; ++i) {
        const auto passing = std::make_shared<Listener>(Listener{[](const auto&) {}});
        publisher.addCallback(passing);
        publisher.removeCallback(passing);
    }
    notifier.join();
    // The steady listener misses no round and hears none twice, however the list changes
    // meanwhile.
    EXPECT_EQ(heard, 2'000);
}

TEST(Mutex, IsReentrantAndExcludesOtherThreads) {
    Mutex mutex;
    // A plain int on purpose of the check: if the lock let both threads in, increments could be
    // lost and the total fall short of 100,000.
    int count = 0;
    const auto work = [&] {
        for (int i = 0; i < 50'000; ++i) {
            const ScopedLock outer(mutex);
            // The same thread already holds the mutex here, so a lock that is not reentrant would
            // block or report an error.
            EXPECT_EQ(mutex.lock(), 0);
            EXPECT_EQ(mutex.unlock(), 0);
            ++count;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(count, 100'000);
}

}  // namespace
}  // namespace VaskelUnified
