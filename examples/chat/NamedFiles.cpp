/*
 * Loads pictures through a cache keyed by file identity. The cache holds weak references, so a
 * picture lives as long as somebody outside uses it, while its entry may stay behind until a
 * sweep.
 */
#include "NamedFiles.h"

#include <span>

namespace Chat {

NamedFile NamedFiles::read(const std::filesystem::path& path) {
    const RegularFile file(path);
    NamedFile named{.size = file.getSize()};
    if (named.size > kMaxPictureBytes) {
        return named;
    }
    const FileIdentity identity = file.getIdentity();
    if (const auto entry = held.find(identity); entry != held.end()) {
        if (!entry->second.isPicture) {
            return named;
        }
        // When the last owner has let go, this yields null and the file is read again below, which
        // overwrites the stale entry.
        if (auto picture = entry->second.picture.lock()) {
            named.picture = std::move(picture);
            named.thumbnailSize = entry->second.thumbnailSize;
            return named;
        }
    }
    const std::string bytes = file.read(kMaxPictureBytes);
    // The file may have changed since it was opened, so the size is that of the bytes really read.
    named.size = bytes.size();
    const auto picture =
        Picture::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (picture) {
        named.picture =
            std::make_shared<VaskelUnified::Image>(VaskelUnified::Image{{bytes.begin(), bytes.end()}});
        named.thumbnailSize = picture->getThumbnailSize();
    }
    held[identity] = {picture.has_value(), named.picture, named.thumbnailSize};
    forgetReleased();
    return named;
}

NamedFile readNamedFile(const std::filesystem::path& path) {
    thread_local NamedFiles files;
    return files.read(path);
}

void NamedFiles::forgetReleased() {
    // Now and then, so that the sweeps cost no more than the files that they sweep.
    if (held.size() < 2 * heldAfterLastSweep + 16) {
        return;
    }
    std::erase_if(held,
                  [](const auto& entry) { return entry.second.isPicture && entry.second.picture.expired(); });
    heldAfterLastSweep = held.size();
}

}  // namespace Chat
