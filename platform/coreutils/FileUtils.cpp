#include <coreutils/FileUtils.h>

#include <coreutils/StringUtils.h>

#include <cstdlib>

namespace OstrimCoreUtils::FileUtils {
namespace {

namespace fs = std::filesystem;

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
