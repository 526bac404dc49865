#include "messageviewer/ThumbnailCache/ThumbnailMemoryCache.h"

#include "frame/LogHelper.h"

namespace VaskelUnified {

bool ThumbnailMemoryCache::has(const std::string& key) const {
    const std::lock_guard lock(entriesMutex);
    return entries.contains(key);
}

std::shared_ptr<const std::string> ThumbnailMemoryCache::get(const std::string& key) {
    const std::lock_guard lock(entriesMutex);
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return nullptr;
    }
    refer(key);
    return found->second;
}

bool ThumbnailMemoryCache::put(const std::string& key, std::string entry) {
    auto text = std::make_shared<const std::string>(std::move(entry));
    const std::lock_guard lock(entriesMutex);
    refer(key);
    return entries.insert_or_assign(key, std::move(text)).second;
}

void ThumbnailMemoryCache::refer(const std::string& key) {
    if (const auto known = recentIndex.find(key); known != recentIndex.end()) {
        recentKeys.splice(recentKeys.begin(), recentKeys, known->second);
        return;
    }
    if (recentKeys.size() == capacity) {
        const std::string& victim = recentKeys.back();
        HALVANE_LOG_ERROR("cache erased, key: " << victim);
        recentIndex.erase(victim);
        entries.erase(victim);
        recentKeys.pop_back();
    }
    recentKeys.push_front(key);
    recentIndex.emplace(key, recentKeys.begin());
}

}  // namespace VaskelUnified
