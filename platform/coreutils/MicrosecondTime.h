#pragma once

#include <halvane/Export.h>

#include <cstdint>
#include <string>

namespace OstrimCoreUtils {

/// An instant, counted in microseconds since the start of 1970 in UTC. An immutable value.
class HALVANE_PLATFORM_API MicrosecondTime {
public:
    /// With `localDays`, the value's day is that of the local time zone, else that of UTC.
    MicrosecondTime(std::int64_t microseconds, bool localDays)
        : microseconds(microseconds), localDays(localDays) {}

    /// The first instant of the value's day; the value itself when the calendar does not reach it.
    MicrosecondTime GetMidnight() const;

    /// The time in a format of C's `strftime`, with English names, in the local time zone or in UTC.
    /// Empty when the calendar does not reach it.
    std::string strftime(const std::string& format, bool localTime) const;

    bool operator<(const MicrosecondTime& other) const { return microseconds < other.microseconds; }

private:
    std::int64_t microseconds;
    bool localDays;
};

}  // namespace OstrimCoreUtils
