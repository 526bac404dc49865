#include "utils/TextProcess/Expression.h"

// Boost's cache of backtracking memory is a static that is freed at exit, perhaps before our last search.
#define BOOST_REGEX_MAX_CACHE_BLOCKS 0
#include <unicode/utf8.h>
#include <boost/iterator/iterator_adaptor.hpp>
#include <boost/regex/icu.hpp>

#include <algorithm>
#include <stdexcept>

namespace VaskelUnified::TextProcessUtil {
namespace {

using Mode = Expression::Mode;

struct Character {
    UChar32 value;
    std::uint32_t offset;  // of its first byte
};

/// The characters of the text and one more that marks its end; none when the text is ill-formed.
std::vector<Character> decode(std::string_view text, Mode mode) {
    // Private-use characters belong to no class, which is what a byte beyond ASCII should do.
    constexpr UChar32 kPrivateUse = 0xE000;
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::uint32_t>(text.size());
    std::vector<Character> characters;
    characters.reserve(text.size() + 1);
    for (std::uint32_t next = 0; next < size;) {
        Character character{.value = bytes[next], .offset = next};
        if (mode == Mode::Bytes) {
            character.value += U8_IS_SINGLE(bytes[next++]) ? 0 : kPrivateUse;
        } else {
            U8_NEXT(bytes, next, size, character.value);
        }
        if (character.value < 0) {
            return {};
        }
        characters.push_back(character);
    }
    characters.push_back({.value = 0, .offset = size});
    return characters;
}

/// Charges every look at a character to an allowance. Boost's own limit would not do: it is at least
/// 100,000 states however short the text, and a scan of any length counts as one state.
class MeteredIterator : public boost::iterator_adaptor<MeteredIterator, const Character*, const UChar32> {
public:
    MeteredIterator() = default;
    MeteredIterator(const Character* position, std::int64_t& looksLeft)
        : iterator_adaptor(position), allowance(&looksLeft) {}

private:
    friend class boost::iterator_core_access;

    const UChar32& dereference() const {
        // Only once, because Boost may look again while it cleans up.
        if (--*allowance == -1) {
            throw std::runtime_error("the search takes too much work");
        }
        return base()->value;
    }

    std::int64_t* allowance = nullptr;
};

using Results = boost::match_results<MeteredIterator>;

/// ICU's rules, with ASCII folded on the spot: a search folds each character it compares, and in chat
/// nearly all are ASCII, whose simple case folding is A to Z becoming a to z.
class AsciiFoldingTraits : public boost::icu_regex_traits {
public:
    char_type translate_nocase(char_type c) const {
        if (c < 0x80) {
            return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
        }
        return icu_regex_traits::translate_nocase(c);
    }
    char_type translate(char_type c, bool icase) const { return icase ? translate_nocase(c) : c; }
    using icu_regex_traits::translate;
};

using Regex = boost::basic_regex<UChar32, AsciiFoldingTraits>;

Match toMatch(const Results& results) {
    Match match{.outcome = Match::Outcome::Found, .groups = {}};
    match.groups.reserve(results.size());
    for (const auto& group : results) {
        match.groups.emplace_back();
        if (group.matched) {
            match.groups.back() = ByteRange{group.first.base()->offset, group.second.base()->offset};
        }
    }
    return match;
}

}  // namespace

struct Expression::Compiled {
    Regex regex;
    Mode mode;
    WorkLimit limit;

    template <class Algorithm>
    Match run(std::string_view text, Algorithm algorithm) const {
        const std::vector<Character> characters = decode(text, mode);
        if (characters.empty()) {
            return {.outcome = Match::Outcome::Failed, .groups = {}};
        }
        std::int64_t allowance = limit.base + std::int64_t{limit.perCharacter} * std::ssize(characters);
        const MeteredIterator begin(&characters.front(), allowance);
        const MeteredIterator end(&characters.back(), allowance);
        try {
            Results results;
            return algorithm(begin, end, results) ? toMatch(results) : Match{};
        } catch (const std::runtime_error&) {
            return {.outcome = Match::Outcome::Failed, .groups = {}};
        }
    }
};

Expression::Expression(std::string_view pattern, Mode mode, WorkLimit limit) {
    const auto flags = boost::regex::perl | (mode == Mode::UnicodeIgnoringCase ? boost::regex::icase : 0);
    using Utf8Reader = boost::u8_to_u32_iterator<std::string_view::const_iterator, UChar32>;
    const Utf8Reader begin(pattern.begin(), pattern.begin(), pattern.end());
    const Utf8Reader end(pattern.end(), pattern.begin(), pattern.end());
    compiled = std::make_unique<Compiled>(Compiled{Regex(begin, end, flags), mode, limit});
}

Expression::~Expression() = default;

Match Expression::search(std::string_view text, std::size_t from) const {
    return compiled->run(text, [&](MeteredIterator begin, MeteredIterator end, Results& results) {
        const auto* const first =
            std::ranges::lower_bound(begin.base(), end.base(), from, {}, &Character::offset);
        const MeteredIterator start = begin + (first - begin.base());
        const auto flags = start == begin ? boost::match_default : boost::match_prev_avail;
        return boost::regex_search(start, end, results, compiled->regex, flags, begin);
    });
}

Match Expression::matchWhole(std::string_view text) const {
    return compiled->run(text, [&](MeteredIterator begin, MeteredIterator end, Results& results) {
        return boost::regex_match(begin, end, results, compiled->regex);
    });
}

}  // namespace VaskelUnified::TextProcessUtil
