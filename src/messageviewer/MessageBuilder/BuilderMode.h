#pragma once

#include <cstdint>

namespace VaskelUnified {

/// Which page the HTML is for. The viewer asks only for the last two.
enum class BuilderMode : std::int32_t {
    Basic = 0,       ///< no times, and only a bot's text keeps its styles
    BasicCloud = 1,  ///< no times and no action bar
    Viewer = 2,
    ViewerCloud = 3,
};

constexpr bool isCloudMode(BuilderMode mode) {
    return mode == BuilderMode::BasicCloud || mode == BuilderMode::ViewerCloud;
}

constexpr bool isViewerMode(BuilderMode mode) {
    return mode == BuilderMode::Viewer || mode == BuilderMode::ViewerCloud;
}

}  // namespace VaskelUnified
