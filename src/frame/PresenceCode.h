#pragma once

#include <cstdint>

/// The numbers by which a presence travels from a participant to `presenceCssClass`.
namespace VaskelUnified::PresenceCode {

constexpr std::int32_t kUnknown = 0;

// Outside cloud mode
constexpr std::int32_t kUnavailable = 100;
constexpr std::int32_t kAway = 101;
constexpr std::int32_t kAvailable = 102;
constexpr std::int32_t kDoNotDisturb = 103;
constexpr std::int32_t kBlocked = 104;

// In cloud mode
constexpr std::int32_t kActive = 200;
constexpr std::int32_t kOnACall = 201;
constexpr std::int32_t kInMeeting = 202;
constexpr std::int32_t kPresenting = 203;
constexpr std::int32_t kCloudDoNotDisturb = 204;
constexpr std::int32_t kOutOfOffice = 205;

}  // namespace VaskelUnified::PresenceCode
