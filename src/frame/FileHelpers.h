#pragma once

#include <coreutils/FileUtils.h>
#include <tessaline/InstantMessageConversation.h>

#include "frame/Table.h"

#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace VaskelUnified {

/// From a file's extension, in lower case and without the dot, to the word by which the page picks
/// its icon.
// clang-format off
inline constexpr Row<std::string_view, std::string_view> FileCategoryTable[] = {
    {"gif", "gif"},
    {"jpg", "image"}, {"jpeg", "image"}, {"bmp", "image"}, {"raw", "image"}, {"tif", "image"},
    {"tiff", "image"}, {"paint", "image"}, {"ico", "image"}, {"png", "image"},
    {"mp3", "audio"}, {"flac", "audio"}, {"wav", "audio"},
    {"mp4", "video"}, {"avi", "video"}, {"flv", "video"}, {"wmv", "video"}, {"mkv", "video"},
    {"mpg", "video"}, {"mov", "video"},
    {"pdf", "pdf"},
    {"zip", "zip"}, {"rar", "zip"}, {"tar", "zip"}, {"tgz", "zip"}, {"gz", "zip"}, {"7z", "zip"},
    {"txt", "text"}, {"doc", "text"}, {"docx", "text"}, {"svg", "text"},
    {"xls", "spreadsheet"}, {"xlsx", "spreadsheet"},
    {"ppt", "graph"}, {"pptx", "graph"},
};
// clang-format on

/// The position of a file in a message's list of files, from 0; -1 when it is not there.
std::int32_t findFileIndex(const std::shared_ptr<InstantMessageConversation>& conversation,
                           const std::string& messageId, const std::string& fileId);

/// The whole of a file, as `std::string` or a vector of bytes; nothing when it cannot be opened, is
/// longer than `maxLength`, or gives less than its length, so that a file cut short is never taken for
/// a whole one.
template <class Bytes>
std::optional<Bytes> readWholeFile(const std::string& path,
                                   std::uintmax_t maxLength = std::numeric_limits<std::uintmax_t>::max()) {
    std::ifstream file(OstrimCoreUtils::FileUtils::toPath(path), std::ios::binary | std::ios::ate);
    const std::streamoff length = file.tellg();
    Bytes bytes;
    if (length < 0 || std::cmp_greater(length, bytes.max_size()) || std::cmp_greater(length, maxLength)) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(length));
    file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    return file ? std::optional(std::move(bytes)) : std::nullopt;
}

}  // namespace VaskelUnified
