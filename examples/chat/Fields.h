#pragma once

#include "Json.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Chat {

/// Says what is wrong with one line of a conversation file.
class BadEvent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A text that a member may have, and what it stands for.
template <typename Value>
using Word = std::pair<std::string_view, Value>;

/// The members of a JSON object in a conversation file. A member that is null counts as missing. Every
/// read throws `BadEvent` for a member of the wrong type, or a missing one that has no fallback.
class Fields {
public:
    static Fields parse(std::string_view line);

    bool has(const char* name) const { return find(name) != nullptr; }

    std::string text(const char* name) const;
    std::string text(const char* name, const std::string& fallback) const;
    std::int64_t integer(const char* name, std::int64_t fallback = 0) const;
    bool flag(const char* name) const;

    /// A missing list is an empty one.
    std::vector<Fields> objects(const char* name) const;

    /// The value that `table`, a list of `Word`s, gives for the member's text.
    template <typename Table>
    auto word(const char* name, const Table& table) const {
        const std::string given = text(name);
        for (const auto& [word, value] : table) {
            if (given == word) {
                return value;
            }
        }
        throw BadEvent("unknown " + std::string(name) + " " + serialize(toJson(given)));
    }

    template <typename Table, typename Value>
    Value word(const char* name, const Table& table, Value fallback) const {
        return has(name) ? word(name, table) : fallback;
    }

private:
    explicit Fields(Json object);

    json_t* find(const char* name) const;

    Json object;
};

}  // namespace Chat
