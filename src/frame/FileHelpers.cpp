#include "frame/FileHelpers.h"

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
    const char systemSeparator = OstrimCoreUtils::FileUtils::FileSeparator().front();
    const auto isSeparator = [&](char c) { return c == '/' || c == systemSeparator; };
    const auto isKept = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~' || c == ':';
    };
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string url = "file:";
    const bool rooted = !path.empty() && isSeparator(path[0]);
    const bool namesHost = rooted && path.size() > 1 && isSeparator(path[1]);
    // A rooted path brings the "/" that ends the empty host; a drive's path needs one of its own.
    url += namesHost ? "" : rooted ? "//" : "///";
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
