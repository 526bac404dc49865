/*
 * Splits text in one pass from left to right into views of the original bytes, so the tokens are
 * valid only as long as that text. Each round takes either a closed tag or a word and then the
 * white space behind it, which guarantees that every round moves forward.
 */
#include "utils/TextProcess/StringTokenizer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace VaskelUnified::TextProcessUtil {
namespace {

constexpr std::size_t npos = std::string_view::npos;

/// The bytes of the white-space character that starts at `position`; 0 when none does.
std::size_t spaceLengthAt(std::string_view text, std::size_t position) {
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Settles printable ASCII without decoding. `position` must lie inside the text.
    if (bytes[position] >= ' ' && U8_IS_SINGLE(bytes[position])) {
        return bytes[position] == ' ' ? 1 : 0;
    }
    std::size_t next = position;
    UChar32 character = 0;
    // Malformed bytes give a negative character, which is no white space.
    U8_NEXT(bytes, next, text.size(), character);
    return u_isspace(character) ? next - position : 0;
}

std::size_t skipWord(std::string_view text, std::size_t position, bool stopAtBracket) {
    while (position < text.size() && !(stopAtBracket && text[position] == '<')) {
        // Printable ASCII, most of a word, is never white space.
        const auto byte = static_cast<unsigned char>(text[position]);
        if ((byte <= ' ' || byte >= 0x80) && spaceLengthAt(text, position) != 0) {
            break;
        }
        // Moves by bytes. Inside a longer character the decoder sees a malformed start, so no
        // space is found there by mistake.
        ++position;
    }
    return position;
}

std::size_t skipSpace(std::string_view text, std::size_t position) {
    while (position < text.size()) {
        const std::size_t length = spaceLengthAt(text, position);
        if (length == 0) {
            break;
        }
        position += length;
    }
    return position;
}

}  // namespace

std::vector<std::string_view> StringTokenizer::tokenize(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // Known beforehand, or every "<" that is never closed would scan the rest of the text.
    const std::size_t lastClosing = text.rfind('>');

    std::vector<std::string_view> tokens;
    tokens.reserve(text.size() / 4 + 1);
    // "hi <b>x</b>" gives "hi ", "<b>", "x" and "</b>"; "a <b c" has no ">" and gives "a ", "<b "
    // and "c".
    for (std::size_t begin = 0; begin < text.size();) {
        const bool opens = text[begin] == '<';
        const bool isClosed = opens && lastClosing != npos && lastClosing > begin;
        const std::size_t end =
            skipSpace(text, isClosed ? text.find('>', begin) + 1 : skipWord(text, begin, !opens));
        tokens.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return tokens;
}

}  // namespace VaskelUnified::TextProcessUtil
