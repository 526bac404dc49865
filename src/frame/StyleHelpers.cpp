#include "frame/StyleHelpers.h"

#include "frame/Table.h"

namespace VaskelUnified {
namespace {

// clang-format off
constexpr Row<std::int32_t, std::string_view> kPresenceClasses[] = {
    {100, "pill_unavailable"},
    {101, "pill_away"},
    {102, "pill_available"},
    {103, "pill_DND"},
    {104, "mask_block"},
    {200, "ring_active"},
    {201, "mask_onACall"},
    {202, "mask_inMeeting"},
    {203, "mask_presenting"},
    {204, "mask_DND"},
    {205, "mask_OOO"},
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
