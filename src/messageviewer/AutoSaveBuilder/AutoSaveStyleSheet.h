#pragma once

#include <string_view>

namespace VaskelUnified {

/// The one stylesheet of a saved conversation, with its icons inside as data URIs, so that the file
/// needs nothing beside it. Built on first use; usable from any thread.
std::string_view transcriptStyleSheet();

}  // namespace VaskelUnified
