#pragma once

#include <array>
#include <concepts>
#include <string>
#include <string_view>

namespace VaskelUnified {

/// The library's one road to the logging library, under the logger "halvane". Code logs through the
/// macros below.
///
/// Thread-safe, and usable while the library loads and unloads.
class LogHelper {
public:
    static constexpr int kError = 1;
    static constexpr int kWarning = 2;
    static constexpr int kInfo = 3;
    static constexpr int kDebug = 4;
    static constexpr int kTrace = 5;

    static const LogHelper* getInstance();

    /// Whether a message of that level is worth building.
    bool isEnabled(int level) const;

    /// Hands one record to the logging library, whatever `isEnabled` says.
    void log(int level, const char* sourcePath, int line, const char* function,
             const std::string& message) const;

private:
    bool enabled = true;
};

/// A text from outside, such as what a stranger sent, as a record quotes it: whole when it is short,
/// else its first `kShownBytes` bytes, cut before a character, then "..." and its length in bytes
/// (`abc... (204800 bytes)`). So a message costs the log a short line however large it is, and tells
/// what it was. Made by `bounded`.
struct BoundedText {
    static constexpr std::size_t kShownBytes = 64;

    std::string_view text;
};

/// While one lives on a thread, the records made there quote no more than `kBytes` bytes of text from
/// outside between them, and each quote after those gives only its length (`... (5 bytes)`). Made
/// for one message or one request, so that a sender who splits a text into many small faults, each
/// written on its own line, still has no more than the beginning of the text quoted. The latest made
/// on a thread holds until it goes.
class QuoteBudget {
public:
    static constexpr std::size_t kBytes = 4 * BoundedText::kShownBytes;

    QuoteBudget();
    ~QuoteBudget();
    QuoteBudget(const QuoteBudget&) = delete;
    QuoteBudget& operator=(const QuoteBudget&) = delete;

    /// How many bytes a quote may still show on this thread; without a budget, any number.
    static std::size_t left();
    /// A quote shows that many, no more than `left`.
    static void spend(std::size_t bytes);

private:
    std::size_t bytesLeft = kBytes;
    QuoteBudget* outer;
};

/// Whether a byte of UTF-8 text is the first of a character, where a record may cut the text.
constexpr bool beginsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
}

/// For a record that quotes a text from outside.
constexpr BoundedText bounded(std::string_view text) {
    return {text};
}

/// Builds the text of a record. Unlike a standard stream it is cheap to make and ignores the
/// client's locale. Flags are written as 1 or 0.
class LogMessage {
public:
    LogMessage& operator<<(BoundedText quoted);

    LogMessage& operator<<(std::string_view piece) {
        message += piece;
        return *this;
    }

    template <std::integral Number>
    LogMessage& operator<<(Number number) {
        if constexpr (std::same_as<Number, char>) {
            message += number;
        } else {
            message += std::to_string(number);
        }
        return *this;
    }

    const std::string& text() const { return message; }

private:
    std::string message;
};

/// The qualified name in a compiler's signature of a function, cut out while compiling. A lambda goes
/// by the name of the function around it.
template <std::size_t Size>
class FunctionName {
public:
    consteval explicit FunctionName(const char (&signature)[Size]) {
        std::size_t length = 0;
        int templateDepth = 0;
        for (std::string_view rest = signature; !rest.empty(); rest.remove_prefix(1)) {
            skipAnonymousNamespace(rest);
            const char character = rest.front();
            if (character == '<' || character == '>') {
                templateDepth += character == '<' ? 1 : -1;
            } else if (templateDepth > 0) {
                continue;
            } else if (character == '(') {
                break;
            } else if (character == ' ' || character == '*' || character == '&') {
                length = 0;  // all before this was the return type
            } else {
                name[length++] = character;
            }
        }
        name[length] = '\0';
    }

    constexpr const char* c_str() const { return name.data(); }

private:
    static consteval void skipAnonymousNamespace(std::string_view& text) {
        for (const std::string_view spelling : {"{anonymous}::", "(anonymous namespace)::"}) {
            if (text.starts_with(spelling)) {
                text.remove_prefix(spelling.size());
            }
        }
    }

    std::array<char, Size> name{};
};

}  // namespace VaskelUnified

#if defined(_MSC_VER)
#define HALVANE_FUNCTION_SIGNATURE __FUNCTION__
#else
#define HALVANE_FUNCTION_SIGNATURE __PRETTY_FUNCTION__
#endif

/// Logs `message`, a chain of `<<`, under the given qualified function name. It is for a function that
/// speaks for the operation it serves. The message is built only when its level is enabled.
#define HALVANE_LOG_AS(function, level, message)                                  \
    do {                                                                          \
        const auto* const halvaneLog = ::VaskelUnified::LogHelper::getInstance(); \
        if (halvaneLog->isEnabled(level)) {                                       \
            halvaneLog->log(level, __FILE__, __LINE__, function,                  \
                            (::VaskelUnified::LogMessage() << message).text());   \
        }                                                                         \
    } while (false)

/// Logs `message` under the name of the calling function.
#define HALVANE_LOG(level, message)                                                                \
    do {                                                                                           \
        static constexpr ::VaskelUnified::FunctionName kHalvaneCaller(HALVANE_FUNCTION_SIGNATURE); \
        HALVANE_LOG_AS(kHalvaneCaller.c_str(), level, message);                                    \
    } while (false)

#define HALVANE_LOG_ERROR(message) HALVANE_LOG(::VaskelUnified::LogHelper::kError, message)
#define HALVANE_LOG_WARNING(message) HALVANE_LOG(::VaskelUnified::LogHelper::kWarning, message)
#define HALVANE_LOG_INFO(message) HALVANE_LOG(::VaskelUnified::LogHelper::kInfo, message)
#define HALVANE_LOG_DEBUG(message) HALVANE_LOG(::VaskelUnified::LogHelper::kDebug, message)
