#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// \file
/// Small operations on UTF-8 text that the passes share. None keeps state.

namespace VaskelUnified::TextProcessUtil {

/// A colour of the form 0xBBGGRR as "#rrggbb". Of a wider number the first six digits count.
std::string formatCssColor(std::uint32_t color);

/// Encodes what may not stand in an address. "%" stays, so encoding twice changes nothing.
std::string percentEncodeUrl(std::string_view text);

/// Encodes the first web or ftp link of an attribute value, which ends at a quotation mark.
std::string percentEncodeLinkInValue(std::string_view value);

/// Removes everything from a "<" to the next ">".
std::string stripTags(std::string_view text);

/// What a reader sees of markup shown without it: `stripTags`, with a line break where a browser would
/// break the line between words (at a block, a cell or a "br"), then the references to characters read,
/// "&nbsp;" among them, so that "a &lt; b" is again "a < b".
std::string plainTextOfMarkup(std::string_view markup);

/// Whether the name is "on" and more, in any case.
bool isEventAttribute(std::string_view name);

/// Whether `name` is among the lower-case `names`; in any case, unless `keepCase` is set.
bool setContainsName(std::string_view name, std::span<const std::string_view> names, bool keepCase = false);

/// Whether one of the lower-case `texts` occurs in `value`, in any case.
bool containsAnyOf(std::string_view value, std::span<const std::string_view> texts);

/// Whether the URI scheme is one of chat.
bool isImProtocol(std::string_view scheme);

/// What follows the scheme of a chat URI; nothing for any other text.
std::optional<std::string_view> contactOfUri(std::string_view uri);

/// Turns the escapes of XEP-0106 back into characters.
std::string unescapeJid(std::string_view text);

}  // namespace VaskelUnified::TextProcessUtil
