#pragma once

#include <logging/VaskelLog.h>

#include <mutex>
#include <string>
#include <vector>

namespace VaskelUnified::Testing {

/// Collects what any thread logs while it lives. One at a time.
class LogCapture {
public:
    struct Record {
        VaskelLogLevel level;
        std::string sourcePath;
        int line;
        std::string function;
        std::string message;
    };

    explicit LogCapture(VaskelLogLevel mostDetailed = VaskelLogLevel::Trace);
    ~LogCapture();

    std::vector<Record> records() const;
    std::vector<std::string> messages() const;
    std::vector<std::string> messages(VaskelLogLevel level) const;
    void clear();

private:
    mutable std::mutex mutex;
    std::vector<Record> captured;
};

}  // namespace VaskelUnified::Testing
