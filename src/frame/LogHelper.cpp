#include "frame/LogHelper.h"

#include <logging/VaskelLog.h>

namespace VaskelUnified {
namespace {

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

LogMessage& LogMessage::operator<<(BoundedText quoted) {
    const std::string_view text = quoted.text;
    if (text.size() <= BoundedText::kShownBytes) {
        message += text;
        return *this;
    }
    std::size_t shown = BoundedText::kShownBytes;
    while (shown > 0 && !beginsCharacter(text[shown])) {
        --shown;
    }
    return *this << text.substr(0, shown) << "... (" << text.size() << " bytes)";
}

void LogHelper::log(int level, const char* sourcePath, int line, const char* function,
                    const std::string& message) const {
    VaskelLog(logHandle(), toLibraryLevel(level), sourcePath, line, function, message);
}

}  // namespace VaskelUnified
