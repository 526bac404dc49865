#include "frame/LogHelper.h"

#include <algorithm>
#include <limits>

#include <logging/VaskelLog.h>

namespace VaskelUnified {
namespace {

/// The latest made on this thread.
thread_local QuoteBudget* threadsBudget = nullptr;

// Obtained on first use, so that a static of any link order may log.
VaskelLogger* logHandle() {
    static VaskelLogger* const handle = VaskelLogger_getLogger("halvane");
    return handle;
}

VaskelLogLevel toLibraryLevel(int level) {
    const bool known = level >= 0 && level <= LogHelper::kTrace;
    return known ? static_cast<VaskelLogLevel>(level + 1) : VaskelLogLevel::Debug;
}

}  // namespace

const LogHelper* LogHelper::getInstance() {
    static constexpr LogHelper kInstance;
    return &kInstance;
}

bool LogHelper::isEnabled(int level) const {
    if (!enabled) {
        return false;
    }
    switch (level) {
    case kDebug:
        return VaskelLog_isDebugEnabled(logHandle()) != 0;
    case kTrace:
        return VaskelLog_isTraceEnabled(logHandle()) != 0;
    default:
        return true;
    }
}

QuoteBudget::QuoteBudget() : outer(threadsBudget) {
    threadsBudget = this;
}

QuoteBudget::~QuoteBudget() {
    threadsBudget = outer;
}

std::size_t QuoteBudget::left() {
    return threadsBudget ? threadsBudget->bytesLeft : std::numeric_limits<std::size_t>::max();
}

void QuoteBudget::spend(std::size_t bytes) {
    if (threadsBudget) {
        threadsBudget->bytesLeft -= bytes;
    }
}

LogMessage& LogMessage::operator<<(BoundedText quoted) {
    const std::string_view text = quoted.text;
    std::size_t shown = std::min({text.size(), BoundedText::kShownBytes, QuoteBudget::left()});
    while (shown > 0 && shown < text.size() && !beginsCharacter(text[shown])) {
        --shown;
    }
    QuoteBudget::spend(shown);
    if (shown == text.size()) {
        return *this << text;
    }
    return *this << text.substr(0, shown) << "... (" << text.size() << " bytes)";
}

void LogHelper::log(int level, const char* sourcePath, int line, const char* function,
                    const std::string& message) const {
    VaskelLog(logHandle(), toLibraryLevel(level), sourcePath, line, function, message);
}

}  // namespace VaskelUnified
