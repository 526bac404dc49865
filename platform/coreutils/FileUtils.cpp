#include <coreutils/FileUtils.h>

#include <coreutils/StringUtils.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace OstrimCoreUtils::FileUtils {
namespace {

namespace fs = std::filesystem;

// What differs between the systems is below, each side in the same order: paths, the user's cache
// directory, the name under which a file is listed, writing a new file through to the disk, and
// reading a regular file that is no link.

#if defined(_WIN32)

fs::path toNativePath(std::string_view path) {
    return toWideString(path);
}

std::string fromNativePath(const fs::path& path) {
    return toString(path.native());
}

fs::path userCacheDirectory() {
    const wchar_t* const directory = _wgetenv(L"LOCALAPPDATA");
    return directory ? directory : L"";
}

bool isListedAsSpelled(const fs::path& path) {
    const std::wstring name = path.filename().native();
    if (name.empty() || name.find_first_of(L"*?") != name.npos) {
        return false;  // a pattern, not a name
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return name == found.cFileName;
}

/// Creates the file, which must not exist yet, and returns once its content is on the disk. On failure
/// the file is gone again.
bool writeThroughNewFile(const fs::path& path, std::string_view content) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool written = true;
    while (written && !content.empty()) {
        // One call writes at most what a DWORD counts.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1U << 30));
        DWORD done = 0;
        written = WriteFile(file, content.data(), chunk, &done, nullptr) && done > 0;
        content.remove_prefix(done);
    }
    written = written && FlushFileBuffers(file);
    written = CloseHandle(file) && written;
    if (!written) {
        DeleteFileW(path.c_str());
    }
    return written;
}

bool renameOver(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

std::optional<std::string> readNotFollowing(const fs::path& path, std::uintmax_t maxLength) {
    // A link is opened itself, not what it names, and then refused.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
        (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0) {
        const std::uint64_t length =
            (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
        if (length <= maxLength && length <= std::string().max_size()) {
            content.emplace(static_cast<std::size_t>(length), '\0');
            for (std::size_t done = 0; content && done < content->size();) {
                // One call reads at most what a DWORD counts.
                const auto chunk =
                    static_cast<DWORD>(std::min<std::size_t>(content->size() - done, 1U << 30));
                DWORD got = 0;
                if (!ReadFile(file, content->data() + done, chunk, &got, nullptr) || got == 0) {
                    content.reset();
                } else {
                    done += got;
                }
            }
        }
    }
    CloseHandle(file);
    return content;
}

#else

fs::path toNativePath(std::string_view path) {
    return path;
}

std::string fromNativePath(const fs::path& path) {
    return path.native();
}

fs::path userCacheDirectory() {
    // The XDG rules treat a relative path as unset.
    if (const char* const cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
        return cache;
    }
    const char* const home = std::getenv("HOME");
    return home && *home == '/' ? fs::path(home) / ".cache" : fs::path();
}

// Elsewhere a name is taken as spelled: Linux's file systems tell case apart and have no short names.
bool isListedAsSpelled(const fs::path& /*path*/) {
    return true;
}

/// Creates the file, which must not exist yet, and returns once its content is on the disk. On failure
/// the file is gone again.
bool writeThroughNewFile(const fs::path& path, std::string_view content) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return false;
    }
    bool written = true;
    while (written && !content.empty()) {
        const ssize_t done = ::write(file, content.data(), content.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        written = done > 0;
        content.remove_prefix(written ? static_cast<std::size_t>(done) : 0);
    }
    written = written && ::fsync(file) == 0;
    written = ::close(file) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
    }
    return written;
}

bool renameOver(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> readNotFollowing(const fs::path& path, std::uintmax_t maxLength) {
    // Without blocking, as a pipe would wait for a writer; it is refused once it is open.
    const int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        std::cmp_less_equal(status.st_size, maxLength) &&
        std::cmp_less_equal(status.st_size, std::string().max_size())) {
        content.emplace(static_cast<std::size_t>(status.st_size), '\0');
        for (std::size_t done = 0; content && done < content->size();) {
            const ssize_t got = ::read(file, content->data() + done, content->size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                content.reset();
            } else {
                done += static_cast<std::size_t>(got);
            }
        }
    }
    ::close(file);
    return content;
}

#endif

}  // namespace

fs::path toPath(std::string_view path) {
    return path.find('\0') == path.npos ? toNativePath(path) : fs::path();
}

std::string FileSeparator() {
    return {static_cast<char>(fs::path::preferred_separator)};
}

std::string getLocalAppBaseDirectory() {
    fs::path base = userCacheDirectory();
    if (base.empty()) {
        std::error_code error;
        base = fs::temp_directory_path(error);
    }
    return fromNativePath(base / "halvane");
}

bool fileExists(std::string_view path) {
    std::error_code error;
    return fs::is_regular_file(toPath(path), error);
}

bool isDirectory(std::string_view path) {
    std::error_code error;
    return fs::is_directory(toPath(path), error);
}

bool fileExistsAsSpelled(std::string_view path) {
    return fileExists(path) && isListedAsSpelled(toPath(path));
}

bool isPlainFile(std::string_view path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(toPath(path), error));
}

std::optional<std::string> readPlainFile(std::string_view path, std::uintmax_t maxLength) {
    const fs::path file = toPath(path);
    return file.empty() ? std::nullopt : readNotFollowing(file, maxLength);
}

std::optional<std::uintmax_t> fileSize(std::string_view path) {
    const fs::path file = toPath(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? std::nullopt : std::optional(size);
}

bool replaceFile(std::string_view path, std::string_view content) {
    const fs::path file = toPath(path);
    if (!file.has_filename()) {
        return false;
    }
    // Without the data on the disk first, a crash of the machine could leave the new name and no data.
    const fs::path draft = file.parent_path() / (to_string(boost::uuids::random_generator()()) + ".tmp");
    if (!writeThroughNewFile(draft, content)) {
        return false;
    }
    if (!renameOver(draft, file)) {
        std::error_code error;
        fs::remove(draft, error);
        return false;
    }
    return true;
}

bool createDirectory(std::string_view path) {
    std::error_code error;
    fs::create_directories(toPath(path), error);
    return isDirectory(path);  // Another thread may have been first.
}

bool removeDirectory(std::string_view path) {
    fs::path directory = toPath(path);
    if (!directory.has_filename()) {
        directory = directory.parent_path();  // With a separator after it, a link would be followed.
    }
    // Through "link/." or "link/.." the link would be followed too.
    const bool namesADirectoryEntry =
        directory.has_filename() && directory.filename() != "." && directory.filename() != "..";
    std::error_code error;
    if (!namesADirectoryEntry || fs::is_regular_file(directory, error)) {
        return false;
    }
    fs::remove_all(directory, error);
    return !error;
}

std::string getFileExtension(std::string_view fileName) {
    // The name may come from a peer on any system, so both separators count.
    const std::size_t last = fileName.find_last_of("./\\");
    return std::string(last != fileName.npos && fileName[last] == '.' ? fileName.substr(last + 1) : "");
}

}  // namespace OstrimCoreUtils::FileUtils
