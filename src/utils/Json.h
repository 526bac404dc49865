#pragma once

#include <jansson.h>

#include <memory>

namespace VaskelUnified {

struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};

/// Owns one reference to a JSON value.
using Json = std::unique_ptr<json_t, JsonRelease>;

}  // namespace VaskelUnified
