/*
 * Keeps texts in memory under their keys and drops the least recently used once there are too many
 * keys or bytes. Both ways of putting end in one storing step, where a null text stands for too
 * large. That step and a successful get move the key to the front of the list, and eviction takes
 * from the back. The list, the map and the byte total change together under one mutex.
 */
#include "messageviewer/ThumbnailCache/ThumbnailMemoryCache.h"

#include "frame/LogHelper.h"

namespace VaskelUnified {

ThumbnailMemoryCache::ThumbnailMemoryCache(std::uint32_t capacity, std::size_t budget)
    : capacity(capacity), budget(budget) {}

bool ThumbnailMemoryCache::has(const ThumbnailKey& key) const {
    const std::lock_guard lock(entriesMutex);
    return entries.contains(key);
}

ThumbnailMemoryCache::Found ThumbnailMemoryCache::get(const ThumbnailKey& key) {
    const std::lock_guard lock(entriesMutex);
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return {};
    }
    recentKeys.splice(recentKeys.begin(), recentKeys, found->second.recent);
    return {true, found->second.text};
}

// Compares before it subtracts, so that a huge size neither wraps the sum nor is cut by the cast.
// With a budget of 400 bytes the limit is 100, and an id of 10 bytes leaves room for 90.
bool ThumbnailMemoryCache::fits(const ThumbnailKey& key, std::uintmax_t entrySize) const {
    return entrySize <= largestEntry() &&
           key.fileId.size() <= largestEntry() - static_cast<std::size_t>(entrySize);
}

bool ThumbnailMemoryCache::put(const ThumbnailKey& key, std::string entry) {
    if (!fits(key, entry.size())) {
        return putTooLarge(key);
    }
    entry.shrink_to_fit();  // What it holds is what it counts.
    return store(key, std::make_shared<const std::string>(std::move(entry)));
}

bool ThumbnailMemoryCache::putTooLarge(const ThumbnailKey& key) {
    return store(key, nullptr);
}

bool ThumbnailMemoryCache::store(const ThumbnailKey& key, std::shared_ptr<const std::string> text) {
    const std::size_t bytes = key.fileId.size() + (text ? text->size() : 0);
    const std::lock_guard lock(entriesMutex);
    auto [place, isNew] = entries.try_emplace(key);
    Entry& entry = place->second;
    if (isNew) {
        // Points at the key inside the map, which rehashing does not move; the caller's key may be
        // gone later.
        recentKeys.push_front(&place->first);
        entry.recent = recentKeys.begin();
    } else {
        // The old bytes go first, as both ways on from here count without them.
        heldBytes -= entry.bytes;
        recentKeys.splice(recentKeys.begin(), recentKeys, entry.recent);
    }
    if (bytes > largestEntry()) {
        // Not even its key fits, so it leaves at once, and is never its own victim among others.
        recentKeys.erase(entry.recent);
        entries.erase(place);
        return false;
    }
    entry.text = std::move(text);
    entry.bytes = bytes;
    heldBytes += bytes;
    evictBeyondLimits();
    return isNew;
}

void ThumbnailMemoryCache::evictBeyondLimits() {
    // The key just stored is the most recent and fits the budget alone, so it is never a victim.
    while (entries.size() > capacity || heldBytes > budget) {
        const auto found = entries.find(*recentKeys.back());
        HALVANE_LOG_ERROR("cache erased, key: " << bounded(found->first.logName()));
        heldBytes -= found->second.bytes;
        // Before the element goes, as this node points into it.
        recentKeys.pop_back();
        entries.erase(found);
    }
}

}  // namespace VaskelUnified
