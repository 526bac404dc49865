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

struct CharacterRange {
    char32_t first;
    char32_t last;
};

/// The characters that embed, override or isolate a direction of writing. In a file's name they have it
/// read in another order and can disguise its kind: "invoice_" U+202E "fdp.exe" reads "invoice_exe.pdf".
inline constexpr CharacterRange kDirectionControls[] = {
    {0x202A, 0x202E},  // embeddings, their end and overrides
    {0x2066, 0x2069},  // isolates and their end
};

/// A file's name as the page and the saved transcript show it: as it is spelled, references and all,
/// without the `kDirectionControls`, so that the name reads in the order in which it is spelled and its
/// extension as it is. Its path, and what the client is told, keep the name whole.
std::string fileNameAsShown(std::string_view name);

/// The `file:` URL of the file at `path`, which a browser reads back as that path whatever the name holds:
/// each byte but an ASCII letter or digit, "-", ".", "_", "~" and ":" is percent-encoded, and each
/// separator of the system's paths becomes "/". "/srv/a b/#1.png" gives "file:///srv/a%20b/%231.png".
/// Where "/" alone separates, a run of them at the start is the root: "//a/b.png" gives "file:///a/b.png".
/// An empty path, of a file not on this machine, names none and gives an empty URL, not the root's.
std::string fileUrlOfPath(std::string_view path);

/// `fileUrlOfPath` with `separator` as the system's. With a backslash, as on Windows, a drive's path
/// "C:\a\b.png" gives "file:///C:/a/b.png", and one that starts with two separators names its host:
/// "\\host\share\b.png" gives "file://host/share/b.png". A long path's "\\?\" (or "\\.\") goes:
/// "\\?\C:\a.png" gives "file:///C:/a.png", "\\?\UNC\host\share\b.png" gives "file://host/share/b.png".
std::string fileUrlOfPath(std::string_view path, char separator);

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
