/*
 * Produces the chat messages that the benchmarks feed on, and the plain libxml2 copy that serves
 * as their yardstick. A message's category follows from its number, and its words from a generator
 * with a fixed seed, so each run and each program gets the same texts. categorizedMix does the
 * work, and messageMix strips or filters its result. configure prepares a text processor with
 * templates and emoticons, among them those that the mix contains.
 */
#include "support/ChatText.h"

#include <coreutils/XmlUtils.h>

#include <random>
#include <span>

namespace VaskelUnified::Bench {
namespace {

using namespace OstrimCoreUtils::XmlUtils;

// Words are picked by position modulo the size of the table, so adding, removing or moving one
// changes the mix and makes earlier timings no longer comparable.
constexpr std::string_view kWords[] = {
    "the",   "build", "is",     "green",  "again,", "can",    "you",      "look", "at",    "my",
    "notes", "I'm",   "before", "lunch?", "we",     "moved",  "meeting",  "to",   "room",  "12",
    "and",   "café",  "thanks", "for",    "a",      "review", "tomorrow", "OK",   "done.", "should"};
constexpr std::string_view kEmoticons[] = {":)", ":(", ";)", ":D", ":P", ":-)"};
constexpr std::string_view kAddresses[] = {"https://www.example.com/wiki/Plans?week=12", "www.example.org",
                                           "ann.lee@example.com", "http://example.net/a/b.html"};
constexpr std::string_view kMarkup[] = {"<b>really</b>", "<em>not</em> now<br/>",
                                        R"(<span style="color:#ff0000;font-weight:bold">urgent</span>)",
                                        R"(<a href="https://example.com/report">the report</a>)",
                                        R"(<span href="xmpp:ann@example.com">Ann Lee</span>)"};

/// What the message with this number holds besides words. Any fifty in a row make the whole mix.
ChatCategory categoryOf(std::size_t number) {
    // Steps of 14 modulo 100 visit the fifty even values once each before they repeat. Of these,
    // 30 are plain, 5 emoticon, 8 address and 7 markup: 60, 10, 16 and 14 percent. Number 5 gives
    // 70 and is an address; number 12 gives 168, so 68, an emoticon.
    const std::size_t percentile = number * 14 % 100;
    if (percentile < 60) {
        return ChatCategory::Plain;
    }
    if (percentile < 70) {
        return ChatCategory::Emoticon;
    }
    return percentile < 86 ? ChatCategory::Address : ChatCategory::Markup;
}

std::span<const std::string_view> extrasOf(ChatCategory category) {
    switch (category) {
    case ChatCategory::Emoticon:
        return kEmoticons;
    case ChatCategory::Address:
        return kAddresses;
    case ChatCategory::Markup:
        return kMarkup;
    // A plain message has an ordinary word in the extra's place too.
    default:
        return kWords;
    }
}

}  // namespace

std::string_view nameOf(ChatCategory category) {
    // The order must match the values of ChatCategory, which serve as the index. The views point
    // to string literals, so they stay valid after the return.
    constexpr std::string_view kNames[] = {"plain", "emoticon", "address", "markup"};
    return kNames[static_cast<std::size_t>(category)];
}

// Messages are made in order and do not depend on `count`, so a shorter mix is the beginning of a
// longer one.
std::vector<ChatMessage> categorizedMix(std::size_t count) {
    std::minstd_rand random;  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same on every run
    std::vector<ChatMessage> messages(count);
    for (std::size_t number = 0; number < count; ++number) {
        ChatMessage& message = messages[number];
        message.category = categoryOf(number);
        // From 3 to 22 words, one of which is the extra. A message takes two draws plus one per
        // word whatever its category, so a change to a table of extras leaves the other words
        // alone.
        const std::size_t words = 3 + random() % 20;
        const std::size_t extraAt = random() % words;
        for (std::size_t at = 0; at < words; ++at) {
            const auto choices = at == extraAt ? extrasOf(message.category) : kWords;
            message.text.append(at == 0 ? "" : " ").append(choices[random() % choices.size()]);
        }
    }
    return messages;
}

// `count` is the size of the mix before filtering: 50 with Emoticon gives 5 messages.
std::vector<std::string> messageMix(std::size_t count, std::optional<ChatCategory> only) {
    std::vector<std::string> texts;
    for (ChatMessage& message : categorizedMix(count)) {
        if (!only || message.category == *only) {
            texts.push_back(std::move(message.text));
        }
    }
    return texts;
}

void configure(TextProcessor& processor) {
    for (const auto setter : {&TextProcessor::setUrlTemplate, &TextProcessor::setEmailTemplate,
                              &TextProcessor::setPhoneTemplate, &TextProcessor::setCallTemplate,
                              &TextProcessor::setImTemplate, &TextProcessor::setFileLinkTemplate}) {
        (processor.*setter)(R"(<a class="link" href="$1">$2</a>)");
    }
    processor.setStaticEmoticonTemplate(R"(<img alt="$1" src="$2" title="$3" width="$5"/>)");
    processor.setAnimatedEmoticonTemplate(R"(<img class="animated" alt="$1" src="$2" width="$5"/>)");
    processor.setContactMentionTemplate(R"(<mention uri="$1" type="$2">$3</mention>)");
    processor.setKeywordHighlightTemplate("<mark>$1</mark>");

    for (const std::string_view key : kEmoticons) {
        processor.addEmoticon(std::string(key), "face", "emoticons/face.png", "");
    }
    // Fills up to 300 keys, counting those above. The number in the name keeps the keys apart: 6
    // gives "(g6)" and 7 gives ":h7:".
    for (std::size_t number = std::size(kEmoticons); number < 300; ++number) {
        const std::string name = static_cast<char>('a' + number % 26) + std::to_string(number);
        processor.addEmoticon(number % 2 == 0 ? "(" + name + ")" : ":" + name + ":", name,
                              "emoticons/" + name + ".png", "");
    }
}

std::string copyThroughLibxml2(const std::string& message) {
    // A message may be bare text or several elements side by side, while XML wants a single root.
    // The outer span is part of the result.
    const std::string document = wrapWithOuterTag(message, "span");
    const XmlReader reader(
        xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr, 0));
    const XmlStringWriter writer;
    // Anything but 1 means the end or a parse error, so malformed input ends the copy early.
    while (xmlTextReaderRead(reader.get()) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        if (type == XML_READER_TYPE_ELEMENT) {
            copyStartTag(reader.get(), writer.get(), getName(reader.get()));
        } else if (type != XML_READER_TYPE_END_ELEMENT) {
            // The reader hands out decoded text, and the writer escapes it again.
            xmlTextWriterWriteString(writer.get(), xmlTextReaderConstValue(reader.get()));
        }
        // The reader reports no end for an empty element such as <br/>, so it is closed in the
        // step that opened it.
        if (type == XML_READER_TYPE_END_ELEMENT || xmlTextReaderIsEmptyElement(reader.get()) == 1) {
            xmlTextWriterEndElement(writer.get());
        }
    }
    return writer.text();
}

}  // namespace VaskelUnified::Bench
