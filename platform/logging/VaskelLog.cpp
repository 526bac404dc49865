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
    const auto index = static_cast<std::size_t>(level) - 1;
    return index < kNames.size() ? kNames[index] : "?";
}

// Messages quote what strangers sent, which must neither forge a record nor steer a terminal.
void appendWithoutControls(std::string& line, std::string_view text) {
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F) {
            line += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        } else {
            line += character;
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
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

VaskelLogger* VaskelLogger_getLogger(const char* name) {
    Log& log = theLog();
    const std::scoped_lock lock(log.mutex);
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
    if (logger == nullptr || level > mostDetailedLevel) {
        return;
    }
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
