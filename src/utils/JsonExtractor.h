#pragma once

#include <jansson.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VaskelUnified {

/// Typed reads of the members of a JSON object.
///
/// Each returns whether the member is there and of its type, and changes `out` only then. A missing
/// member is logged as an error, one of the wrong type is not. A null pointer, or a value that is no
/// object, has no members.
///
/// Stateless, so any thread may call it; the caller keeps `object` alive.
class JsonExtractUtilities {
public:
    using TextMap = std::map<std::string, std::string>;

    static bool hasValidField(const json_t* object, const std::string& key);

    /// A member of any type. `out` points into `object`.
    static bool getObject(const json_t* object, const std::string& key, const json_t*& out);
    static bool getString(const json_t* object, const std::string& key, std::string& out);
    /// A number with a fraction or an exponent is no integer.
    static bool getInteger(const json_t* object, const std::string& key, std::int64_t& out);
    static bool getBool(const json_t* object, const std::string& key, bool& out);

    /// Appends the strings of an array and skips its other elements.
    static bool getStringArray(const json_t* object, const std::string& key, std::vector<std::string>& out);

    /// Appends, for each element of an array, those of its `fieldKeys` that hold a non-empty string;
    /// an element with none leaves no trace. Succeeds only if `out` is not empty afterwards.
    static bool getObjectArray(const json_t* object, const std::string& key,
                               const std::vector<std::string>& fieldKeys, std::vector<TextMap>& out);
};

}  // namespace VaskelUnified
