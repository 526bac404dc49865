#pragma once

#include <halvane/IResourceLoader.h>

#include <optional>

/// \file
/// The two page-call arguments that are JSON texts.

namespace VaskelUnified {

/// One thread that the new-replies button offers.
struct NewReplyEntry {
    bool isRead = false;
    std::int64_t lastChangeTimestamp = 0;
    std::string firstReplyId;
};

/// An array with one object per entry, less those whose id is not valid UTF-8.
std::optional<std::string> replyEntriesJson(const std::vector<NewReplyEntry>& entries);

/// The words that the page shows outside the messages, each empty where the loader has no text or
/// there is no loader. A word that is not valid UTF-8 is logged and sent with U+FFFD in place of each
/// ill-formed sequence. Nothing only when the JSON library cannot allocate.
std::optional<std::string> localizedWordsJson(IResourceLoader* loader);

}  // namespace VaskelUnified
