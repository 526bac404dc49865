/*
 * Measures what it costs to turn stored messages into page HTML, and prints how the costs compare.
 * Registration and measurement are two separate stages: run first builds the conversations and
 * hands each piece of work to add under a name, then passes a list of ratios to runAndPrintRatios,
 * which refer to those names as plain strings. Single messages go through Page, which keeps its
 * caches between calls, and whole transcripts go through AutoSaveBuilder. What the registered work
 * refers to must therefore stay alive until run's last call returns.
 */
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>
#include <logging/VaskelLog.h>

#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"
#include "messageviewer/MessageBuilder/MessageBuilder.h"
#include "messageviewer/ParticipantCache/ParticipantCache.h"
#include "messageviewer/ThumbnailCache/ThumbnailCache.h"
#include "support/ChatText.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

namespace VaskelUnified::Bench {
namespace {

// The benchmark names and ratio titles below say 1 MB in so many words, so a change here needs a
// change there.
constexpr std::size_t kLargeSize = std::size_t{1024} * 1024;
const std::vector<std::string> kSenders = {"ann@example.com", "bob@example.com", "me@example.com"};

// Joins whole units and stops before one would pass `size`, so no unit is cut. The 18 characters
// of "<blockquote <b <i " fit 58,254 times and give 1,048,572 bytes. The unit must not be empty,
// or the loop would not end.
std::string repeated(std::string_view unit, std::size_t size = kLargeSize) {
    std::string text;
    while (text.size() + unit.size() <= size) {
        text += unit;
    }
    return text;
}

/// Mentions of ever more people, all of one length: about 11,400 in a megabyte.
std::string distinctMentions() {
    std::string text;
    for (int number = 0;; ++number) {
        std::string digits = std::to_string(number);
        // Pads with zeros, so 7 becomes 000007 and each mention has 92 characters. The text is
        // full long before a seventh digit, at which 6 - digits.size() would wrap round.
        digits.insert(0, 6 - digits.size(), '0');
        const std::string mention = R"(<mention displayType="mention" type="person" uri="u)" + digits +
                                    R"(@example.com">User )" + digits + "</mention>";
        if (text.size() + mention.size() > kLargeSize) {
            return text;
        }
        text += mention;
    }
}

// The list shares the message with the caller; just the pointer is copied.
MessageList single(const std::shared_ptr<ConversationMessage>& message) {
    return std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(1, message);
}

/// One chat of the viewer in the cloud, with its caches.
struct Page {
    Page() { participants->initialize(); }

    // Each call makes a builder of its own, so its construction is part of the measured time,
    // while both caches carry over from call to call.
    std::string render(const std::shared_ptr<InstantMessageConversation>& conversation,
                       const std::shared_ptr<ConversationMessage>& message) const {
        return MessageBuilder(nullptr, participants, thumbnails, conversation, BuilderMode::Cloud)
            .buildMessages(single(message));
    }

    const std::shared_ptr<ParticipantCache> participants = std::make_shared<ParticipantCache>();
    const std::shared_ptr<ThumbnailCache> thumbnails = std::make_shared<ThumbnailCache>();
};

/// `count` text messages of the mix from three people, a minute apart, their bodies made by the text
/// pipeline.
MessageList addMix(InMemory::ConversationImpl& chat, std::size_t count) {
    std::vector<InMemory::Message> messages;
    std::size_t index = 0;
    for (const std::string& body : messageMix(count)) {
        messages.push_back({.id = "m" + std::to_string(index),
                            .from = kSenders[index % kSenders.size()],
                            .time = std::int64_t{1'700'000'000'000'000} + std::int64_t{60'000'000} * index,
                            .text = body});
        ++index;
    }
    return chat.addAll(std::move(messages));
}

// Registering runs nothing yet. The closure keeps its own copy of `work`, which thus outlives the
// loop or scope that made it.
template <class Work>
void add(const std::string& name, Work work) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the library owns what is registered
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for ([[maybe_unused]] const auto iteration : state) {
            work();
        }
    })->Unit(benchmark::kMillisecond);
}

int run(int argc, char** argv) {
    VaskelLog_setLevel(VaskelLogLevel::Error);
    InMemory::Services services({.cloudMode = true});
    // Made now, so that the conversations hand their texts to its pipeline.
    HalvaneFactory::getInstance()->getTextProcessor();
    // The work below captures this by reference, so it has to stay a local of run, alive while the
    // benchmarks run.
    const Page page;

    const auto mixChat = services.conversations->create({.id = "mix"});
    const MessageList mix = addMix(*mixChat, 1000);
    // The yardstick for Render, which walks the same list. The cast is not checked, so the mix may
    // hold nothing but InstantMessage objects.
    add("Copy", [=] {
        for (const auto& message : *mix) {
            benchmark::DoNotOptimize(
                copyThroughLibxml2(std::dynamic_pointer_cast<InstantMessage>(message)->getBody()));
        }
    });
    add("Render", [=, &page] {
        for (const auto& message : *mix) {
            benchmark::DoNotOptimize(page.render(mixChat, message));
        }
    });
    std::vector<Ratio> ratios{{"a text message in the cloud, in copies of its body", "Render", "Copy", 10}};

    const auto bigChat = services.conversations->create({.id = "big"});
    struct Body {
        std::string name;
        std::string text;
        double atMost;  ///< times the ordinary body, which has none
    };
    // Ordinary is the yardstick of the others. Its 0 is not used as a limit, because the loop
    // below makes no ratio for it.
    const std::vector<Body> bodies = {
        {"Ordinary", repeated("<p>Shall we meet at <b>ten</b>? See you then.</p>"), 0},
        {"UnclosedTags", repeated("<blockquote <b <i "), 10},
        {"UnclosedMentions", repeated("<mention displayType=\"mention\" "), 10},
        {"Mentions", repeated(R"(<mention displayType="mention" type="person" uri="a@b">A</mention>)"), 10},
        {"DistinctMentions", distinctMentions(), 50},
        {"Quotes", repeated("<blockquote>a"), 10},
    };
    for (const auto& [name, body, atMost] : bodies) {
        // The markup goes in as .body, where addMix fills .text for the pipeline.
        const auto message = bigChat->add({.id = name, .from = "ann@example.com", .body = body});
        add("Body1MB/" + name, [=, &page] { benchmark::DoNotOptimize(page.render(bigChat, message)); });
        if (name != "Ordinary") {
            ratios.push_back({"a body of 1 MB (" + name + ") against ordinary text", "Body1MB/" + name,
                              "Body1MB/Ordinary", atMost});
        }
    }

    for (const std::size_t count : {10'000, 100'000}) {
        const auto chat = services.conversations->create({.id = "saved" + std::to_string(count)});
        const MessageList messages = addMix(*chat, count);
        add("Transcript/" + std::to_string(count),
            [=] { benchmark::DoNotOptimize(AutoSaveBuilder(nullptr, chat).getMessagesHTML(messages)); });
    }
    // Ten times the messages should take about ten times as long. A limit of 15 leaves room for
    // noise, while a cost that grows with the square would come to about 100.
    ratios.push_back({"a transcript of 100,000 messages against one of 10,000", "Transcript/100000",
                      "Transcript/10000", 15});
    return runAndPrintRatios(argc, argv, ratios);
}

}  // namespace
}  // namespace VaskelUnified::Bench

int main(int argc, char** argv) {
    return VaskelUnified::Bench::run(argc, argv);
}
