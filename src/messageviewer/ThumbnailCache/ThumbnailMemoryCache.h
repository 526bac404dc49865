#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace VaskelUnified {

/// What an entry is known by in memory and among the running tasks: a file id and the kind of its
/// picture. A thumbnail and a gif of one id are two keys, whatever the id spells.
struct ThumbnailKey {
    std::string fileId;
    bool isGif = false;

    bool operator==(const ThumbnailKey&) const = default;
    bool operator<(const ThumbnailKey& other) const {
        return std::tie(fileId, isGif) < std::tie(other.fileId, other.isGif);
    }

    /// As the log shows it: the id, followed by "_gif" for a gif.
    std::string logName() const { return isGif ? fileId + "_gif" : fileId; }
};

/// The most recently used thumbnails and gifs of the process, shared by every viewer, within a number
/// of entries and a budget in bytes. An entry is counted by the bytes of its text and of its file id.
///
/// An entry larger than a quarter of the budget is not held: its key is kept with no text, as too large,
/// so that whoever asks learns it at once and without a file being read. The page shows such a picture
/// without it.
///
/// Thread-safe. Getting or putting a key counts as a use; asking for it does not.
class ThumbnailMemoryCache {
public:
    /// The process's cache. 64 entries are more thumbnails than a page shows at once. Thumbnails take
    /// tens of kilobytes each; the bytes are for gifs, which are kept whole, as Base64, at whatever
    /// size the sender chose. On the 32-bit client, whose embedded browser needs most of the 2 GiB of
    /// address space, 48 MiB is a small share, and it holds five gifs of 6 MiB, or four of the largest
    /// held: 12 MiB of text, a gif of 9 MiB. A larger one would cost as much again in each copy on its
    /// way to the page (the HTML, the page call, the browser's string), so the page goes without it.
    static constexpr std::uint32_t kProcessEntries = 64;
    static constexpr std::size_t kProcessBudget = std::size_t{48} << 20;

    /// What `get` finds.
    struct Found {
        bool known = false;
        /// Empty when the entry is too large to hold. Shared rather than copied, as it may be megabytes.
        std::shared_ptr<const std::string> entry;
    };

    /// At most `capacity` keys, at least 1, and `budget` bytes.
    ThumbnailMemoryCache(std::uint32_t capacity, std::size_t budget);

    /// Says nothing about a later `get`: another thread may evict the key in between.
    bool has(const ThumbnailKey& key) const;

    Found get(const ThumbnailKey& key);

    /// Whether an entry of this many bytes would be held with its text.
    bool fits(const ThumbnailKey& key, std::uintmax_t entrySize) const;

    /// Stores the entry, or, when it does not fit, that it is too large; older keys make room. A key
    /// that is itself too large for that is not kept at all. True when the key was new.
    bool put(const ThumbnailKey& key, std::string entry);

    /// Stores that the key's entry is too large to hold, as `put` does with such an entry.
    bool putTooLarge(const ThumbnailKey& key);

private:
    struct KeyHash {
        std::size_t operator()(const ThumbnailKey& key) const {
            return std::hash<std::string>()(key.fileId) ^ static_cast<std::size_t>(key.isGif);
        }
    };
    /// Each key is held once, in `entries`, whose elements stay where they are; the order of use
    /// points to them.
    using RecentKeys = std::list<const ThumbnailKey*>;
    struct Entry {
        std::shared_ptr<const std::string> text;
        std::size_t bytes = 0;
        RecentKeys::iterator recent;
    };

    std::size_t largestEntry() const { return budget / 4; }

    bool store(const ThumbnailKey& key, std::shared_ptr<const std::string> text);

    /// Evicts the least recently used keys until the cache is within its limits. Needs the lock.
    void evictBeyondLimits();

    RecentKeys recentKeys;  // the most recently used first
    std::unordered_map<ThumbnailKey, Entry, KeyHash> entries;
    std::size_t heldBytes = 0;
    const std::uint32_t capacity;
    const std::size_t budget;
    mutable std::mutex entriesMutex;
};

}  // namespace VaskelUnified
