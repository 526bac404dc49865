/*
 * Finds the start of a value's day and formats its time through the C library's calendar. Both
 * methods first floor the microseconds to whole seconds and break them into a `std::tm`, in local
 * time or in UTC. When the library cannot convert an instant, they fall back to the value itself
 * or to empty text.
 */
#include <coreutils/MicrosecondTime.h>

#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

namespace OstrimCoreUtils {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

// Division truncates toward zero, so a remainder before 1970 takes one more off: -1 gives 0 - 1 =
// -1, while -1'000'000 leaves no remainder and stays -1.
std::int64_t floorToSeconds(std::int64_t microseconds) {
    return microseconds / kMicrosecondsPerSecond - (microseconds % kMicrosecondsPerSecond < 0 ? 1 : 0);
}

std::optional<std::tm> toCalendar(std::int64_t microseconds, bool local) {
    const auto seconds = static_cast<std::time_t>(floorToSeconds(microseconds));
    std::tm calendar{};
#if defined(_WIN32)
    const bool converted = (local ? localtime_s(&calendar, &seconds) : gmtime_s(&calendar, &seconds)) == 0;
#else
    tzset();  // localtime_r need not notice that the zone has changed.
    const bool converted =
        (local ? localtime_r(&seconds, &calendar) : gmtime_r(&seconds, &calendar)) != nullptr;
#endif
    return converted ? std::optional(calendar) : std::nullopt;
}

}  // namespace

MicrosecondTime MicrosecondTime::GetMidnight() const {
    std::optional<std::tm> calendar = toCalendar(microseconds, localDays);
    if (!calendar) {
        return *this;
    }
    std::int64_t midnight =
        floorToSeconds(microseconds) - ((calendar->tm_hour * 60 + calendar->tm_min) * 60 + calendar->tm_sec);
    if (localDays) {
        // The clocks may have changed since midnight.
        calendar->tm_hour = calendar->tm_min = calendar->tm_sec = 0;
        // Makes `mktime` work out whether summer time held at midnight. If clocks went forward at
        // 2:00, noon is only 11 hours after midnight, and subtracting 12 would give 23:00 of the
        // day before.
        calendar->tm_isdst = -1;
        midnight = std::mktime(&*calendar);
    }
    // `mktime` reports failure as -1; the lower bound keeps the multiplication below from
    // overflowing.
    if (midnight == -1 || midnight < std::numeric_limits<std::int64_t>::min() / kMicrosecondsPerSecond) {
        return *this;
    }
    return {midnight * kMicrosecondsPerSecond, localDays};
}

std::string MicrosecondTime::strftime(const std::string& format, bool localTime) const {
    const std::optional<std::tm> calendar = toCalendar(microseconds, localTime);
    if (!calendar) {
        return {};
    }
    std::ostringstream text;
    text.imbue(
        std::locale::classic());  // Many locales have no AM and PM, which would make 12-hour times ambiguous.
    text << std::put_time(&*calendar, format.c_str());
    return text.str();
}

}  // namespace OstrimCoreUtils
