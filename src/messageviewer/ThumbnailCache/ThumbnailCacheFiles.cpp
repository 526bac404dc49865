#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

#include <coreutils/FileUtils.h>
#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>

#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"

#include <mutex>
#include <utility>

namespace VaskelUnified {
namespace {

namespace FileUtils = OstrimCoreUtils::FileUtils;

// Older versions left these out of the names, so a key with one of them could read another's file.
constexpr std::string_view invalidFileNameChars = R"("*/:<>?\|)";

constexpr std::string_view kGifSuffix = "_gif";

// Windows opens a device for these in every directory, in any case and whatever extension follows.
// clang-format off
constexpr std::string_view kDeviceNames[] = {
    "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$",
    "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
    "LPT0", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
    "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3",  // superscript 1 to 3
};
// clang-format on

bool isDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    stem = stem.substr(0, stem.find_last_not_of(' ') + 1);
    return std::ranges::any_of(kDeviceNames, [&](std::string_view device) {
        return OstrimCoreUtils::equalsIgnoringAsciiCase(stem, device);
    });
}

bool isFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == name.npos;
}

/// Windows drops the dots and blanks at the end of a name, which leaves another file or a directory, and
/// may take a name with a tilde for the short name of another file.
bool isTakenLiterallyByWindows(std::string_view name) {
    return !name.ends_with('.') && !name.ends_with(' ') && name.find('~') == name.npos && !isDeviceName(name);
}

/// The name of the key's file, or the empty text when the name could stand for another key's entry.
std::string toFileName(const ThumbnailKey& key) {
    const std::string_view id = key.fileId;
    // Windows names files in UTF-16, where every ill-formed sequence becomes the same U+FFFD, so two
    // such ids would share one file.
    const bool spellsItself =
        id.find_first_of(invalidFileNameChars) == id.npos && OstrimCoreUtils::isWellFormedUtf8(id);
    // In any case, as a file system that ignores case would read it.
    const bool namesAGif =
        id.size() >= kGifSuffix.size() &&
        OstrimCoreUtils::equalsIgnoringAsciiCase(id.substr(id.size() - kGifSuffix.size()), kGifSuffix);
    if (!spellsItself || !isFileName(id) || (!key.isGif && namesAGif)) {
        return {};
    }
    std::string name = key.fileId + std::string(key.isGif ? kGifSuffix : "");
    return isTakenLiterallyByWindows(name) ? name : std::string();
}

}  // namespace

std::string ThumbnailCache::getThumbnailCacheDir() {
    std::string directory =
        FileUtils::getLocalAppBaseDirectory() + FileUtils::FileSeparator() + "Thumbnail Cache";
    if (FileUtils::isDirectory(directory)) {
        return directory;
    }
    HALVANE_LOG_INFO("create thumbnail cache");
    if (!FileUtils::createDirectory(directory)) {
        HALVANE_LOG_ERROR("fail to create thumbnail cache directory" << directory);
        return {};
    }
    return directory;
}

std::string ThumbnailCache::getFilePath(const ThumbnailKey& key) {
    // The key is the sender's choice, so it is trusted with nothing but a plain file of the directory
    // that no other key names.
    const std::string name = toFileName(key);
    if (name.empty()) {
        return {};
    }
    const std::string directory = getThumbnailCacheDir();
    return directory.empty() ? std::string() : directory + FileUtils::FileSeparator() + name;
}

void ThumbnailCache::doWriteFile(const std::string& path, const std::string& content) {
    HALVANE_LOG_INFO("start writeThumbnailFile.");
    // Where case is ignored, two keys that differ only in case name one file. The first to write it
    // keeps it; writing is one at a time, so that neither can slip in while the other looks.
    static std::mutex writingMutex;
    const std::lock_guard lock(writingMutex);
    if (FileUtils::fileExists(path) && !FileUtils::fileExistsAsSpelled(path)) {
        HALVANE_LOG_WARNING("thumbnail file belongs to another key, kept in memory only: " << bounded(path));
        return;
    }
    if (!FileUtils::replaceFile(path, content)) {
        HALVANE_LOG_ERROR("fail to open thumbnail file, " << bounded(path));
        return;
    }
    HALVANE_LOG_INFO("end writeThumbnailFile.");
}

bool ThumbnailCache::entryFileExists(const std::string& path) {
    return FileUtils::fileExistsAsSpelled(path) && FileUtils::isPlainFile(path);
}

ThumbnailCache::EntryFileStamp ThumbnailCache::entryFileStamp(const std::string& path) {
    const std::filesystem::path file = FileUtils::toPath(path);
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    const std::uintmax_t length = error ? 0 : std::filesystem::file_size(file, error);
    return error ? std::nullopt : EntryFileStamp({written, length});
}

std::optional<std::string> ThumbnailCache::readEntryFile(const std::string& path, std::uintmax_t maxLength) {
    // A link would lead outside the directory, to whatever file it names, also one put there after a look.
    return FileUtils::readPlainFile(path, maxLength);
}

std::shared_ptr<Image> ThumbnailCache::readLocalImage(const std::string& path, std::uintmax_t maxLength) {
    HALVANE_LOG_INFO("start readLocalImage.");
    if (!FileUtils::fileExists(path)) {
        return nullptr;
    }
    auto bytes = readWholeFile<std::vector<std::uint8_t>>(path, maxLength);
    if (!bytes) {
        HALVANE_LOG_ERROR("fail to open image file, " << bounded(path));
        return nullptr;
    }
    HALVANE_LOG_INFO("end readLocalImage.");
    return std::make_shared<Image>(Image{std::move(*bytes)});
}

}  // namespace VaskelUnified
