/*
 * Makes Jansson values that own their reference, and writes a value out as text.
 */
#include "Json.h"

#include <coreutils/StringUtils.h>

namespace Chat {

Json toJson(const std::string& text) {
    // json_stringn returns null for bytes that are not valid UTF-8; only then is the text
    // converted to wide characters and back.
    if (Json value{json_stringn(text.data(), text.size())}) {
        return value;
    }
    const std::string mended = OstrimCoreUtils::toString(OstrimCoreUtils::toWideString(text));
    return Json(json_stringn(mended.data(), mended.size()));
}

Json toJson(std::int32_t number) {
    return Json(json_integer(number));
}

Json toJson(std::uint32_t number) {
    return Json(json_integer(number));
}

Json toJson(bool flag) {
    return Json(json_boolean(flag));
}

std::string serialize(const Json& value) {
    std::string text;
    const auto append = [](const char* piece, std::size_t size, void* target) {
        static_cast<std::string*>(target)->append(piece, size);
        // Zero tells Jansson to go on; anything else would abort the dump.
        return 0;
    };
    // JSON_ENCODE_ANY is needed for values that are neither object nor array, such as a lone
    // string.
    json_dump_callback(value.get(), append, &text, JSON_ENCODE_ANY | JSON_ENSURE_ASCII);
    return text;
}

}  // namespace Chat
