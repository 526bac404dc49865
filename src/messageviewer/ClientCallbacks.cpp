#include "messageviewer/ClientCallbacks.h"

namespace VaskelUnified {

void ClientCallbacks::onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                                       std::uint32_t fileIndex, bool isGif) {
    const Report report{conversationId, messageId, fileIndex, isGif};
    // Open before it is told, as a client may answer before the telling returns.
    bool opened = false;
    {
        const std::lock_guard lock(reportMutex);
        opened = openReports.insert(report).second;
    }
    if (notify(&IMessageViewerCallback::onThumbnailReady, conversationId, messageId, fileIndex, isGif) == 0 &&
        opened) {
        // Nobody will answer it. A drawing with its values would otherwise be taken for the answer.
        const std::lock_guard lock(reportMutex);
        openReports.erase(report);
    }
}

bool ClientCallbacks::closeReport(const std::string& conversationId, const std::string& messageId,
                                  std::uint32_t fileIndex, bool withGif) {
    const std::lock_guard lock(reportMutex);
    return openReports.erase(Report{conversationId, messageId, fileIndex, withGif}) > 0 ||
           openReports.erase(Report{conversationId, messageId, fileIndex, !withGif}) > 0;
}

void ClientCallbacks::closeReportsOfMessage(const std::string& conversationId, const std::string& messageId) {
    const std::lock_guard lock(reportMutex);
    const auto first = openReports.lower_bound(Report{conversationId, messageId, 0, false});
    auto last = first;
    while (last != openReports.end() && std::get<0>(*last) == conversationId &&
           std::get<1>(*last) == messageId) {
        ++last;
    }
    openReports.erase(first, last);
}

void ClientCallbacks::closeReports() {
    const std::lock_guard lock(reportMutex);
    openReports.clear();
}

}  // namespace VaskelUnified
