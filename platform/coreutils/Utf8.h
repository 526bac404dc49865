#pragma once

#include <unicode/utf8.h>

#include <cstdint>
#include <string>
#include <string_view>

/// \file
/// UTF-8, one character at a time. Whoever includes this needs ICU's headers.

namespace OstrimCoreUtils {

/// The character at `position`, which must be inside the text and moves past it. An ill-formed
/// sequence reads as U+FFFD.
inline char32_t readUtf8(std::string_view text, std::size_t& position) {
    UChar32 character = 0;
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    U8_NEXT_OR_FFFD(bytes, position, text.size(), character);
    return static_cast<char32_t>(character);
}

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Whether the text is UTF-8 throughout, with no sequence that `readUtf8` would read as U+FFFD.
inline bool isWellFormedUtf8(std::string_view text) {
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t position = 0; position < text.size();) {
        UChar32 character = 0;
        U8_NEXT(bytes, position, text.size(), character);
        if (character < 0) {
            return false;
        }
    }
    return true;
}

/// Appends the character, or U+FFFD for a surrogate or a number beyond Unicode.
inline void appendUtf8(std::string& text, char32_t character) {
    if (U_IS_SURROGATE(character) || character > 0x10FFFF) {
        character = kReplacementCharacter;
    }
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes, length);
}

/// The text with each ill-formed sequence replaced by U+FFFD, as `readUtf8` reads it.
inline std::string toWellFormedUtf8(std::string_view text) {
    std::string wellFormed;
    wellFormed.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        appendUtf8(wellFormed, readUtf8(text, position));
    }
    return wellFormed;
}

}  // namespace OstrimCoreUtils
