#pragma once

#include <string>
#include <string_view>

namespace VaskelUnified {

/// For a place between the single quotes of a script: the script's string then holds exactly `text`.
std::string escapeScriptString(std::string_view text);

}  // namespace VaskelUnified
