#include "frame/FileHelpers.h"

#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>
#include <tessaline/AdvancedFileMessage.h>

#include <algorithm>

namespace VaskelUnified {

std::string fileNameAsShown(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t position = 0; position < name.size();) {
        const std::size_t start = position;
        const char32_t character = OstrimCoreUtils::readUtf8(name, position);
        const bool control = std::ranges::any_of(kDirectionControls, [&](const auto& range) {
            return character >= range.first && character <= range.last;
        });
        if (!control) {
            shown.append(name, start, position - start);
        }
    }
    return shown;
}

std::string fileUrlOfPath(std::string_view path) {
    return fileUrlOfPath(path, OstrimCoreUtils::FileUtils::FileSeparator().front());
}

std::string fileUrlOfPath(std::string_view path, char separator) {
    if (path.empty()) {
        return {};
    }
    const auto isSeparator = [&](char c) { return c == '/' || c == separator; };
    const auto isKept = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~' || c == ':';
    };
    const auto startsWithSeparators = [&](std::string_view text, std::size_t count) {
        return text.size() >= count && std::all_of(text.begin(), text.begin() + count, isSeparator);
    };
    std::string url = "file://";
    if (separator != '\\') {
        // Here any run of separators at the start is the root alone: "//a" is "/a", not a host "a".
        path.remove_prefix(std::min(path.find_first_not_of(separator), path.size()));
        url += '/';
    } else {
        // "\\?\" and "\\.\" have the rest taken as it stands: a drive's path, or after "UNC\" a host's.
        if (startsWithSeparators(path, 2) && path.size() >= 4 && (path[2] == '?' || path[2] == '.') &&
            isSeparator(path[3])) {
            path.remove_prefix(4);
            if (path.size() >= 4 && OstrimCoreUtils::equalsIgnoringAsciiCase(path.substr(0, 3), "UNC") &&
                isSeparator(path[3])) {
                path.remove_prefix(4);
            } else {
                url += '/';
            }
        } else if (startsWithSeparators(path, 2)) {
            path.remove_prefix(2);  // a host's share
        } else if (!startsWithSeparators(path, 1)) {
            url += '/';  // a drive's path; a rooted one brings its own "/"
        }
    }
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    for (const char c : path) {
        if (isSeparator(c)) {
            url += '/';
        } else if (isKept(c)) {
            url += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            url.append({'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]});
        }
    }
    return url;
}

std::int32_t findFileIndex(const std::shared_ptr<InstantMessageConversation>& conversation,
                           const std::string& messageId, const std::string& fileId) {
    if (!conversation) {
        return -1;
    }
    const auto message =
        std::dynamic_pointer_cast<AdvancedFileMessage>(conversation->getMessageById(messageId));
    const FileList files = message ? message->getFileList() : nullptr;
    if (!files) {
        return -1;
    }
    const auto file =
        std::ranges::find_if(*files, [&](const auto& each) { return each && each->getFileId() == fileId; });
    return file != files->end() ? static_cast<std::int32_t>(file - files->begin()) : -1;
}

}  // namespace VaskelUnified
