/*
 * Describes a cloud-stored file to the page: its type, thumbnail, state and buttons. Access comes
 * first: without it no thumbnail is prepared and the state is "noPermission". Files of a known
 * store kind, the ecm files, go their own way, as their thumbnail needs a logged-in store and
 * their finished states in cloud mode are "copy" or "copyOrRefresh". A thumbnail counts as shown
 * once the framework has fetched it or the cache holds it.
 */
#include "messageviewer/MessageBuilder/Messages/CWendelFileMessage.h"

#include <coreutils/FileUtils.h>
#include <tessaline/EcmService.h>

#include "frame/ServiceLookup.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;
using State = FileTransferState;

}  // namespace

bool CWendelFileMessage::isStoreLoggedIn() const {
    const auto store = getService<EcmService>(serviceFactory);
    return store && store->isLoggedIn();
}

bool CWendelFileMessage::isStoreRefreshable() const {
    const auto store = getService<EcmService>(serviceFactory);
    return store && store->isLoggedIn() && store->isRefreshAvailable();
}

// An empty class is what makes isEcmFile false, so adding a store kind here also changes the
// file's thumbnail rule and its states.
std::string CWendelFileMessage::getEcmFileClass(const FileInfo& info) {
    switch (info->getFileType()) {
    case FileType::OneDrivePersonal:
    case FileType::OneDriveBusiness:
        return "ecmonedrive";
    case FileType::SharePoint:
        return "ecmsharepoint";
    case FileType::OtherCloudStore:
        return "ecmunknown";
    default:
        return {};
    }
}

std::string CWendelFileMessage::getFileMessageType(const FileInfo& info) {
    return isThumbnailFile(info) ? "thumbnail" : "file";
}

bool CWendelFileMessage::isThumbnailFile(const FileInfo& info) {
    if (!hasCloudFileAccess() || !info->hasThumbnail()) {
        return false;
    }
    // When the store is logged out, an ecm file falls back to the type "file" even if it has a
    // thumbnail.
    return !isEcmFile(info) || isStoreLoggedIn();
}

bool CWendelFileMessage::isThumbnailReady(const FileInfo& info) {
    return hasCloudFileAccess() && info->getThumbnailState() == ThumbnailState::Fetched;
}

bool CWendelFileMessage::prepareThumbnail(const FileInfo& info, std::int32_t fileIndex) {
    if (!isThumbnailFile(info) || !context.thumbnailCache) {
        return false;
    }
    const std::string fileId = info->getFileId();
    // The cache is asked before the fetch state, so a thumbnail cached earlier still serves when
    // the framework does not report it as fetched.
    if (context.thumbnailCache->hasThumbnail(fileId)) {
        return true;
    }
    if (!isThumbnailReady(info)) {
        return false;
    }
    const auto thumbnail = info->getThumbnailInfo();
    // Without thumbnail info a null image is handed over, and the cache's answer becomes the
    // result.
    return context.thumbnailCache->cacheThumbnail(fileId, conversationId(), message->getMessageId(),
                                                  static_cast<std::uint32_t>(fileIndex),
                                                  thumbnail ? thumbnail->getImage() : nullptr, false);
}

bool CWendelFileMessage::isThumbnailShown(const FileInfo& info) {
    return isThumbnailReady(info) ||
           (context.thumbnailCache && context.thumbnailCache->hasThumbnail(info->getFileId()));
}

std::shared_ptr<FileStateInfo> CWendelFileMessage::getFileStateInfo(const FileInfo& info) {
    auto record = std::make_shared<FileStateInfo>();
    // Returns before the store or the disk is asked, so no other field is filled.
    if (!hasCloudFileAccess()) {
        record->state = "noPermission";
        record->statusText = localized(Text::kNoPermission);
        return record;
    }
    const std::string path = info->getLocalPath();
    const bool exists = !path.empty() && OstrimCoreUtils::FileUtils::fileExists(path);
    const bool refreshable = isStoreRefreshable();
    const State state = info->getTransferState();
    const bool ecm = isEcmFile(info);
    // The store's name is given only where no thumbnail is used. A SharePoint file with a
    // thumbnail has no prefix while the store is logged in, and gets "SharePoint " once it is
    // logged out.
    if (ecm && !isThumbnailFile(info)) {
        const FileType type = info->getFileType();
        if (type == FileType::OneDrivePersonal || type == FileType::OneDriveBusiness) {
            record->sizePrefix = "OneDrive ";
        } else if (type == FileType::SharePoint) {
            record->sizePrefix = "SharePoint ";
        }
    }
    const bool cloud = context.mode == BuilderMode::Cloud;
    const std::string_view shared = refreshable ? "copyOrRefresh" : "copy";
    switch (state) {
    case State::NewCommingFile:
    case State::WaitToDownload:
    case State::UploadCompleted:
        // Outside cloud mode this is "normal". In cloud mode a SharePoint file gives
        // "copyOrRefresh" if its store can refresh and "copy" if not, and a file of no known store
        // gives "download".
        record->state = !cloud ? "normal" : ecm ? shared : "download";
        break;
    case State::WaitToUpload:
        record->state = "whiteMask";
        break;
    case State::UploadProgress:
        // An ecm file shows no percentage, neither here nor while downloading.
        record->state = ecm ? "" : "uploadPercent";
        break;
    case State::DownloadProgress:
        record->state = ecm ? "" : "downloadPercent";
        break;
    case State::DownloadCompleted:
        // Only here does the local copy count: a file that was downloaded and then removed from
        // the disk goes back to "download".
        record->state = !cloud ? "normal" : ecm ? shared : exists ? "showOrDownload" : "download";
        break;
    case State::UploadFailed:
        record->state = "error";
        record->errorText = localized(Text::kUploadFailed);
        break;
    case State::DownloadFailed:
        record->state = "error";
        record->errorText = localized(Text::kDownloadFailed);
        break;
    // Any other transfer state leaves the record's state as FileStateInfo initialises it.
    default:
        break;
    }
    return record;
}

std::string CWendelFileMessage::buildFileButtons(const FileInfo& info) {
    switch (context.mode) {
    case BuilderMode::Cloud:
        return buildButtons(
            {kFileWendelDownloadButton, kFileBrowseButton, kFileShareButtonCopyLinkButton,
             kFileShareButtonRefreshButton, kFilePercentProgress, kFileShareButtonLinkCopiedButton,
             kFileCompleteButton, kFileGifPauseButton, kFileGifPlayButton},
            info, true);
    // The smaller set has no download, browse, share or GIF buttons; modes other than these two
    // get no buttons at all.
    case BuilderMode::BasicCloud:
        return buildButtons({kFilePercentProgress, kFileCompleteButton}, info, true);
    default:
        return {};
    }
}

}  // namespace VaskelUnified
