#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace VaskelUnified {

/// The most recently used thumbnails of the process, shared by every viewer.
///
/// Thread-safe. Getting or putting a key counts as a use; asking for it does not.
class ThumbnailMemoryCache {
public:
    /// `capacity` is the most keys it holds, at least 1.
    explicit ThumbnailMemoryCache(std::uint32_t capacity) : capacity(capacity) {}

    /// Says nothing about a later `get`: another thread may evict the key in between.
    bool has(const std::string& key) const;

    /// Empty when the key is absent. The text is shared rather than copied, as it may be megabytes.
    std::shared_ptr<const std::string> get(const std::string& key);

    /// True when the key was new, false when its entry was replaced.
    bool put(const std::string& key, std::string entry);

private:
    /// Makes the key the most recently used; a new key evicts one from a full cache. Needs the lock.
    void refer(const std::string& key);

    std::list<std::string> recentKeys;  // the most recently used first
    std::unordered_map<std::string, std::list<std::string>::iterator> recentIndex;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> entries;
    const std::uint32_t capacity;
    mutable std::mutex entriesMutex;
};

}  // namespace VaskelUnified
