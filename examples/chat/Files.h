#pragma once

#include <filesystem>
#include <string>

namespace Chat {

/// The file's bytes. Throws `std::runtime_error` when it cannot be read.
std::string readFile(const std::filesystem::path& path);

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
