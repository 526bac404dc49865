/*
 * Filters records by one process-wide level and hands the rest, one at a time, to a sink or to
 * standard error. The level is an atomic read before locking, so a dropped record costs little.
 * Loggers and sink sit in one shared `Log` behind a mutex, which is held while the sink runs;
 * replacing the sink therefore waits for a call in progress on another thread.
 */
#include <logging/VaskelLog.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

struct VaskelLogger {
    std::string name;
};

namespace {

// `constinit` sets the level before any dynamic initialization, so constructors of statics can
// log.
constinit std::atomic<VaskelLogLevel> mostDetailedLevel{VaskelLogLevel::Warning};

struct Log {
    std::recursive_mutex mutex;  // recursive, so that a sink may log
    std::map<std::string, VaskelLogger> loggers;
    VaskelLogSink sink;
};

// Never destroyed: other libraries log from the destructors of their statics.
Log& theLog() {
    static auto* const log = new Log;
    return *log;
}

std::string_view levelName(VaskelLogLevel level) {
    constexpr std::array kNames{"FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
    // Fatal, 1, becomes index 0. A level of 0 wraps round to a huge index and gives "?", as does
    // 7.
    const auto index = static_cast<std::size_t>(level) - 1;
    return index < kNames.size() ? kNames[index] : "?";
}

constexpr std::string_view kHexDigits = "0123456789abcdef";

/// The length of the UTF-8 sequence at the start of `text` when it is a C1 control (U+0080 to U+009F)
/// or a line or paragraph separator (U+2028, U+2029), which some terminals and viewers also obey; else 0.
std::size_t unicodeControlLength(std::string_view text) {
    const auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    if (text.size() >= 2 && byteAt(0) == 0xC2 && byteAt(1) >= 0x80 && byteAt(1) <= 0x9F) {
        return 2;
    }
    if (text.size() >= 3 && byteAt(0) == 0xE2 && byteAt(1) == 0x80 &&
        (byteAt(2) == 0xA8 || byteAt(2) == 0xA9)) {
        return 3;
    }
    return 0;
}

// Messages quote what strangers sent, which must neither forge a record nor steer a terminal.
void appendWithoutControls(std::string& line, std::string_view text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte < 0x20 || byte == 0x7F) {
            // A line feed becomes the four characters \x0a.
            line += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
            text.remove_prefix(1);
        } else if (const std::size_t length = unicodeControlLength(text); length != 0) {
            // In the two-byte form the second byte equals the code point: C2 85 is U+0085. In the
            // other, the low six bits of A8 are 28, which makes 2028.
            const char32_t character = length == 2 ? static_cast<unsigned char>(text[1]) & 0xFFU
                                                   : 0x2000U | (static_cast<unsigned char>(text[2]) & 0x3FU);
            line += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                line += kHexDigits[(character >> shift) & 0xF];
            }
            text.remove_prefix(length);
        } else {
            // Other bytes pass one by one, so ordinary multi-byte characters arrive unchanged.
            line += text.front();
            text.remove_prefix(1);
        }
    }
}

void writeToStandardError(const VaskelLogRecord& record) {
    std::string line(levelName(record.level));
    line.append(" [").append(record.logger).append("] ");
    line.append(record.sourcePath).append(":").append(std::to_string(record.line));
    line.append(" ").append(record.function).append(": ");
    appendWithoutControls(line, record.message);
    line += '\n';
    // A record looks like "WARN [chat] a.cpp:12 send: lost" and goes out in a single write.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

VaskelLogger* VaskelLogger_getLogger(const char* name) {
    Log& log = theLog();
    const std::scoped_lock lock(log.mutex);
    // Map entries do not move and none is erased, which keeps the returned pointer valid. The name
    // must not be null.
    return &log.loggers.try_emplace(name, VaskelLogger{name}).first->second;
}

int VaskelLog_isDebugEnabled(VaskelLogger* /*logger*/) {
    return mostDetailedLevel >= VaskelLogLevel::Debug ? 1 : 0;
}

int VaskelLog_isTraceEnabled(VaskelLogger* /*logger*/) {
    return mostDetailedLevel >= VaskelLogLevel::Trace ? 1 : 0;
}

void VaskelLog(VaskelLogger* logger, VaskelLogLevel level, const char* sourcePath, int line,
               const char* function, const std::string& message) {
    // Greater numbers are more detailed: at Warning, 3, an Error, 2, passes and an Info, 4, is
    // dropped.
    if (logger == nullptr || level > mostDetailedLevel) {
        return;
    }
    // The record borrows its texts, so a sink that keeps them must copy them.
    const VaskelLogRecord record{logger->name, level, sourcePath, line, function, message};
    Log& log = theLog();
    const std::scoped_lock lock(log.mutex);
    if (log.sink) {
        log.sink(record);
    } else {
        writeToStandardError(record);
    }
}

void VaskelLog_setLevel(VaskelLogLevel level) {
    mostDetailedLevel = level;
}

void VaskelLog_setSink(VaskelLogSink sink) {
    Log& log = theLog();
    const std::scoped_lock lock(log.mutex);
    log.sink = std::move(sink);
}
