/*
 * Reduces the transfer state of a screen capture to one of three words for the page, and lets its
 * thumbnail be used only when the local file exists and is not being downloaded.
 */
#include "messageviewer/MessageBuilder/Messages/CScreenCaptureMessage.h"

#include <coreutils/FileUtils.h>

namespace VaskelUnified {

std::shared_ptr<FileStateInfo> CScreenCaptureMessage::getFileStateInfo(const FileInfo& info) {
    auto record = std::make_shared<FileStateInfo>();
    switch (info->getTransferState()) {
    case FileTransferState::UploadProgress:
    case FileTransferState::DownloadProgress:
        record->state = "screenCaptureLoading";
        break;
    case FileTransferState::UploadFailed:
    case FileTransferState::DownloadFailed:
        record->state = "screenCaptureFailed";
        break;
    // Waiting and completed transfers count as "normal" too.
    default:
        record->state = "normal";
        break;
    }
    return record;
}

// The path may exist while the download is still writing to it, so existence alone is not enough.
bool CScreenCaptureMessage::isThumbnailReady(const FileInfo& info) {
    return OstrimCoreUtils::FileUtils::fileExists(info->getLocalPath()) &&
           info->getTransferState() != FileTransferState::DownloadProgress;
}

}  // namespace VaskelUnified
