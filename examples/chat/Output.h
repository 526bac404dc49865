#pragma once

#include "Json.h"

#include <string>
#include <vector>

/// \file
/// What the client says on standard output: one JSON object a line. For the event loop's thread only.

namespace Chat {

void printScript(const std::string& script);
void printCallback(const std::string& name, const std::vector<Json>& arguments);
void printTranscript(const std::string& html);
void printRead(const std::string& conversationId);

}  // namespace Chat
