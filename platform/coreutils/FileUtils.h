#pragma once

#include <halvane/Export.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// \file
/// Files by UTF-8 path. Failure is an answer, never an exception. Thread-safe.

namespace OstrimCoreUtils::FileUtils {

/// The path by which streams and `std::filesystem` reach the file; it is wide on Windows, where a
/// narrow path would be read in the user's code page. Text with a NUL in it names no file and gives
/// the empty path.
HALVANE_PLATFORM_API std::filesystem::path toPath(std::string_view path);

/// A backslash on Windows, a slash elsewhere.
HALVANE_PLATFORM_API std::string FileSeparator();

/// The user's directory for this application's caches, which may not exist yet: "halvane" under
/// LOCALAPPDATA on Windows, elsewhere under XDG_CACHE_HOME or else ~/.cache.
HALVANE_PLATFORM_API std::string getLocalAppBaseDirectory();

/// Whether a regular file is there; a directory is not one.
HALVANE_PLATFORM_API bool fileExists(std::string_view path);
HALVANE_PLATFORM_API bool isDirectory(std::string_view path);

/// Whether a regular file is there under the very name that the path's last part spells. Windows reaches
/// a file by other spellings too, in another case or by its short name, where `fileExists` says yes.
HALVANE_PLATFORM_API bool fileExistsAsSpelled(std::string_view path);

/// Whether a regular file is there that is no symbolic link, so that reading it reads nothing outside
/// the directory that the path names.
HALVANE_PLATFORM_API bool isPlainFile(std::string_view path);

/// The content of the regular file there, opened as it is named: nothing when that is a symbolic link,
/// no regular file, longer than `maxLength`, or cut short while it is read. What was checked is what is
/// read, however the name changes meanwhile.
HALVANE_PLATFORM_API std::optional<std::string> readPlainFile(std::string_view path,
                                                              std::uintmax_t maxLength);

/// The length in bytes of the regular file there; nothing when there is none.
HALVANE_PLATFORM_API std::optional<std::uintmax_t> fileSize(std::string_view path);

/// Gives the file this content, creating it when missing, so that a reader meanwhile, or after a crash
/// of the program or of the machine, finds all of the old content or all of the new, never a part: a
/// draft with a random name is written beside it, flushed to the disk and then renamed over it. False,
/// with the file as it was and no draft left behind, when any step fails. Writers of one file may run
/// at once; the last rename wins.
HALVANE_PLATFORM_API bool replaceFile(std::string_view path, std::string_view content);

/// Creates the directory and any missing above it. True when it is there afterwards.
HALVANE_PLATFORM_API bool createDirectory(std::string_view path);

/// Removes the directory with all in it; a link is removed, never followed. True when it is gone
/// afterwards. Does nothing, and answers false, for an empty path, a path that ends in "." or "..",
/// or a regular file.
HALVANE_PLATFORM_API bool removeDirectory(std::string_view path);

/// What follows the last dot of the file's name, without the dot; empty when the name has none.
HALVANE_PLATFORM_API std::string getFileExtension(std::string_view fileName);

}  // namespace OstrimCoreUtils::FileUtils
