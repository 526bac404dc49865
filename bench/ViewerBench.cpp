// What one arrival, change, removal and load cost a viewer as its conversation grows, against a plain
// copy of the conversation's ids, also an arrival that the new-message banner cannot carry; what a viewer
// holds per message, what one arrival takes on top, and what a released viewer leaves behind.

#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>
#include <logging/VaskelLog.h>

#include "support/Ratios.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

/// The bytes that the program holds on the heap, counted by the allocator's own sizes, and the most
/// that it has held since the last reset.
std::atomic<long long> liveBytes = 0;
std::atomic<long long> peakBytes = 0;

void* allocate(std::size_t size) {
    void* const memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) {
        throw std::bad_alloc();
    }
    const long long live = liveBytes += static_cast<long long>(malloc_usable_size(memory));
    for (long long peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return memory;
}

void release(void* memory) noexcept {
    if (memory) {
        liveBytes -= static_cast<long long>(malloc_usable_size(memory));
        std::free(memory);
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    release(memory);
}

namespace VaskelUnified::Bench {
namespace {

/// A page that runs nothing and keeps nothing.
class NullPage : public IBrowserAdapter {
public:
    void executeScript(std::string /*script*/) override {}
};

/// 36 characters, as the server's ids have.
std::string longId(std::int64_t number) {
    char id[40];
    std::snprintf(id, sizeof id, "%08lld-0000-4000-8000-%012lld",
                  static_cast<long long>(number / 1000000000000),
                  static_cast<long long>(number % 1000000000000));
    return id;
}

/// A conversation of `count` messages, one in ten a reply to the root before it.
std::shared_ptr<InMemory::ConversationImpl> makeConversation(InMemory::Services& services,
                                                             const std::string& id, std::int64_t count) {
    const auto chat = services.conversations->create({.id = id});
    std::vector<InMemory::Message> messages;
    std::string root;
    for (std::int64_t i = 0; i < count; ++i) {
        const bool reply = i % 10 == 9;
        messages.push_back({.id = longId(i),
                            .parent = reply ? root : "",
                            .from = "ann@example.com",
                            .time = (i + 1) * 1000,
                            .body = "hello"});
        if (!reply) {
            root = messages.back().id;
        }
    }
    chat->addAll(std::move(messages));
    return chat;
}

std::shared_ptr<MessageViewer> makeViewer() {
    auto viewer = HalvaneFactory::getInstance()->createMessageViewer();
    viewer->setBrowserAdapter(std::make_shared<NullPage>());
    viewer->initialize();
    return viewer;
}

/// The yardstick: every message's id and parent id copied into a vector.
void copyIds(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    for ([[maybe_unused]] const auto iteration : state) {
        std::vector<std::pair<std::string, std::string>> ids;
        const MessageList messages = chat->getMessages();
        ids.reserve(messages->size());
        for (const auto& message : *messages) {
            ids.emplace_back(message->getMessageId(), message->getParentMessageId());
        }
        benchmark::DoNotOptimize(ids.data());
    }
}

/// How many messages a benchmark adds or removes before it puts the conversation back, untimed.
constexpr std::size_t kRestoreEvery = 1000;

/// A message later than every other, with an id that no repetition has used: the conversation would
/// turn a known id away, and the viewer would then have nothing to do.
InMemory::Message newestMessage() {
    static std::int64_t next = 1000000000;
    ++next;
    return {.id = longId(next), .from = "ann@example.com", .time = next * 1000, .body = "new"};
}

/// A newest message arrives at each iteration, from `sender` where one is given. Every so often, and at
/// the end, the arrivals are removed untimed, so that the conversation keeps its size.
void addNewestMessages(benchmark::State& state, InMemory::ConversationImpl& chat,
                       const std::string& sender = {}) {
    std::vector<std::string> arrived;
    const auto restore = [&] {
        for (const std::string& id : std::exchange(arrived, {})) {
            chat.remove(id);
        }
        chat.requests = {};
    };
    for ([[maybe_unused]] const auto iteration : state) {
        InMemory::Message message = newestMessage();
        if (!sender.empty()) {
            message.from = sender;
        }
        arrived.push_back(message.id);
        chat.add(std::move(message));
        if (arrived.size() == kRestoreEvery) {
            state.PauseTiming();
            restore();
            state.ResumeTiming();
        }
    }
    restore();
}

void arrive(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    const auto viewer = makeViewer();
    viewer->loadConversation(chat->getConversationId());
    addNewestMessages(state, *chat);
}

/// An edit of the newest message, which the page shows.
void change(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    const auto viewer = makeViewer();
    viewer->loadConversation(chat->getConversationId());
    const std::string newestId = chat->getMessages()->back()->getMessageId();
    for ([[maybe_unused]] const auto iteration : state) {
        chat->edit(newestId, "changed");
    }
}

/// A removal of the newest message, which the page shows, as when the user takes back what they said.
void removeNewest(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    const auto viewer = makeViewer();
    viewer->loadConversation(chat->getConversationId());
    std::vector<std::string> spare;
    const auto addSpare = [&] {
        std::vector<InMemory::Message> messages;
        for (std::size_t i = 0; i < kRestoreEvery; ++i) {
            messages.push_back(newestMessage());
            spare.push_back(messages.back().id);
        }
        chat->addAll(std::move(messages));
    };
    addSpare();
    for ([[maybe_unused]] const auto iteration : state) {
        if (spare.empty()) {
            state.PauseTiming();
            addSpare();
            state.ResumeTiming();
        }
        chat->remove(spare.back());
        spare.pop_back();
    }
    for (const std::string& id : spare) {
        chat->remove(id);
    }
}

/// Who sends what arrives while the page stands above the newest message in the cloud, and so when the
/// user last read the conversation: neither lets the new-message banner show.
enum class Unseen {
    /// The user, who had read everything before.
    OwnNews,
    /// Somebody else, to a conversation last read before the first message that is loaded.
    ReadBeforeLoaded,
};

template <Unseen kCase>
void arriveScrolledUp(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    const auto system = std::dynamic_pointer_cast<InMemory::SystemServiceImpl>(
        ServiceFactory::getInstance()->getService<SystemService>());
    system->cloudMode = true;
    const bool wasRead = chat->isRead();
    const std::int64_t lastReadTime = chat->getLastReadTime();
    const MessageList messages = chat->getMessages();
    const std::string firstId = messages->front()->getMessageId();
    if constexpr (kCase == Unseen::OwnNews) {
        chat->setReadState(true, messages->back()->getTimestamp());
    } else {
        chat->setReadState(false, messages->front()->getTimestamp() - 1);
    }
    const auto viewer = makeViewer();
    viewer->loadConversation(chat->getConversationId());
    viewer->handleJavascriptRequest(R"({"name":"recordConversationState","params":{"conversationId":")" +
                                    chat->getConversationId() + R"(","messageId":")" + firstId +
                                    R"(","offset":0}})");

    addNewestMessages(state, *chat, kCase == Unseen::OwnNews ? "me@example.com" : "");
    chat->setReadState(wasRead, lastReadTime);
    system->cloudMode = false;
}

void load(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    const auto viewer = makeViewer();
    for ([[maybe_unused]] const auto iteration : state) {
        viewer->loadConversation(chat->getConversationId());
    }
}

void printMemory(InMemory::Services& services) {
    constexpr std::int64_t kCount = 10000;
    const auto chat = makeConversation(services, "memory", kCount);
    makeViewer()->loadConversation("memory");  // what a process makes once, such as the shared caches

    const long long before = liveBytes;
    auto viewer = makeViewer();
    viewer->loadConversation("memory");
    const long long loaded = liveBytes;
    viewer.reset();
    const long long after = liveBytes;

    viewer = makeViewer();
    viewer->loadConversation("memory");
    chat->add(newestMessage());  // the first arrival, which may make what later ones reuse
    const long long settled = liveBytes;
    peakBytes = settled;
    chat->add(newestMessage());
    const long long arrivalPeak = peakBytes - settled;

    const double perMessage = static_cast<double>(loaded - before) / kCount;
    const double arrivalPerMessage = static_cast<double>(arrivalPeak) / kCount;
    std::printf("%-72s %7.1f  (at most 200)%s\n",
                "bytes that a viewer holds per message, with 36-character ids", perMessage,
                perMessage > 200 ? "  MISSED" : "");
    // A second list of the records would take about as much again as the viewer holds.
    std::printf("%-72s %7.1f  (at most 10)%s\n", "bytes per message that one arrival takes at its peak",
                arrivalPerMessage, arrivalPerMessage > 10 ? "  MISSED" : "");
    std::printf("%-72s %7lld  (under 1024)%s\n", "bytes that a released viewer leaves behind", after - before,
                after - before >= 1024 ? "  MISSED" : "");
    services.conversations->remove("memory");
}

int run(int argc, char** argv) {
    VaskelLog_setLevel(VaskelLogLevel::Error);
    InMemory::Services services;
    printMemory(services);

    using Benchmark = void (*)(benchmark::State&, const std::shared_ptr<InMemory::ConversationImpl>&);
    const auto add = [&](const std::vector<std::pair<std::string, Benchmark>>& benchmarks,
                         std::int64_t count) {
        // The benchmarks of one list share a conversation, which each leaves as it found it.
        const auto chat = makeConversation(services, benchmarks.front().first + std::to_string(count), count);
        for (const auto& [name, function] : benchmarks) {
            benchmark::RegisterBenchmark((name + "/" + std::to_string(count)).c_str(), function, chat)
                ->Unit(benchmark::kMicrosecond);
        }
    };
    for (const std::int64_t count : {10000, 100000}) {
        add({{"CopyIds", copyIds}, {"Load", load}}, count);
    }
    for (const std::int64_t count : {10000, 1000000}) {
        add({{"Arrival", arrive},
             {"Change", change},
             {"Removal", removeNewest},
             {"ScrolledUpOwnArrival", arriveScrolledUp<Unseen::OwnNews>},
             {"ScrolledUpArrivalReadBefore", arriveScrolledUp<Unseen::ReadBeforeLoaded>}},
            count);
    }
    return runAndPrintRatios(
        argc, argv,
        {{"one arrival at 10,000 messages, in copies of the ids at 10,000", "Arrival/10000", "CopyIds/10000",
          4},
         {"one arrival at 1,000,000 messages, in arrivals at 10,000", "Arrival/1000000", "Arrival/10000", 3},
         {"one change at 1,000,000 messages, in changes at 10,000", "Change/1000000", "Change/10000", 3},
         {"one removal at 1,000,000 messages, in removals at 10,000", "Removal/1000000", "Removal/10000", 3},
         {"scrolled up, the user's own arrival at 1,000,000, in ones at 10,000",
          "ScrolledUpOwnArrival/1000000", "ScrolledUpOwnArrival/10000", 3},
         {"scrolled up, read before all, an arrival at 1,000,000, in ones at 10,000",
          "ScrolledUpArrivalReadBefore/1000000", "ScrolledUpArrivalReadBefore/10000", 3},
         {"one load at 10,000 messages, in copies of the ids at 10,000", "Load/10000", "CopyIds/10000", 4},
         {"one load at 100,000 messages, in loads at 10,000", "Load/100000", "Load/10000", 12}});
}

}  // namespace
}  // namespace VaskelUnified::Bench

int main(int argc, char** argv) {
    return VaskelUnified::Bench::run(argc, argv);
}
