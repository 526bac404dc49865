#include "Files.h"

#include <coreutils/FileUtils.h>
#include <coreutils/ThreadUtils.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Chat {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path)) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(file), {}};
}

PrivateCache::PrivateCache() : directory(std::filesystem::temp_directory_path() / "halvane-chat-XXXXXX") {
    if (mkdtemp(directory.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot create " + directory);
    }
    setenv("XDG_CACHE_HOME", directory.c_str(), 1);
}

PrivateCache::~PrivateCache() {
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
    OstrimCoreUtils::FileUtils::removeDirectory(directory);
}

}  // namespace Chat
