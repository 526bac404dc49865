#pragma once

#include <halvane/TextProcessor.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VaskelUnified::Bench {

/// What a message of the mix holds besides words: nothing, an emoticon, a web or e-mail address, or
/// markup.
enum class ChatCategory { Plain, Emoticon, Address, Markup };
inline constexpr std::array kChatCategories = {ChatCategory::Plain, ChatCategory::Emoticon,
                                               ChatCategory::Address, ChatCategory::Markup};

/// "plain", "emoticon", "address" or "markup".
std::string_view nameOf(ChatCategory category);

struct ChatMessage {
    ChatCategory category = ChatCategory::Plain;
    std::string text;
};

/// How many messages of the mix `preprocessRichText` and its peer are timed on.
inline constexpr std::size_t kTimedMixSize = 1000;
/// Each side takes the fastest of so many runs of at least so long; bench/peer/peer.mjs does the same.
inline constexpr int kPeerRuns = 10;
inline constexpr double kPeerRunSeconds = 0.1;

/// Incoming messages of 3 to 22 words, the same on every run: 60% plain, 10% with an emoticon, 16% with a
/// web or e-mail address and 14% with markup. None holds a line break.
std::vector<ChatMessage> categorizedMix(std::size_t count);

/// The texts of the first `count` messages of the mix, or only those of one category among them.
std::vector<std::string> messageMix(std::size_t count, std::optional<ChatCategory> only = std::nullopt);

/// Sets every template and adds 300 emoticon keys.
void configure(TextProcessor& processor);

/// The yardstick for work on text: the message through one libxml2 reader into one writer.
std::string copyThroughLibxml2(const std::string& message);

}  // namespace VaskelUnified::Bench
