/*
 * Reads files through POSIX descriptors with a cap on the bytes taken, and sets up a temporary
 * cache directory. Both ways of reading a file open it, inspect the open descriptor rather than
 * the path, and then share one loop that reads up to the limit. Errors of the system calls become
 * exceptions that carry the file's name and the text for errno.
 */
#include "Files.h"

#include <coreutils/FileUtils.h>
#include <coreutils/ThreadUtils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace Chat {
namespace {

constexpr std::size_t kChunk = 1 << 16;

[[noreturn]] void fail(const std::string& name, const std::string& reason) {
    throw std::runtime_error("cannot read " + name + ": " + reason);
}

[[noreturn]] void failWithErrno(const std::string& name) {
    fail(name, std::generic_category().message(errno));
}

struct stat statOpened(int descriptor, const std::string& name) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        failWithErrno(name);
    }
    return status;
}

/// Reads to the end, or until there are more than `limit` bytes.
std::string readAll(int descriptor, const std::string& name, std::uintmax_t limit) {
    std::string bytes;
    char chunk[kChunk];
    while (true) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        // A signal interrupted the call before it read anything, so it is simply repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failWithErrno(name);
        }
        if (count == 0) {
            return bytes;
        }
        // Checked before appending, so the result never outgrows the limit. With a limit of 10 and
        // 8 bytes held, 2 more are accepted and 3 more throw.
        if (bytes.size() + static_cast<std::size_t>(count) > limit) {
            fail(name, "larger than " + std::to_string(limit) + " bytes");
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

}  // namespace

std::string readFile(const std::filesystem::path& path, std::uintmax_t limit) {
    // Built before the file is opened, so that nothing runs between a failed open and the reading
    // of errno.
    const std::string name = path.string();
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        failWithErrno(name);
    }
    // Closes the descriptor on every way out, including the exceptions thrown below.
    struct Closer {
        int descriptor;
        ~Closer() { close(descriptor); }
    } closer{descriptor};
    // Opening a directory for reading succeeds, so it has to be ruled out separately.
    if (S_ISDIR(statOpened(descriptor, name).st_mode)) {
        fail(name, "a directory");
    }
    return readAll(descriptor, name, limit);
}

RegularFile::RegularFile(const std::filesystem::path& path) : name(path.string()) {
    // Without waiting: opening a pipe for reading waits for somebody to write to it.
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        failWithErrno(name);
    }
    struct stat status {};
    // The destructor does not run for an object whose constructor throws, so each failure from
    // here on closes the descriptor itself.
    try {
        status = statOpened(descriptor, name);
    } catch (...) {
        close(descriptor);
        throw;
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        fail(name, "not a regular file");
    }
    size = static_cast<std::uintmax_t>(status.st_size);
    // The time is seconds and nanoseconds in one number: 2 s and 5 ns give 2'000'000'005.
    identity = {static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino), size,
                static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

RegularFile::~RegularFile() {
    close(descriptor);
}

std::string RegularFile::read(std::uintmax_t limit) const {
    // The size may have changed since it was taken; the limit holds whatever it is now.
    return readAll(descriptor, name, limit);
}

PrivateCache::PrivateCache() : directory(std::filesystem::temp_directory_path() / "halvane-chat-XXXXXX") {
    // mkdtemp writes the name that it chose over the six X's, so from here on directory holds the
    // real path.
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
