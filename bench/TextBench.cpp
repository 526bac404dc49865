/*
 * Measures the text pipeline on ordinary chat, on hostile messages and on hostile markup, and
 * prints how the costs compare. Small generators build the texts, add registers one piece of work
 * over a list of them, and run pairs each measured name with a yardstick name in a list of ratios.
 * Hostile and ordinary texts are paired at about equal total size, so a ratio shows the cost per
 * character and not the amount of text. The text processor is configured before any work is
 * registered, and the timing waits for the final call to runAndPrintRatios.
 */
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>
#include <logging/VaskelLog.h>
#include "support/ChatText.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <functional>

namespace VaskelUnified::Bench {
namespace {

using Messages = std::vector<std::string>;

constexpr std::size_t kLargeSize = std::size_t{64} * 1024;
/// Hostile messages and ordinary chat are also measured at this size, so that any cost that grows
/// faster than the text shows.
constexpr std::size_t kHugeSize = std::size_t{1024} * 1024;

// Whole pieces only, so the result may fall short of `size` by less than one piece. The piece must
// not be empty.
std::string repeated(std::string_view piece, std::size_t size = kLargeSize) {
    std::string text;
    while (text.size() + piece.size() <= size) {
        text += piece;
    }
    return text;
}

/// Words just short enough to be searched for links, each in a text node of its own.
std::string longWords(std::string_view piece, std::string_view ending, std::size_t size) {
    // The ending counts towards the 1990 characters, and must be shorter than that. For "a." and
    // "@", 994 pieces make 1988 characters, the ending 1989 and the break 1994, which fits 32
    // times into 64 KB.
    return repeated(repeated(piece, 1990 - ending.size()).append(ending).append("<br/>"), size);
}

/// One element with attributes up to that size, or with that many.
std::string manyAttributes(std::size_t size, int most = INT_MAX) {
    // The number in each name keeps the names distinct, since XML allows no attribute twice in one
    // element. The size is checked before an attribute is added, so the result can pass it by the
    // last attribute and the "/>". With `most` at 256 the element has 1942 characters, and 33 of
    // them fit into 64 KB.
    std::string tag = "<p";
    for (int number = 0; tag.size() < size && number < most; ++number) {
        tag += " a" + std::to_string(number) + "=''";
    }
    return tag + "/>";
}

// Pairs of a name and one message of about `size` characters. The name becomes part of a benchmark
// name and must be unique within the list. Texts wrapped round a repeated part may pass `size` by
// their wrapping; LeftOutStyles instead holds back 32 characters, enough for the 31 that surround
// its repeated styles.
std::vector<std::pair<std::string, std::string>> hostileMessages(std::size_t size) {
    return {{"Letters", longWords("a", "@.", size)},
            {"Dots", longWords("a.", "@", size)},
            {"AtSigns", longWords("a@", ".", size)},
            {"Digits", longWords("1-", "x", size)},
            {"Paths", longWords(R"(\\a)", "|", size)},
            {"ShortLinks", repeated(repeated("www.a.bc ", 1990) + "<br/>", size)},
            {"ShortWords", repeated(repeated(";a@.co11111111a. tel:im:a@a.a.co1 ", 1990) + "<br/>", size)},
            {"Href", "<a href='http://" + repeated("a.", size) + "^'>x</a>"},
            {"Anchors", repeated("<a href='http://a.bc'>x</a>", size)},
            {"Emoticons", repeated(":) ", size)},
            {"Spans", repeated("x<span>y</span>", size)},
            {"TextNodes", repeated("x<br/>", size)},
            {"Attributes", manyAttributes(size)},
            {"ElementsFullOfAttributes", repeated(manyAttributes(size, 256), size)},
            {"CommentDashes", "<!--" + repeated("--x", size) + "-->"},
            {"CommentDashesInAValue", "<p a='<!--" + repeated("--x", size) + "-->'/>"},
            {"Comments", repeated("<!-- - -->x", size)},
            {"LeftOutStyles",
             "<b style='font-size:96px" + repeated(";padding-top:25%;line-height:0", size - 32) + "'>x</b>"}};
}

/// For the emoticon replacer as the framework calls it, on markup as it comes.
std::vector<std::pair<std::string, std::string>> hostileMarkup(std::size_t size) {
    // Pairs as in hostileMessages, but here the markup need not be well formed. The substr(2)
    // calls drop the "<p" that manyAttributes starts with, so that its attributes continue a tag
    // opened in front of them.
    return {{"UnclosedTags", repeated("<", size)},
            {"UnclosedQuotes", repeated("<'", size)},
            {"Entities", repeated("&a", size)},
            {"Anchors", repeated("<a href='x'>:)</a>", size)},
            {"FacesBesideAnchors", repeated("<a/><b>:)</b>", size)},
            {"Attributes", "<a" + manyAttributes(size).substr(2)},
            // A "<" in a quoted value ends the tag for the XML parser, but not for the HTML parser.
            {"AttributesAfterALessThan", "<a/><p t='<'" + manyAttributes(size).substr(2)},
            {"ElementsFullOfAttributes", repeated(manyAttributes(size, 256), size)},
            {"CommentDashes", "<a/><!--" + repeated("--x", size) + "-->"}};
}

// Collects messages up to `size` characters in total, starting the same 2000 over when one pass is
// too short.
Messages ordinaryChat(std::size_t size) {
    Messages messages;
    std::size_t total = 0;
    while (total < size) {
        for (const std::string& message : messageMix(2000)) {
            // The message that does not fit is still added to the total, which ends the outer loop
            // as well. With a size of 100 and messages of 60, 30 and 20, the total goes 60, 90,
            // 110, and the first two are kept.
            if ((total += message.size()) > size) {
                break;
            }
            messages.push_back(message);
        }
    }
    return messages;
}

// 65,536 gives "64KB" and 1,048,576 gives "1MB". The division drops any remainder, so sizes that
// differ by less than a whole unit could share a name.
std::string sizeName(std::size_t size) {
    return size < kHugeSize ? std::to_string(size / 1024) + "KB" : std::to_string(size / kHugeSize) + "MB";
}

// One iteration goes through the whole list, so the time is that of all its messages together. The
// list and the work are copied into the closure, because callers pass temporaries. The returned
// pointer lets a caller set repetitions and run time.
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
    // Asked for before the callbacks are read below, because front() needs a list that is not
    // empty.
    const auto processor = HalvaneFactory::getInstance()->getTextProcessor();
    configure(*processor);
    const auto preprocess =
        [pipeline = services.conversations->textCallbacks->all().front()](const std::string& message) {
            return pipeline->preprocessRichText(message, false, false, false);
        };

    add("Copy", messageMix(kTimedMixSize), copyThroughLibxml2);
    add("Preprocess", messageMix(kTimedMixSize), preprocess);
    // Both sides handle the same mix. If Copy takes 2 ms, Preprocess may take up to 14 ms.
    std::vector<Ratio> ratios{{"preprocessRichText, in copies per message", "Preprocess", "Copy", 7}};
    // The peer is what a web client would do: sanitize-html, then linkify-html. It runs in a process of its
    // own, at another time, so each side takes the fastest of many short runs, whatever the options say.
    for (const ChatCategory category : kChatCategories) {
        const std::string name(nameOf(category));
        // Filters the mix that the peer also gets, so both sides time the same messages of this
        // category.
        add("Preprocess/" + name, messageMix(kTimedMixSize, category), preprocess)
            ->Repetitions(kPeerRuns)
            ->MinTime(kPeerRunSeconds);
        // The yardstick is not registered here; its times come from the peer's own process. At
        // 0.7, the pipeline may take 7 ms where the peer takes 10 ms.
        ratios.push_back({.title = "preprocessRichText (" + name + ") against the peer",
                          .measured = "Preprocess/" + name,
                          .yardstick = "Peer/" + name,
                          .atMost = 0.7,
                          .elapsed = true});
    }

    // The framework's entry points that take markup as it comes, by the word of their benchmarks' names
    // and what their ratios are for.
    const auto pipeline = services.conversations->textCallbacks->all().front();
    // The std::function gives the lambdas, each of a type of its own, one common type, so that one
    // loop can register them all.
    const struct {
        std::string name;
        std::string purpose;
        std::function<std::string(const std::string&)> work;
    } markupEntries[] = {
        {"Emoticons", "emoticons",
         [pipeline](const std::string& message) { return pipeline->replaceEmoticons(message); }},
        {"Mentions", "mentions",
         [pipeline](const std::string& message) { return pipeline->replaceContactMentions(message); }},
        {"Links", "links",
         [pipeline](const std::string& message) { return pipeline->replaceHyperlinksInXhtml(message); }},
        {"Styles", "removing styles",
         [processor](const std::string& message) { return processor->removeStyleAttributes(message); }},
    };
    // Built once and shared, so that making the list is not part of the timed work.
    const auto keywords = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"meeting", "next week", "Tuesday"});
    const auto highlight = [pipeline = services.conversations->textCallbacks->all().front(),
                            keywords](const std::string& message) {
        return pipeline->highlightKeywordsEx(keywords, message);
    };

    for (const std::size_t size : {kLargeSize, kHugeSize}) {
        const std::string ordinary = "Ordinary" + sizeName(size);
        add(ordinary, ordinaryChat(size), preprocess);
        for (const auto& [name, message] : hostileMessages(size)) {
            const std::string hostile = "Hostile" + sizeName(size) + "/" + name;
            // A list of one, so the whole size sits in a single message, while ordinary chat
            // spreads it over many.
            add(hostile, {message}, preprocess);
            // The text grows 16 times from the small size to the huge one. A linear cost keeps its
            // ratio, but one that grows with the square multiplies it by about 16: a ratio of 5 at
            // 64 KB would become 80 at 1 MB and pass the limit of 50.
            ratios.push_back(
                {"hostile (" + name + ") against ordinary chat, " + sizeName(size), hostile, ordinary, 50});
        }

        for (const auto& entry : markupEntries) {
            // Each entry point has its own yardstick, such as "EmoticonsOrdinary64KB", since their
            // costs on ordinary chat can differ.
            const std::string entryOrdinary = entry.name + ordinary;
            add(entryOrdinary, ordinaryChat(size), entry.work);
            for (const auto& [name, message] : hostileMarkup(size)) {
                const std::string hostile = entry.name + "Hostile" + sizeName(size) + "/" + name;
                add(hostile, {message}, entry.work);
                ratios.push_back({"hostile markup (" + name + ") against ordinary chat, for " +
                                      entry.purpose + ", " + sizeName(size),
                                  hostile, entryOrdinary, 50});
            }
        }

        const std::string highlightOrdinary = "Highlight" + ordinary;
        const std::string highlightHostile = "HighlightHostile" + sizeName(size) + "/Spaces";
        add(highlightOrdinary, ordinaryChat(size), highlight);
        // One message of nothing but spaces, as long as the ordinary chat is in total.
        add(highlightHostile, {repeated(" ", size)}, highlight);
        ratios.push_back({"hostile (Spaces) against ordinary chat, for highlights, " + sizeName(size),
                          highlightHostile, highlightOrdinary, 50});
    }
    return runAndPrintRatios(argc, argv, ratios);
}

}  // namespace
}  // namespace VaskelUnified::Bench

int main(int argc, char** argv) {
    return VaskelUnified::Bench::run(argc, argv);
}
