#include "frame/StyleHelpers.h"

#include "frame/PresenceCode.h"
#include "frame/Table.h"

namespace VaskelUnified {
namespace {

// clang-format off
constexpr Row<std::int32_t, std::string_view> kPresenceClasses[] = {
    {PresenceCode::kUnavailable, "pill_unavailable"},
    {PresenceCode::kAway, "pill_away"},
    {PresenceCode::kAvailable, "pill_available"},
    {PresenceCode::kDoNotDisturb, "pill_DND"},
    {PresenceCode::kBlocked, "mask_block"},
    {PresenceCode::kActive, "ring_active"},
    {PresenceCode::kOnACall, "mask_onACall"},
    {PresenceCode::kInMeeting, "mask_inMeeting"},
    {PresenceCode::kPresenting, "mask_presenting"},
    {PresenceCode::kCloudDoNotDisturb, "mask_DND"},
    {PresenceCode::kOutOfOffice, "mask_OOO"},
};
// clang-format on

}  // namespace

std::string formatHtmlColor(std::uint32_t color) {
    std::string text = "#";
    for (int shift = 28; shift >= 0; shift -= 4) {
        const std::uint32_t digitsSoFar = color >> shift;
        if (shift < 24 || digitsSoFar != 0) {
            text += "0123456789ABCDEF"[digitsSoFar & 0xF];
        }
    }
    return text;
}

std::string_view presenceCssClass(std::int32_t presenceCode) {
    return lookUp(kPresenceClasses, presenceCode).value_or("unknown");
}

}  // namespace VaskelUnified
