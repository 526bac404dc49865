#pragma once

#include <algorithm>
#include <iterator>
#include <optional>

namespace VaskelUnified {

/// A row of a small constant table. An array of rows needs no construction and no destruction, so it
/// can be read on any thread and while the library loads or unloads.
template <class Key, class Value>
struct Row {
    Key key;
    Value value;
};

/// The value of the first row with that key.
template <class Table, class Key>
constexpr auto lookUp(const Table& table, const Key& key) -> std::optional<decltype(table[0].value)> {
    const auto row = std::ranges::find_if(table, [&](const auto& each) { return each.key == key; });
    return row != std::end(table) ? std::optional(row->value) : std::nullopt;
}

}  // namespace VaskelUnified
