#pragma once

#include <jansson.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Chat {

struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using Json = std::unique_ptr<json_t, JsonRelease>;

/// A JSON string. Bytes that are not UTF-8 become replacement characters.
Json toJson(const std::string& text);
Json toJson(std::int32_t number);
Json toJson(std::uint32_t number);
Json toJson(bool flag);

/// The value as one line of ASCII, so that no reader takes a character in it for a line break.
std::string serialize(const Json& value);

}  // namespace Chat
