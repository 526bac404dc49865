#pragma once

#include "messageviewer/ViewableMessage.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace VaskelUnified {

/// The records of a conversation's view in their order, reached by position or by message id, and
/// changed one at a time, each in time that does not grow with the conversation (apart from a step
/// over the chunks that follow a change in the middle, a few nanoseconds each).
///
/// A record keeps its handle from insertion to erasure. Records sit in chunks of a few hundred, each
/// of which knows where it starts; an index by id finds a record's chunk. Used on one thread.
class RecordSequence {
public:
    using Handle = std::uint32_t;
    static constexpr Handle kNone = std::numeric_limits<Handle>::max();

    RecordSequence() = default;
    RecordSequence(const RecordSequence&) = delete;
    RecordSequence& operator=(const RecordSequence&) = delete;

    /// Replaces every record. They get the handles 0, 1 and so on, in order.
    void assign(ViewableMessages records);
    /// Takes out every record, and makes room for as many as expected; `append` then adds them in order,
    /// with the same handles as `assign`.
    void reset(std::size_t expected);
    Handle append(ViewableMessage record);
    ViewableMessages toVector() const;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    ViewableMessage& operator[](Handle handle) { return nodes[handle].record; }
    const ViewableMessage& operator[](Handle handle) const { return nodes[handle].record; }

    /// The first record with the id, or `kNone`.
    Handle find(std::string_view messageId) const;
    /// Whether a record with the id fulfils `test`.
    bool anyWithId(std::string_view messageId, bool (*test)(const ViewableMessage&)) const;

    std::size_t position(Handle handle) const;
    /// The record at a position below `size()`.
    Handle at(std::size_t position) const;
    Handle front() const { return count == 0 ? kNone : at(0); }
    Handle back() const { return count == 0 ? kNone : at(count - 1); }

    /// Puts the record at the position, at most `size()`, and moves the later ones on.
    Handle insert(std::size_t position, ViewableMessage record);
    void erase(Handle handle);

private:
    struct Node {
        ViewableMessage record;
        /// Its chunk; of a free node, the next free one.
        std::uint32_t chunk = 0;
    };
    /// Nodes in blocks that never move, so that no insertion moves the others.
    class NodePool {
    public:
        Node& operator[](Handle handle) { return blocks[handle / kBlock][handle % kBlock]; }
        const Node& operator[](Handle handle) const { return blocks[handle / kBlock][handle % kBlock]; }
        std::size_t size() const { return made; }
        Handle push(Node node);
        /// Empties every node, and keeps the blocks that as many as expected need.
        void clear(std::size_t expected);

    private:
        static constexpr std::size_t kBlock = 1024;

        std::vector<std::unique_ptr<Node[]>> blocks;
        std::size_t made = 0;
    };

    struct Chunk {
        std::vector<Handle> handles;
        /// How many records the chunks before it hold.
        std::size_t start = 0;
        /// Its place in `order`.
        std::uint32_t rank = 0;
    };

    /// The slots of the index: a handle and the low bits of its id's hash, by open addressing.
    struct Slot {
        Handle handle = kNone;
        std::uint32_t hash = 0;
    };

    template <class Visit>
    void forEachWithId(std::string_view messageId, Visit visit) const;
    static std::uint64_t hashOf(std::string_view messageId);
    void indexInsert(Handle handle);
    void indexErase(Handle handle);
    void rebuildIndex(std::size_t capacity);

    Handle allocate(ViewableMessage record);
    /// The rank of the chunk that holds the position, or the last chunk for `size()`.
    std::size_t rankAt(std::size_t position) const;
    std::uint32_t newChunk();
    void splitChunk(std::size_t rank);
    void dropChunk(std::size_t rank);
    /// Sets the ranks and starts of the chunks from that rank on.
    void renumberFrom(std::size_t rank);

    NodePool nodes;
    Handle freeNodes = kNone;
    /// Chunks by id; `order` lists the ids of those in use, in sequence.
    std::vector<Chunk> chunks;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> freeChunks;
    std::vector<Slot> slots;
    std::size_t count = 0;
};

}  // namespace VaskelUnified
