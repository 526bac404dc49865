/*
 * Reads members of a JSON object by key. Every read fetches the member through one helper, which
 * logs a missing key and gives null, and writes its result only after the null or type test has
 * passed. Arrays of objects reuse the string read for each field of each element.
 */
#include "utils/JsonExtractor.h"

#include "frame/LogHelper.h"

namespace VaskelUnified {
namespace {

// Null when the member is missing, which jansson's type tests take as "not of this type".
const json_t* member(const json_t* object, const std::string& key) {
    return JsonExtractUtilities::hasValidField(object, key) ? json_object_get(object, key.c_str()) : nullptr;
}

}  // namespace

// A member whose value is JSON null counts as present, since jansson returns a value for it. So
// getObject succeeds with it, while the reads that test a type refuse it.
bool JsonExtractUtilities::hasValidField(const json_t* object, const std::string& key) {
    if (json_object_get(object, key.c_str()) == nullptr) {
        HALVANE_LOG_ERROR("Cannot extract value for key:" << key);
        return false;
    }
    return true;
}

bool JsonExtractUtilities::getObject(const json_t* object, const std::string& key, const json_t*& out) {
    const json_t* value = member(object, key);
    if (value == nullptr) {
        return false;
    }
    // A borrowed reference: the caller must not release it, and it lasts only as long as the
    // object keeps the member.
    out = value;
    return true;
}

bool JsonExtractUtilities::getString(const json_t* object, const std::string& key, std::string& out) {
    const json_t* value = member(object, key);
    if (!json_is_string(value)) {
        return false;
    }
    out = json_string_value(value);
    return true;
}

bool JsonExtractUtilities::getInteger(const json_t* object, const std::string& key, std::int64_t& out) {
    const json_t* value = member(object, key);
    if (!json_is_integer(value)) {
        return false;
    }
    out = json_integer_value(value);
    return true;
}

bool JsonExtractUtilities::getBool(const json_t* object, const std::string& key, bool& out) {
    const json_t* value = member(object, key);
    if (!json_is_boolean(value)) {
        return false;
    }
    out = json_is_true(value);
    return true;
}

bool JsonExtractUtilities::getStringArray(const json_t* object, const std::string& key,
                                          std::vector<std::string>& out) {
    const json_t* array = member(object, key);
    if (!json_is_array(array)) {
        return false;
    }
    for (std::size_t i = 0; i < json_array_size(array); ++i) {
        if (const json_t* element = json_array_get(array, i); json_is_string(element)) {
            out.emplace_back(json_string_value(element));
        }
    }
    // An empty array, or one without strings, succeeds too and adds nothing.
    return true;
}

bool JsonExtractUtilities::getObjectArray(const json_t* object, const std::string& key,
                                          const std::vector<std::string>& fieldKeys,
                                          std::vector<TextMap>& out) {
    const json_t* array = member(object, key);
    if (!json_is_array(array)) {
        return false;
    }
    for (std::size_t i = 0; i < json_array_size(array); ++i) {
        TextMap fields;
        for (const std::string& fieldKey : fieldKeys) {
            // An element that is no object has no members, so each field key is logged as missing
            // for it. With the keys id and name, an element whose id is "7" and whose name is
            // empty gives a map with the id alone.
            if (std::string text; getString(json_array_get(array, i), fieldKey, text) && !text.empty()) {
                fields[fieldKey] = std::move(text);
            }
        }
        if (!fields.empty()) {
            out.push_back(std::move(fields));
        }
    }
    return !out.empty();
}

}  // namespace VaskelUnified
