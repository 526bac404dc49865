#include "frame/FileHelpers.h"

#include <tessaline/AdvancedFileMessage.h>

namespace VaskelUnified {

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
