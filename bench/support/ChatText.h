#pragma once

#include <halvane/TextProcessor.h>

#include <cstddef>
#include <string>
#include <vector>

namespace VaskelUnified::Bench {

/// Incoming messages of 3 to 22 words, the same on every run: 60% plain, 10% with an emoticon, 16% with a
/// web or e-mail address and 14% with markup.
std::vector<std::string> messageMix(std::size_t count);

/// Sets every template and adds 300 emoticon keys.
void configure(TextProcessor& processor);

/// The yardstick for work on text: the message through one libxml2 reader into one writer.
std::string copyThroughLibxml2(const std::string& message);

}  // namespace VaskelUnified::Bench
