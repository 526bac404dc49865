#pragma once

#include "Files.h"
#include "Picture.h"

#include <tessaline/Image.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace Chat {

/// What the client keeps of a file that an event names.
struct NamedFile {
    std::uintmax_t size = 0;
    /// The bytes of a picture, which serve as its thumbnail and its preview. Empty for any other file,
    /// and for a picture larger than `NamedFiles::kMaxPictureBytes`.
    std::shared_ptr<VaskelUnified::Image> picture;
    PictureSize thumbnailSize;
};

/// The files that events name. Each picture is read once for all the messages and contacts that name
/// it, for as long as one of them holds it, and any other file once; a file that has changed since is
/// read again.
///
/// For one thread; `readNamedFile` keeps one for each.
class NamedFiles {
public:
    /// A picture's file may hold no more, so that a file that claims to be one cannot fill the memory.
    static constexpr std::uintmax_t kMaxPictureBytes = 64 << 20;

    /// Throws `std::runtime_error` when the file cannot be read, or is no regular file.
    NamedFile read(const std::filesystem::path& path);

private:
    /// A file that is no picture is held too, so that it is not read again for each message.
    struct Held {
        bool isPicture = false;
        std::weak_ptr<VaskelUnified::Image> picture;
        PictureSize thumbnailSize;
    };

    void forgetReleased();

    std::map<FileIdentity, Held> held;
    std::size_t heldAfterLastSweep = 0;
};

/// `NamedFiles::read` with the files of this thread.
NamedFile readNamedFile(const std::filesystem::path& path);

}  // namespace Chat
