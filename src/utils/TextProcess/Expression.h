#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

/// Bytes `begin` up to `end` of a text.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    constexpr std::string_view in(std::string_view text) const { return text.substr(begin, end - begin); }
    bool operator==(const ByteRange&) const = default;
};

/// What came of a search. `Failed` says nothing about the text, so take the safe side: test for the
/// outcome that lets something through, never against its opposite.
struct Match {
    enum class Outcome {
        Found,
        NotFound,
        Failed,  ///< The work limit was reached, or the text is not valid UTF-8.
    };

    Outcome outcome = Outcome::NotFound;
    /// When found: the whole match, then each capture group; nothing for one that took no part.
    std::vector<std::optional<ByteRange>> groups;

    bool found() const { return outcome == Outcome::Found; }
    bool notFound() const { return outcome == Outcome::NotFound; }
    /// Only when found.
    ByteRange whole() const { return *groups.front(); }
};

/// How often one search may look at a character before it fails. It grows in step with the text, so a
/// message gains nothing by being cut into many pieces.
struct WorkLimit {
    std::uint32_t base = 256;
    std::uint32_t perCharacter = 32;
};

/// A compiled regular expression in Perl syntax that is safe to run on a stranger's text: a search does
/// bounded work and does not throw. "." matches a line break, "^" and "$" match at every line.
///
/// Immutable, so any number of threads may search at once. Compiling is slow; do it once, in an object
/// that is never destroyed and so stays usable while the library unloads:
///
///     static const Expression& size = *new Expression(R"(\d+pt)", Expression::Mode::Bytes);
class Expression {
public:
    enum class Mode {
        Bytes,                ///< Byte by byte; only ASCII is in "\w", "\d" or "\s". The pattern is ASCII.
        Unicode,              ///< Code point by code point, over UTF-8.
        UnicodeIgnoringCase,  ///< The same under Unicode's simple case folding.
    };

    /// Throws `std::runtime_error` for a malformed pattern.
    Expression(std::string_view pattern, Mode mode, WorkLimit limit = {});
    ~Expression();

    /// The leftmost match that starts at or after byte `from`. What stands before `from` still counts
    /// for "^" and "\b", and ranges are those of the whole text.
    Match search(std::string_view text, std::size_t from = 0) const;

    /// A match of the text from its first byte to its last.
    Match matchWhole(std::string_view text) const;

private:
    struct Compiled;
    std::unique_ptr<const Compiled> compiled;
};

}  // namespace VaskelUnified::TextProcessUtil
