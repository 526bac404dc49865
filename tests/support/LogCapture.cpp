/*
 * Points the logger's sink at the object for as long as it lives, and hands out copies of what it
 * gathered.
 */
#include "support/LogCapture.h"

namespace VaskelUnified::Testing {

LogCapture::LogCapture(VaskelLogLevel mostDetailed) {
    VaskelLog_setSink([this](const VaskelLogRecord& record) {
        const std::scoped_lock lock(mutex);
        // Owned copies, so the list does not depend on the logged record after this call.
        captured.push_back({record.level, std::string(record.sourcePath), record.line,
                            std::string(record.function), std::string(record.message)});
    });
    VaskelLog_setLevel(mostDetailed);
}

LogCapture::~LogCapture() {
    // Goes back to a fixed level, not to the one that was set before.
    VaskelLog_setLevel(VaskelLogLevel::Warning);
    VaskelLog_setSink(nullptr);
}

std::vector<LogCapture::Record> LogCapture::records() const {
    const std::scoped_lock lock(mutex);
    return captured;
}

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> result;
    // records() copies under the lock, so the loop needs none and logging can go on meanwhile.
    for (const Record& record : records()) {
        result.push_back(record.message);
    }
    return result;
}

std::vector<std::string> LogCapture::messages(VaskelLogLevel level) const {
    std::vector<std::string> result;
    for (const Record& record : records()) {
        if (record.level == level) {
            result.push_back(record.message);
        }
    }
    return result;
}

void LogCapture::clear() {
    const std::scoped_lock lock(mutex);
    captured.clear();
}

}  // namespace VaskelUnified::Testing
