#pragma once

#include "messageviewer/JavascriptRequestHandler.h"

#include <memory>

namespace VaskelUnified::JSRequestHandler {

/// Parses one request of the page, a JSON object with "name" and "params", and calls the matching
/// operation of `handler` before it returns. A request that is malformed, is unknown, or lacks a
/// parameter of the right type is dropped.
void handleRequest(const std::string& request, const std::shared_ptr<JavascriptRequestHandler>& handler);

}  // namespace VaskelUnified::JSRequestHandler
