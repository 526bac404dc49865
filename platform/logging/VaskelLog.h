#pragma once

#include <halvane/Export.h>

#include <functional>
#include <string>
#include <string_view>

/// \file
/// The process's log. By default warnings and worse go to standard error, one line per record.
///
/// Thread-safe, and usable at any time, also while libraries load and unload.

/// A named source of records. Handles stay valid until the process ends.
struct VaskelLogger;

enum class VaskelLogLevel { Fatal = 1, Error = 2, Warning = 3, Info = 4, Debug = 5, Trace = 6 };

/// One record as a sink receives it. The texts live only as long as the call of the sink.
struct VaskelLogRecord {
    std::string_view logger;
    VaskelLogLevel level;
    std::string_view sourcePath;
    int line;
    std::string_view function;
    std::string_view message;
};

using VaskelLogSink = std::function<void(const VaskelLogRecord&)>;

/// The logger of that name; the same handle every time.
HALVANE_PLATFORM_API VaskelLogger* VaskelLogger_getLogger(const char* name);

/// Non-zero while records of that level are written.
HALVANE_PLATFORM_API int VaskelLog_isDebugEnabled(VaskelLogger* logger);
HALVANE_PLATFORM_API int VaskelLog_isTraceEnabled(VaskelLogger* logger);

/// Hands one record to the sink, unless its level is more detailed than the one set.
HALVANE_PLATFORM_API void VaskelLog(VaskelLogger* logger, VaskelLogLevel level, const char* sourcePath,
                                    int line, const char* function, const std::string& message);

/// Sets the most detailed level that is written, for every logger.
HALVANE_PLATFORM_API void VaskelLog_setLevel(VaskelLogLevel level);

/// Sends the records to `sink`, one at a time; an empty sink restores standard error. Once this
/// returns, the previous sink is not called again.
HALVANE_PLATFORM_API void VaskelLog_setSink(VaskelLogSink sink);
