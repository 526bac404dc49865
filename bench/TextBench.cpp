#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>
#include <logging/VaskelLog.h>
#include "support/ChatText.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

namespace VaskelUnified::Bench {
namespace {

using Messages = std::vector<std::string>;

constexpr std::size_t kLargeSize = std::size_t{64} * 1024;

std::string repeated(std::string_view piece, std::size_t size = kLargeSize) {
    std::string text;
    while (text.size() + piece.size() <= size) {
        text += piece;
    }
    return text;
}

/// Words just short enough to be searched for links, each in a text node of its own.
std::string longWords(std::string_view piece, std::string_view ending) {
    return repeated(repeated(piece, 1990 - ending.size()).append(ending).append("<br/>"));
}

std::string manyAttributes() {
    std::string tag = "<p";
    for (int number = 0; tag.size() < kLargeSize; ++number) {
        tag += " a" + std::to_string(number) + "=''";
    }
    return tag + "/>";
}

std::vector<std::pair<std::string, std::string>> hostileMessages() {
    return {{"Letters", longWords("a", "@.")},
            {"Dots", longWords("a.", "@")},
            {"AtSigns", longWords("a@", ".")},
            {"Digits", longWords("1-", "x")},
            {"Paths", longWords(R"(\\a)", "|")},
            {"ShortLinks", repeated(repeated("www.a.bc ", 1990) + "<br/>")},
            {"ShortWords", repeated(repeated(";a@.co11111111a. tel:im:a@a.a.co1 ", 1990) + "<br/>")},
            {"Href", "<a href='http://" + repeated("a.") + "^'>x</a>"},
            {"Anchors", repeated("<a href='http://a.bc'>x</a>")},
            {"Emoticons", repeated(":) ")},
            {"Spans", repeated("x<span>y</span>")},
            {"TextNodes", repeated("x<br/>")},
            {"Attributes", manyAttributes()}};
}

/// For the emoticon replacer as the framework calls it, on markup as it comes.
std::vector<std::pair<std::string, std::string>> hostileMarkup() {
    return {{"UnclosedTags", repeated("<")},
            {"UnclosedQuotes", repeated("<'")},
            {"Entities", repeated("&a")},
            {"Anchors", repeated("<a href='x'>:)</a>")},
            {"FacesBesideAnchors", repeated("<a/><b>:)</b>")}};
}

Messages ordinaryChat() {
    Messages messages;
    std::size_t size = 0;
    for (const std::string& message : messageMix(2000)) {
        if ((size += message.size()) <= kLargeSize) {
            messages.push_back(message);
        }
    }
    return messages;
}

template <class Work>
benchmark::internal::Benchmark* add(const std::string& name, const Messages& messages, Work work) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the library owns what is registered
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [=](benchmark::State& state) {
                                            for ([[maybe_unused]] const auto iteration : state) {
                                                for (const std::string& message : messages) {
                                                    benchmark::DoNotOptimize(work(message));
                                                }
                                            }
                                        })
        ->Unit(benchmark::kMillisecond);
}

int run(int argc, char** argv) {
    VaskelLog_setLevel(VaskelLogLevel::Error);
    const InMemory::Services services;
    configure(*HalvaneFactory::getInstance()->getTextProcessor());
    const auto preprocess =
        [pipeline = services.conversations->textCallbacks->all().front()](const std::string& message) {
            return pipeline->preprocessRichText(message, false, false, false);
        };

    add("Copy", messageMix(kTimedMixSize), copyThroughLibxml2);
    add("Preprocess", messageMix(kTimedMixSize), preprocess);
    std::vector<Ratio> ratios{{"preprocessRichText, in copies per message", "Preprocess", "Copy", 7}};
    // The peer is what a web client would do: sanitize-html, then linkify-html. It runs in a process of its
    // own, at another time, so each side takes the fastest of many short runs, whatever the options say.
    for (const ChatCategory category : kChatCategories) {
        const std::string name(nameOf(category));
        add("Preprocess/" + name, messageMix(kTimedMixSize, category), preprocess)
            ->Repetitions(kPeerRuns)
            ->MinTime(kPeerRunSeconds);
        ratios.push_back({.title = "preprocessRichText (" + name + ") against the peer",
                          .measured = "Preprocess/" + name,
                          .yardstick = "Peer/" + name,
                          .atMost = 0.7,
                          .elapsed = true});
    }

    add("Ordinary64KB", ordinaryChat(), preprocess);
    for (const auto& [name, message] : hostileMessages()) {
        add("Hostile64KB/" + name, {message}, preprocess);
        ratios.push_back(
            {"hostile (" + name + ") against ordinary chat", "Hostile64KB/" + name, "Ordinary64KB", 50});
    }

    const auto replaceEmoticons =
        [pipeline = services.conversations->textCallbacks->all().front()](const std::string& message) {
            return pipeline->replaceEmoticons(message);
        };
    add("EmoticonsOrdinary64KB", ordinaryChat(), replaceEmoticons);
    for (const auto& [name, message] : hostileMarkup()) {
        add("EmoticonsHostile64KB/" + name, {message}, replaceEmoticons);
        ratios.push_back({"hostile markup (" + name + ") against ordinary chat, for emoticons",
                          "EmoticonsHostile64KB/" + name, "EmoticonsOrdinary64KB", 50});
    }

    const auto keywords = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"meeting", "next week", "Tuesday"});
    const auto highlight = [pipeline = services.conversations->textCallbacks->all().front(),
                            keywords](const std::string& message) {
        return pipeline->highlightKeywordsEx(keywords, message);
    };
    add("HighlightOrdinary64KB", ordinaryChat(), highlight);
    add("HighlightHostile64KB/Spaces", {repeated(" ")}, highlight);
    ratios.push_back({"hostile (Spaces) against ordinary chat, for highlights", "HighlightHostile64KB/Spaces",
                      "HighlightOrdinary64KB", 50});
    return runAndPrintRatios(argc, argv, ratios);
}

}  // namespace
}  // namespace VaskelUnified::Bench

int main(int argc, char** argv) {
    return VaskelUnified::Bench::run(argc, argv);
}
