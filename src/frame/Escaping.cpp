#include "frame/Escaping.h"

#include "frame/Table.h"

namespace VaskelUnified {
namespace {

// clang-format off
constexpr Row<std::string_view, std::string_view> kScriptEscapes[] = {
    {"\\", "\\\\"},
    {"'", "\\'"},
    {"\r", "\\r"},
    {"\n", "\\n"},
    {"\xE2\x80\xA8", "\\u2028"},  // line separator
    {"\xE2\x80\xA9", "\\u2029"},  // paragraph separator
};
// clang-format on

}  // namespace

std::string escapeScriptString(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const auto* const escape =
            std::ranges::find_if(kScriptEscapes, [&](const auto& row) { return text.starts_with(row.key); });
        if (escape != std::end(kScriptEscapes)) {
            escaped += escape->value;
            text.remove_prefix(escape->key.size());
        } else {
            escaped += text.front();
            text.remove_prefix(1);
        }
    }
    return escaped;
}

}  // namespace VaskelUnified
