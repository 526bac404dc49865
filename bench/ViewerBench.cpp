// What one arrival and one load cost a viewer as its conversation grows, against a plain copy of the
// conversation's ids; and what a viewer holds per message, and leaves behind once it is released.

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

namespace {

/// The bytes that the program holds on the heap, counted by the allocator's own sizes.
std::atomic<long long> liveBytes = 0;

void* allocate(std::size_t size) {
    void* const memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) {
        throw std::bad_alloc();
    }
    liveBytes += static_cast<long long>(malloc_usable_size(memory));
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
                            .time = i * 1000,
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

void arrive(benchmark::State& state, const std::shared_ptr<InMemory::ConversationImpl>& chat) {
    // Later than every message, and new in each repetition, which runs on the same conversation: the
    // conversation would turn a known id away, and the viewer would then have nothing to do.
    static std::int64_t next = 1000000000;
    const auto viewer = makeViewer();
    viewer->loadConversation(chat->getConversationId());
    for ([[maybe_unused]] const auto iteration : state) {
        ++next;
        chat->add({.id = longId(next), .from = "ann@example.com", .time = next * 1000, .body = "new"});
    }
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

    const double perMessage = static_cast<double>(loaded - before) / kCount;
    std::printf("%-72s %7.1f  (at most 200)%s\n",
                "bytes that a viewer holds per message, with 36-character ids", perMessage,
                perMessage > 200 ? "  MISSED" : "");
    std::printf("%-72s %7lld  (under 1024)%s\n", "bytes that a released viewer leaves behind", after - before,
                after - before >= 1024 ? "  MISSED" : "");
    services.conversations->remove("memory");
}

int run(int argc, char** argv) {
    VaskelLog_setLevel(VaskelLogLevel::Error);
    InMemory::Services services;
    printMemory(services);

    for (const std::int64_t count : {10000, 100000}) {
        const auto chat = makeConversation(services, "c" + std::to_string(count), count);
        const std::string size = "/" + std::to_string(count);
        benchmark::RegisterBenchmark(("CopyIds" + size).c_str(), copyIds, chat)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Arrival" + size).c_str(), arrive, chat)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Load" + size).c_str(), load, chat)->Unit(benchmark::kMicrosecond);
    }
    return runAndPrintRatios(
        argc, argv,
        {{"one arrival at 10,000 messages, in copies of the ids at 10,000", "Arrival/10000", "CopyIds/10000",
          4},
         {"one arrival at 100,000 messages, in arrivals at 10,000", "Arrival/100000", "Arrival/10000", 15},
         {"one load at 10,000 messages, in copies of the ids at 10,000", "Load/10000", "CopyIds/10000", 4},
         {"one load at 100,000 messages, in loads at 10,000", "Load/100000", "Load/10000", 15}});
}

}  // namespace
}  // namespace VaskelUnified::Bench

int main(int argc, char** argv) {
    return VaskelUnified::Bench::run(argc, argv);
}
