#include "messageviewer/ClientCallbacks.h"

namespace VaskelUnified {

void ClientCallbacks::onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                                       std::uint32_t fileIndex, bool isGif) {
    // Open before it is told, as a client may answer before the telling returns.
    {
        const std::lock_guard lock(reportMutex);
        openReports.emplace(conversationId, messageId, fileIndex);
    }
    if (notify(&IMessageViewerCallback::onThumbnailReady, conversationId, messageId, fileIndex, isGif) == 0) {
        // Nobody will answer it. A drawing with its values would otherwise be taken for the answer.
        closeReport(conversationId, messageId, fileIndex);
    }
}

bool ClientCallbacks::closeReport(const std::string& conversationId, const std::string& messageId,
                                  std::uint32_t fileIndex) {
    const std::lock_guard lock(reportMutex);
    const auto found = openReports.find(Report{conversationId, messageId, fileIndex});
    if (found == openReports.end()) {
        return false;
    }
    openReports.erase(found);
    return true;
}

void ClientCallbacks::closeReports() {
    const std::lock_guard lock(reportMutex);
    openReports.clear();
}

}  // namespace VaskelUnified
