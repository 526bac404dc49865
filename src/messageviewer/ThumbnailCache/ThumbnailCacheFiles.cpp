#include "messageviewer/ThumbnailCache/ThumbnailCache.h"

#include <coreutils/FileUtils.h>
#include <coreutils/StringUtils.h>

#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <fstream>
#include <utility>

namespace VaskelUnified {
namespace {

namespace FileUtils = OstrimCoreUtils::FileUtils;
namespace fs = std::filesystem;

constexpr std::string_view invalidFileNameChars = R"("*/:<>?\|)";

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

/// Windows drops the dots and blanks at the end of a name, which leaves another file or a directory.
bool isTakenLiterallyByWindows(std::string_view name) {
    return !name.ends_with('.') && !name.ends_with(' ') && !isDeviceName(name);
}

/// Whoever reads `path` meanwhile, or after a failure, finds all of the old content or all of the new.
bool replaceFile(const fs::path& path, const std::string& content) {
    // A random name is neither another writer's nor one that a sender could choose as a file id.
    const fs::path draft = path.parent_path() / (to_string(boost::uuids::random_generator()()) + ".tmp");
    std::ofstream file(draft, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();

    std::error_code error;
    if (file) {
        fs::rename(draft, path, error);
    }
    if (!file || error) {
        fs::remove(draft, error);
        return false;
    }
    return true;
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

std::string ThumbnailCache::toFileName(const std::string& key) {
    std::string name = key;
    std::erase_if(name, [](char c) { return invalidFileNameChars.find(c) != std::string_view::npos; });
    return name;
}

std::string ThumbnailCache::getFilePath(const std::string& key, std::string_view suffix) {
    const std::string name = toFileName(key);
    const std::string fullName = name + std::string(suffix);
    const std::string directory = getThumbnailCacheDir();
    // The key is the sender's choice, so it is trusted with nothing but a plain file of the directory.
    if (directory.empty() || !isFileName(name) || !isTakenLiterallyByWindows(fullName)) {
        return {};
    }
    return directory + FileUtils::FileSeparator() + fullName;
}

void ThumbnailCache::doWriteFile(const std::string& path, const std::string& content) {
    HALVANE_LOG_INFO("start writeThumbnailFile.");
    if (!replaceFile(FileUtils::toPath(path), content)) {
        HALVANE_LOG_ERROR("fail to open thumbnail file, " << path);
        return;
    }
    HALVANE_LOG_INFO("end writeThumbnailFile.");
}

std::optional<std::string> ThumbnailCache::readEntryFile(const std::string& path) {
    return readWholeFile<std::string>(path);
}

std::shared_ptr<Image> ThumbnailCache::readLocalImage(const std::string& path) {
    HALVANE_LOG_INFO("start readLocalImage.");
    if (!FileUtils::fileExists(path)) {
        return nullptr;
    }
    auto bytes = readWholeFile<std::vector<std::uint8_t>>(path);
    if (!bytes) {
        HALVANE_LOG_ERROR("fail to open image file, " << path);
        return nullptr;
    }
    HALVANE_LOG_INFO("end readLocalImage.");
    return std::make_shared<Image>(Image{std::move(*bytes)});
}

}  // namespace VaskelUnified
