#pragma once

#include "messageviewer/JavascriptRequestHandler.h"
#include "utils/Json.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>

namespace VaskelUnified::JSRequestHandler {

/// Parses one request of the page, a JSON object with "name" and "params", and calls the matching
/// operation of `handler` before it returns. A request that is malformed, is unknown, or lacks a
/// parameter of the right type is dropped.
void handleRequest(const std::string& request, const std::shared_ptr<JavascriptRequestHandler>& handler);

/// One kind of request: its name, and the members of its "params" in the order in which they are read.
struct RequestKind {
    using Members = std::array<const char*, 5>;

    std::string_view name;
    void (*serve)(JavascriptRequestHandler& handler, const json_t* params, const Members& members);
    Members members;
};

/// Every kind of request, in the order in which a request's name is compared with theirs.
extern const std::span<const RequestKind> kRequestKinds;

}  // namespace VaskelUnified::JSRequestHandler
