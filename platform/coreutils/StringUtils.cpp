/*
 * Converts text between UTF-8 and wide characters, maps and compares case, and trims, cuts,
 * replaces and parses text. Case work beyond ASCII goes through ICU without the user's locale, so
 * the language of the system does not alter a result. Wide input to `toBool` and `toUnsignedLong`
 * is first turned into UTF-8 and then trimmed.
 */
#include <coreutils/StringUtils.h>

#include <coreutils/Utf8.h>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <charconv>

namespace OstrimCoreUtils {
namespace {

constexpr bool kWideTextIsUtf16 = sizeof(wchar_t) == 2;

bool isAscii(std::string_view text) {
    // Taken as unsigned, since a plain `char` may be signed and a byte such as 0xC3 would then be
    // negative and pass.
    return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

icu::UnicodeString toIcu(std::string_view text) {
    return icu::UnicodeString::fromUTF8(text);
}

std::string fromIcu(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace

std::wstring toWideString(std::string_view text) {
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char32_t character = readUtf8(text, position);
        // With 16-bit `wchar_t`, U+1F600 becomes the pair D83D DE00; a cast alone would cut it to
        // F600.
        if (kWideTextIsUtf16 && character > 0xFFFF) {
            result += static_cast<wchar_t>(U16_LEAD(character));
            result += static_cast<wchar_t>(U16_TRAIL(character));
        } else {
            result += static_cast<wchar_t>(character);
        }
    }
    return result;
}

std::string toString(std::wstring_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        auto character = static_cast<char32_t>(text[position++]);
        // Only a lead followed by a trail is joined. A lone surrogate, even at the end of the
        // text, goes to `appendUtf8` as it is.
        if (U16_IS_LEAD(character) && position < text.size() && U16_IS_TRAIL(text[position])) {
            character = U16_GET_SUPPLEMENTARY(character, text[position++]);
        }
        appendUtf8(result, character);
    }
    return result;
}

std::string toString(std::int64_t number) {
    return std::to_string(number);
}

std::string toUppercase(std::string_view text) {
    return fromIcu(toIcu(text).toUpper(icu::Locale::getRoot()));
}

std::string toLowercase(std::string_view text) {
    return isAscii(text) ? toAsciiLowercase(text) : fromIcu(toIcu(text).toLower(icu::Locale::getRoot()));
}

std::string toAsciiLowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = toAsciiLowercase(c);
    }
    return result;
}

bool caseInsensitiveStringEquals(std::string_view a, std::string_view b) {
    // Both must be ASCII: the Kelvin sign U+212A folds to "k", so a text beyond ASCII can equal an
    // ASCII one.
    if (isAscii(a) && isAscii(b)) {
        return equalsIgnoringAsciiCase(a, b);
    }
    return toIcu(a).caseCompare(toIcu(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::size_t caseInsensitiveRFind(std::wstring_view text, std::wstring_view needle) {
    const auto found =
        std::find_end(text.begin(), text.end(), needle.begin(), needle.end(), [](wchar_t a, wchar_t b) {
            return a == b || u_toupper(static_cast<UChar32>(a)) == u_toupper(static_cast<UChar32>(b));
        });
    // `std::find_end` also returns the end for an empty needle, which therefore gives `npos`.
    return found == text.end() ? std::wstring_view::npos : static_cast<std::size_t>(found - text.begin());
}

std::string trim(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

void split(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiter) {
    std::vector<std::string> result;  // The text may be one of the old pieces.
    // An empty delimiter would be found at 0 forever, so it skips the loop and the whole text
    // becomes one piece. Cutting "a,,b" at "," gives "a", "" and "b".
    for (std::size_t end = 0; !delimiter.empty() && (end = text.find(delimiter)) != text.npos;) {
        result.emplace_back(text.substr(0, end));
        text.remove_prefix(end + delimiter.size());
    }
    result.emplace_back(text);
    pieces = std::move(result);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t found = from.empty() ? text.npos : text.find(from);
    if (found == text.npos) {
        return;
    }
    // Replacing in place would move the rest of the text once per occurrence.
    std::string result;
    result.reserve(text.size() + to.size());
    std::size_t copied = 0;
    // The search resumes behind the match in the old text, so inserted text is not searched: "a"
    // to "aa" turns "aba" into "aabaa". `from` and `to` may point into `text`, which stays
    // unchanged until the final move.
    for (; found != text.npos; found = text.find(from, copied)) {
        result.append(text, copied, found - copied).append(to);
        copied = found + from.size();
    }
    result.append(text, copied);
    text = std::move(result);
}

bool toBool(std::string_view text) {
    const std::string word = toAsciiLowercase(trim(text));
    return word == "true" || word == "yes" || word == "on" || word == "1";
}

bool toBool(std::wstring_view text) {
    return toBool(toString(text));
}

std::uint32_t toUnsignedLong(std::wstring_view text) {
    const std::string digits = trim(toString(text));
    std::uint32_t number = 0;
    // Stops at the first character that is no digit, so "12px" gives 12. A sign is not accepted
    // for an unsigned type, and on overflow, as with 4294967296, `number` keeps its 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

}  // namespace OstrimCoreUtils
