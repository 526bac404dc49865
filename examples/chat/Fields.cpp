/*
 * Parses a line of JSON and reads typed members from the object by name. The constructor refuses
 * anything but an object, so the readers need not check for one. They look members up through
 * find, and a value of the wrong type ends in a BadEvent that names the member.
 */
#include "Fields.h"

#include <utility>

namespace Chat {
namespace {

void require(bool holds, const char* name, const char* kind) {
    if (!holds) {
        throw BadEvent('"' + std::string(name) + "\" must be " + kind);
    }
}

}  // namespace

Fields::Fields(Json object) : object(std::move(object)) {
    if (!json_is_object(this->object)) {
        throw BadEvent("expected a JSON object");
    }
}

Fields Fields::parse(std::string_view line) {
    json_error_t error;
    // A bare value such as 5 parses too, and is then refused by the constructor.
    Json value(json_loadb(line.data(), line.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &error));
    if (!value) {
        throw BadEvent(error.text);
    }
    return Fields(std::move(value));
}

std::string Fields::text(const char* name) const {
    const json_t* value = find(name);
    // For a missing member the pointer is null, which is no string either, so this one check
    // covers both.
    require(json_is_string(value), name, "a string");
    // JSON_ALLOW_NUL lets a string contain a zero byte, so the length must come from the value.
    return {json_string_value(value), json_string_length(value)};
}

std::string Fields::text(const char* name, const std::string& fallback) const {
    return has(name) ? text(name) : fallback;
}

std::int64_t Fields::integer(const char* name, std::int64_t fallback) const {
    const json_t* value = find(name);
    require(!value || json_is_integer(value), name, "an integer");
    return value ? json_integer_value(value) : fallback;
}

bool Fields::flag(const char* name) const {
    const json_t* value = find(name);
    require(!value || json_is_boolean(value), name, "true or false");
    return json_is_true(value);
}

std::vector<Fields> Fields::objects(const char* name) const {
    const json_t* list = find(name);
    require(!list || json_is_array(list), name, "a list");
    std::vector<Fields> entries;
    for (std::size_t index = 0; index < json_array_size(list); ++index) {
        // json_array_get only lends the element; the extra reference is the one that the new
        // Fields releases.
        entries.push_back(Fields(Json(json_incref(json_array_get(list, index)))));
    }
    return entries;
}

json_t* Fields::find(const char* name) const {
    json_t* value = json_object_get(object.get(), name);
    return json_is_null(value) ? nullptr : value;
}

}  // namespace Chat
