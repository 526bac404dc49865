#include "messageviewer/RecordSequence.h"

#include <algorithm>
#include <functional>

namespace VaskelUnified {
namespace {

/// A rebuild fills chunks to this, and a chunk that grows past twice as many is split.
constexpr std::size_t kChunkFill = 256;
constexpr std::size_t kChunkMost = 2 * kChunkFill;
constexpr std::size_t kLeastSlots = 16;

/// Room for the records at a load of at most 0.7.
bool isCrowded(std::size_t records, std::size_t slots) {
    return records * 10 > slots * 7;
}

}  // namespace

void RecordSequence::assign(ViewableMessages records) {
    reset(records.size());
    for (ViewableMessage& record : records) {
        append(std::move(record));
    }
}

/// The chunks stay for reuse, and the index keeps its size when that suffices.
void RecordSequence::reset(std::size_t expected) {
    nodes.clear(expected);
    freeNodes = kNone;
    for (const std::uint32_t chunk : order) {
        chunks[chunk].handles.clear();
        freeChunks.push_back(chunk);
    }
    order.clear();
    count = 0;
    std::size_t capacity = kLeastSlots;
    while (isCrowded(expected, capacity)) {
        capacity *= 2;
    }
    if (slots.size() == capacity) {
        std::ranges::fill(slots, Slot());
    } else {
        slots.assign(capacity, Slot());
    }
}

RecordSequence::Handle RecordSequence::append(ViewableMessage record) {
    if (order.empty() || chunks[order.back()].handles.size() >= kChunkFill) {
        const std::uint32_t chunk = newChunk();
        chunks[chunk].rank = static_cast<std::uint32_t>(order.size());
        chunks[chunk].start = count;
        chunks[chunk].handles.reserve(kChunkFill);
        order.push_back(chunk);
    }
    const auto handle = static_cast<Handle>(nodes.size());
    chunks[order.back()].handles.push_back(handle);
    nodes.push({std::move(record), order.back()});
    ++count;
    indexInsert(handle);
    return handle;
}

ViewableMessages RecordSequence::toVector() const {
    ViewableMessages records;
    records.reserve(count);
    for (const std::uint32_t chunk : order) {
        for (const Handle handle : chunks[chunk].handles) {
            records.push_back(nodes[handle].record);
        }
    }
    return records;
}

// By id

std::uint64_t RecordSequence::hashOf(std::string_view messageId) {
    return std::hash<std::string_view>{}(messageId);
}

template <class Visit>
void RecordSequence::forEachWithId(std::string_view messageId, Visit visit) const {
    if (slots.empty()) {
        return;
    }
    const auto hash = static_cast<std::uint32_t>(hashOf(messageId));
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask; slots[slot].handle != kNone; slot = (slot + 1) & mask) {
        if (slots[slot].hash == hash && nodes[slots[slot].handle].record.messageId == messageId) {
            visit(slots[slot].handle);
        }
    }
}

RecordSequence::Handle RecordSequence::find(std::string_view messageId) const {
    Handle first = kNone;
    forEachWithId(messageId, [&](Handle handle) {
        if (first == kNone || position(handle) < position(first)) {
            first = handle;
        }
    });
    return first;
}

bool RecordSequence::anyWithId(std::string_view messageId, bool (*test)(const ViewableMessage&)) const {
    bool found = false;
    forEachWithId(messageId, [&](Handle handle) { found = found || test(nodes[handle].record); });
    return found;
}

void RecordSequence::indexInsert(Handle handle) {
    if (isCrowded(count, slots.size())) {
        rebuildIndex(std::max(kLeastSlots, slots.size() * 2));  // which takes in the new record too
        return;
    }
    const auto hash = static_cast<std::uint32_t>(hashOf(nodes[handle].record.messageId));
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = hash & mask;
    while (slots[slot].handle != kNone) {
        slot = (slot + 1) & mask;
    }
    slots[slot] = {handle, hash};
}

/// Moves each later slot of the run back into the hole when its home allows, so that no search stops
/// early at an empty slot.
void RecordSequence::indexErase(Handle handle) {
    const auto hash = static_cast<std::uint32_t>(hashOf(nodes[handle].record.messageId));
    const std::size_t mask = slots.size() - 1;
    std::size_t hole = hash & mask;
    while (slots[hole].handle != handle) {
        hole = (hole + 1) & mask;
    }
    for (std::size_t next = (hole + 1) & mask; slots[next].handle != kNone; next = (next + 1) & mask) {
        const std::size_t home = slots[next].hash & mask;
        const bool homeIsPastHole =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!homeIsPastHole) {
            slots[hole] = slots[next];
            hole = next;
        }
    }
    slots[hole] = {};
}

void RecordSequence::rebuildIndex(std::size_t capacity) {
    slots.assign(capacity, {});
    const std::size_t mask = capacity - 1;
    for (const std::uint32_t chunk : order) {
        for (const Handle handle : chunks[chunk].handles) {
            const auto hash = static_cast<std::uint32_t>(hashOf(nodes[handle].record.messageId));
            std::size_t slot = hash & mask;
            while (slots[slot].handle != kNone) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = {handle, hash};
        }
    }
}

// By position

std::size_t RecordSequence::position(Handle handle) const {
    const Chunk& chunk = chunks[nodes[handle].chunk];
    return chunk.start +
           static_cast<std::size_t>(std::ranges::find(chunk.handles, handle) - chunk.handles.begin());
}

std::size_t RecordSequence::rankAt(std::size_t position) const {
    const auto after = std::ranges::upper_bound(order, position, {},
                                                [&](std::uint32_t chunk) { return chunks[chunk].start; });
    return static_cast<std::size_t>(after - order.begin()) - 1;
}

RecordSequence::Handle RecordSequence::at(std::size_t position) const {
    const Chunk& chunk = chunks[order[rankAt(position)]];
    return chunk.handles[position - chunk.start];
}

RecordSequence::Handle RecordSequence::insert(std::size_t position, ViewableMessage record) {
    const Handle handle = allocate(std::move(record));
    if (order.empty()) {
        order.push_back(newChunk());
        renumberFrom(0);
    }
    const std::size_t rank = rankAt(position);
    Chunk& chunk = chunks[order[rank]];
    chunk.handles.insert(chunk.handles.begin() + static_cast<std::ptrdiff_t>(position - chunk.start), handle);
    nodes[handle].chunk = order[rank];
    ++count;
    for (std::size_t later = rank + 1; later < order.size(); ++later) {
        ++chunks[order[later]].start;
    }
    if (chunk.handles.size() > kChunkMost) {
        splitChunk(rank);
    }
    indexInsert(handle);
    return handle;
}

void RecordSequence::erase(Handle handle) {
    indexErase(handle);
    Chunk& chunk = chunks[nodes[handle].chunk];
    const std::size_t rank = chunk.rank;
    chunk.handles.erase(std::ranges::find(chunk.handles, handle));
    --count;
    for (std::size_t later = rank + 1; later < order.size(); ++later) {
        --chunks[order[later]].start;
    }
    if (chunk.handles.empty()) {
        dropChunk(rank);
    }
    nodes[handle].record = {};
    nodes[handle].chunk = freeNodes;
    freeNodes = handle;
}

RecordSequence::Handle RecordSequence::allocate(ViewableMessage record) {
    if (freeNodes == kNone) {
        return nodes.push({std::move(record), 0});
    }
    const Handle handle = freeNodes;
    freeNodes = nodes[handle].chunk;
    nodes[handle].record = std::move(record);
    return handle;
}

RecordSequence::Handle RecordSequence::NodePool::push(Node node) {
    if (made == blocks.size() * kBlock) {
        blocks.push_back(std::make_unique<Node[]>(kBlock));
    }
    (*this)[static_cast<Handle>(made)] = std::move(node);
    return static_cast<Handle>(made++);
}

void RecordSequence::NodePool::clear(std::size_t expected) {
    for (std::size_t handle = 0; handle < made; ++handle) {
        (*this)[static_cast<Handle>(handle)].record = {};
    }
    made = 0;
    blocks.resize(std::min(blocks.size(), (expected + kBlock - 1) / kBlock));
}

std::uint32_t RecordSequence::newChunk() {
    if (freeChunks.empty()) {
        chunks.emplace_back();
        return static_cast<std::uint32_t>(chunks.size() - 1);
    }
    const std::uint32_t chunk = freeChunks.back();
    freeChunks.pop_back();
    return chunk;
}

void RecordSequence::splitChunk(std::size_t rank) {
    const std::uint32_t second = newChunk();
    std::vector<Handle>& handles = chunks[order[rank]].handles;
    const auto middle = handles.begin() + static_cast<std::ptrdiff_t>(handles.size() / 2);
    chunks[second].handles.reserve(kChunkMost);
    chunks[second].handles.assign(middle, handles.end());
    handles.erase(middle, handles.end());
    for (const Handle handle : chunks[second].handles) {
        nodes[handle].chunk = second;
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(rank) + 1, second);
    renumberFrom(rank + 1);
}

void RecordSequence::dropChunk(std::size_t rank) {
    const std::uint32_t chunk = order[rank];
    chunks[chunk].handles = {};
    freeChunks.push_back(chunk);
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(rank));
    renumberFrom(rank);
}

void RecordSequence::renumberFrom(std::size_t rank) {
    for (std::size_t i = rank; i < order.size(); ++i) {
        Chunk& chunk = chunks[order[i]];
        const Chunk* previous = i == 0 ? nullptr : &chunks[order[i - 1]];
        chunk.rank = static_cast<std::uint32_t>(i);
        chunk.start = previous ? previous->start + previous->handles.size() : 0;
    }
}

}  // namespace VaskelUnified
