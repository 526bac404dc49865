#pragma once

#include <cstdint>

namespace VaskelUnified {

/// Which page the HTML is for. The viewer asks only for `Xmpp` and `Cloud`, after the operating mode.
enum class BuilderMode : std::int32_t {
    Basic = 0,       ///< no times, and only a bot's text keeps its styles
    BasicCloud = 1,  ///< the cloud's status block and quotes, without times or action bar
    Xmpp = 2,
    Cloud = 3,
};

/// Quotes, flags and the send status exist only where the cloud service keeps them.
constexpr bool isCloudMode(BuilderMode mode) {
    return mode == BuilderMode::BasicCloud || mode == BuilderMode::Cloud;
}

/// The viewer's pages show times.
constexpr bool showsTimes(BuilderMode mode) {
    return mode == BuilderMode::Xmpp || mode == BuilderMode::Cloud;
}

}  // namespace VaskelUnified
