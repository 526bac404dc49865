#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Chat {

/// The file's bytes. Throws `std::runtime_error` when it cannot be read, is a directory, or holds more
/// than `limit` bytes, as `/dev/zero` does.
std::string readFile(const std::filesystem::path& path, std::uintmax_t limit);

/// Tells a file apart from any other, and from itself before a change.
struct FileIdentity {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t changed = 0;  ///< nanoseconds since 1970

    auto operator<=>(const FileIdentity&) const = default;
};

/// A file that an event names, opened without waiting: a pipe or a device would hold the client up for
/// good, or fill its memory, so only a regular file is one. Throws `std::runtime_error` for anything
/// else, and for a file that cannot be opened.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();

    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    std::uintmax_t getSize() const { return size; }

    FileIdentity getIdentity() const { return identity; }

    /// All its bytes. Throws `std::runtime_error` when they cannot be read, or are more than `limit`.
    std::string read(std::uintmax_t limit) const;

private:
    std::string name;
    int descriptor = -1;
    std::uintmax_t size = 0;
    FileIdentity identity;
};

/// Gives the library an empty cache directory for as long as this lives. Its thumbnails are kept by file
/// id, and two conversation files may well use one id for different pictures.
///
/// Changes the environment, so it is made before any thread is started.
class PrivateCache {
public:
    PrivateCache();
    ~PrivateCache();

    PrivateCache(const PrivateCache&) = delete;
    PrivateCache& operator=(const PrivateCache&) = delete;

private:
    std::string directory;
};

}  // namespace Chat
