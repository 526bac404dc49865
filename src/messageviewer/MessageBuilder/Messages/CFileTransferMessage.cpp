/*
 * Turns the transfer state and error of a file into the words and texts that its block on the page
 * shows, and decides when that block may show a picture. getFileStateInfo makes a fresh record
 * from the state and hands both failed states to describeFailure, which fills the same record from
 * the error code. The thumbnail questions build on one another: first the category of the file,
 * then a finished transfer whose file is on the disk, then the inline image setting. The methods
 * keep nothing of their own between calls, so each answer follows the file object and the disk at
 * that moment.
 */
#include "messageviewer/MessageBuilder/Messages/CFileTransferMessage.h"

#include <coreutils/FileUtils.h>
#include <coreutils/StringUtils.h>
#include <tessaline/ConfigService.h>

#include "frame/ConfigReaders.h"
#include "frame/Escaping.h"
#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"
#include "frame/Table.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;
using State = FileTransferState;
using Error = FileTransferError;

// clang-format off
constexpr Row<State, std::string_view> kStateNames[] = {
    {State::NewCommingFile, "NewCommingFile"}, {State::WaitToUpload, "WaitToUpload"},
    {State::WaitToDownload, "WaitToDownload"}, {State::UploadProgress, "UploadProgress"},
    {State::DownloadProgress, "DownloadProgress"}, {State::UploadCompleted, "UploadCompleted"},
    {State::DownloadCompleted, "DownloadCompleted"}, {State::UploadFailed, "UploadFailed"},
    {State::DownloadFailed, "DownloadFailed"}, {State::NotStarted, "NotStarted"},
    {State::WaitForAcceptance, "WaitForAcceptance"}, {State::TransferAccepted, "TransferAccepted"},
};

constexpr Row<Error, std::string_view> kErrorNames[] = {
    {Error::Unknown, "Unknown"}, {Error::FileDeclined, "FileDeclined"}, {Error::FileZeroSize, "FileZeroSize"},
    {Error::FileRemoteBlocked, "FileRemoteBlocked"}, {Error::FileTransferNotSupported, "FileTransferNotSupported"},
    {Error::FileTransferPolicyFailed, "FileTransferPolicyFailed"},
    {Error::FileScreenCapturePolicyFailed, "FileScreenCapturePolicyFailed"},
    {Error::FileTransferCapabilityFailed, "FileTransferCapabilityFailed"},
    {Error::FileScreenCaptureCapabilityFailed, "FileScreenCaptureCapabilityFailed"},
    {Error::TransferFileTypeDisallowed, "TransferFileTypeDisallowed"},
    {Error::TransferFileTypeDisallowedDownload, "TransferFileTypeDisallowedDownload"},
    {Error::ServiceUnavailable, "ServiceUnavailable"}, {Error::UserDeclined, "UserDeclined"},
    {Error::RemoteDeclined, "RemoteDeclined"}, {Error::UserCancel, "UserCancel"},
    {Error::CreateFileFailed, "CreateFileFailed"}, {Error::WriteFileFailed, "WriteFileFailed"},
    {Error::RemoteCreateFileFailed, "RemoteCreateFileFailed"}, {Error::RemoteWriteFileFailed, "RemoteWriteFileFailed"},
    {Error::RemoteCancel, "RemoteCancel"}, {Error::UserConnectionRefused, "UserConnectionRefused"},
    {Error::RemoteConnectionRefused, "RemoteConnectionRefused"},
    {Error::FileTransferProxyNotSupport, "FileTransferProxyNotSupport"}, {Error::AFTNotSupported, "AFTNotSupported"},
    {Error::FileSizeExceedLimit, "FileSizeExceedLimit"}, {Error::FileCanNotBeOpened, "FileCanNotBeOpened"},
    {Error::FileTransferError, "FileTransferError"}, {Error::FilePathEmpty, "FilePathEmpty"},
    {Error::SameFileInProgress, "SameFileInProgress"},
    {Error::InProgressFileCountExceedLimit, "InProgressFileCountExceedLimit"},
    {Error::FileNameTooLong, "FileNameTooLong"}, {Error::InconsistentNetwork, "InconsistentNetwork"},
};
// clang-format on

bool isCompleted(State state) {
    // Both directions count as finished, so a file that the user sent passes the same tests as one
    // that was received.
    return state == State::UploadCompleted || state == State::DownloadCompleted;
}

}  // namespace

// A state without a row gives an empty view, not a failure. The views point at string literals and
// so stay valid for the whole run.
std::string_view transferStateName(FileTransferState state) {
    return lookUp(kStateNames, state).value_or("");
}

std::string_view transferErrorName(FileTransferError error) {
    return lookUp(kErrorNames, error).value_or("");
}

// The record starts blank and each case fills only what it needs. WaitToDownload, for example,
// sets the word "cancel" and leaves the texts empty.
std::shared_ptr<FileStateInfo> CFileTransferMessage::getFileStateInfo(const FileInfo& info) {
    const std::string localPath = info->getLocalPath();
    // Asked once, ahead of the switch, so that the log line, the completed case and
    // describeFailure judge by the same answer even if the file vanishes meanwhile.
    const bool exists = OstrimCoreUtils::FileUtils::fileExists(localPath);
    auto record = std::make_shared<FileStateInfo>();
    const bool relayed = info->getStorageKind() == FileStorageKind::Relayed;
    const bool viewerMode = showsTimes(context.mode);
    const State state = info->getTransferState();
    HALVANE_LOG_INFO("File local path: " << bounded(localPath) << ", exists: " << (exists ? 1 : 0)
                                         << ", state: " << transferStateName(state));
    switch (state) {
    // A relayed file is simply offered for download, while a peer-to-peer one needs an answer to
    // the sender first.
    case State::NewCommingFile:
        record->state = relayed ? "download" : "acceptOrDecline";
        break;
    case State::WaitToUpload:
        record->state = "cancel";
        record->statusText = localized(relayed ? Text::kWaitingToUpload : Text::kWaitingToSend);
        break;
    case State::WaitToDownload:
        record->state = "cancel";
        break;
    case State::UploadProgress:
    case State::DownloadProgress:
        record->state = "inProgress";
        break;
    case State::UploadCompleted:
    case State::DownloadCompleted:
        // A relayed file that is finished but gone from the disk goes back to offering the
        // download. A peer-to-peer file takes the other branch whether or not it is still there.
        if (relayed && !exists) {
            record->state = "download";
            record->statusText = localized(Text::kFileDeleted);
        } else {
            // In a mode that shows times, a relayed file gets "showOrDownload" and a peer-to-peer
            // one "show"; in the other modes both get "normal".
            record->state = !viewerMode ? "normal" : relayed ? "showOrDownload" : "show";
            record->statusText = localized(Text::kTransferCompleted);
        }
        break;
    case State::UploadFailed:
    case State::DownloadFailed:
        describeFailure(info, *record, relayed, exists);
        break;
    case State::WaitForAcceptance:
        record->state = "cancel";
        record->statusText = localized(Text::kWaitingForAcceptance);
        break;
    // One state reads differently at the two ends: the sender's block stays "normal" while the
    // receiver's already counts as in progress.
    case State::TransferAccepted:
        record->state = isSenderSelf() ? "normal" : "inProgress";
        break;
    // NotStarted ends here, with the state word and the texts left empty.
    default:
        break;
    }
    return record;
}

// Expects a blank record and a file in one of the two failed states. Most codes set a word and one
// text; who sent the file and whether it was relayed choose between the variants.
void CFileTransferMessage::describeFailure(const FileInfo& info, FileStateInfo& record, bool relayed,
                                           bool exists) {
    const Error error = info->getErrorCode();
    HALVANE_LOG_INFO("File transfer error: " << transferErrorName(error));
    // The one kind of failure after which some codes put the download back on offer. Their text
    // then stands in the size line, not in the error line.
    const bool failedDownloadOfRelayed = relayed && info->getTransferState() == State::DownloadFailed;
    // The first participant stands for the peer. Without a conversation, with an empty list or
    // with a null first entry the name is empty, and the sentence is still built around it.
    const auto peerName = [&] {
        const auto participants = context.conversation ? context.conversation->getParticipants() : nullptr;
        const bool any = participants && !participants->empty() && participants->front();
        return any ? encodeHtml(participants->front()->getDisplayName()) : std::string();
    };
    // A lambda, so that the name is shortened to its shown form and encoded only for the codes
    // whose sentence mentions it.
    const auto fileName = [&] { return encodeCharacters(fileNameAsShown(info->getFileName())); };
    // Fills exactly one of the two texts: the status text when asStatus is true, otherwise the
    // error text. The other keeps its blank value, so a failure is not told twice.
    const auto set = [&](std::string_view state, std::string text, bool asStatus = false) {
        record.state = state;
        (asStatus ? record.statusText : record.errorText) = std::move(text);
    };
    const auto failed = [&] {
        if (failedDownloadOfRelayed) {
            set("download", localized(Text::kTransferFailed), true);
        } else {
            set("error", localized(Text::kTransferFailed));
        }
    };
    switch (error) {
    // This code does not say who declined, so the sender reads the peer's name and the receiver
    // reads that the user declined. UserDeclined and RemoteDeclined settle that by themselves.
    case Error::FileDeclined:
        if (isSenderSelf()) {
            set("error", formatText(localized(Text::kPeerDeclined), {peerName()}));
        } else {
            set("warning", localized(Text::kYouDeclinedFile));
        }
        break;
    case Error::FileZeroSize:
        set("warning", formatText(localized(Text::kEmptyOrOpen), {fileName()}));
        break;
    // The sender learns which extension was refused; the receiver, whose side refused it, reads
    // the same text as for a declined file.
    case Error::FileRemoteBlocked:
        if (isSenderSelf()) {
            const std::string extension = encodeCharacters(
                fileNameAsShown(OstrimCoreUtils::FileUtils::getFileExtension(info->getFileName())));
            set("warning", formatText(localized(Text::kPeerCannotAccept), {extension}));
        } else {
            set("warning", localized(Text::kYouDeclinedFile));
        }
        break;
    // One flag drives both the word and the place of the text. A failed relayed download gives
    // "download" with the text in the size line; anything else gives "warning" with the text in
    // the error line.
    case Error::FileTransferNotSupported:
    case Error::AFTNotSupported:
        set(failedDownloadOfRelayed ? "download" : "warning", localized(Text::kFeatureUnavailable),
            failedDownloadOfRelayed);
        break;
    case Error::FileTransferPolicyFailed:
    case Error::FileScreenCapturePolicyFailed:
        set("warning", localized(Text::kPolicyForbidsFeature));
        break;
    case Error::FileTransferCapabilityFailed:
    case Error::FileScreenCaptureCapabilityFailed:
        set("warning", localized(Text::kCapabilityFailed));
        break;
    case Error::TransferFileTypeDisallowed:
        if (isSenderSelf()) {
            set("warning", localized(Text::kTypeNotAllowed));
        }
        break;
    case Error::TransferFileTypeDisallowedDownload:
        if (!isSenderSelf()) {
            set("warning", localized(Text::kNoDownloadPermission));
        }
        break;
    case Error::ServiceUnavailable:
        set("warning", formatText(localized(Text::kServiceUnavailable), {fileName()}));
        break;
    case Error::UserDeclined:
        set("warning", localized(Text::kYouDeclinedFile));
        break;
    case Error::RemoteDeclined:
        set("error", formatText(localized(Text::kPeerDeclined), {peerName()}));
        break;
    // The text goes to the size line in both cases, so a cancelled transfer shows no error line.
    // Only the word changes, between "download" and "info".
    case Error::UserCancel:
        set(failedDownloadOfRelayed ? "download" : "info", localized(Text::kTransferCanceled), true);
        break;
    case Error::WriteFileFailed:
        set("warning", localized(Text::kCannotSaveHere));
        break;
    case Error::RemoteCreateFileFailed:
        set("warning", localized(Text::kPeerCannotSave));
        break;
    case Error::RemoteCancel:
    case Error::UserConnectionRefused:
    case Error::RemoteConnectionRefused:
        set("warning", formatText(localized(Text::kPeerCanceled), {peerName()}));
        break;
    // The limit belongs to the conversation, not to the file; without a conversation the sentence
    // is built with a size of 0.
    case Error::FileSizeExceedLimit: {
        const std::int64_t limit = context.conversation ? context.conversation->getFileSizeLimit() : 0;
        set("warning", formatText(localized(Text::kExceedsLimit), {formatFileSize(limit)}));
        break;
    }
    // The one code that looks at the disk: a relayed file that is missing is reported as deleted
    // and can be downloaded again, while one that is present but cannot be opened gives a warning.
    case Error::FileCanNotBeOpened:
        if (relayed && !exists) {
            set("download", localized(Text::kFileDeleted), true);
        } else {
            set("warning", localized(Text::kCannotOpen));
        }
        break;
    // Three outcomes: the receiver of a relayed file reads that the name is too long, a sender
    // reads that the peer cannot save it, and the receiver of a peer-to-peer file reads the
    // general failure text.
    case Error::FileNameTooLong:
        if (relayed && !isSenderSelf()) {
            set("warning", localized(Text::kNameTooLong));
        } else {
            set("warning", localized(isSenderSelf() ? Text::kPeerCannotSave : Text::kTransferFailed));
        }
        break;
    // Codes without a case of their own, such as CreateFileFailed or InconsistentNetwork, share
    // the general failure text.
    default:
        failed();
        break;
    }
}

// A missing service, a missing value and an empty value all leave the images on. A value that is
// present but that readFlag cannot make out counts as off.
bool CFileTransferMessage::isInlineImagesEnabled() const {
    const auto config = getService<ConfigService>(serviceFactory);
    if (!config) {
        return true;
    }
    const auto value = config->getConfigValue(L"EnableInlineImages");
    return !value || !value->hasValue() || readFlag(L"EnableInlineImages", value->getValue()).value_or(false);
}

// The setting matters here only in Xmpp mode; elsewhere the category alone decides. With images
// configured off, a photo in Basic mode is therefore still a thumbnail file, though
// getFileMessageType calls it "file".
bool CFileTransferMessage::isThumbnailFile(const FileInfo& info) {
    if (context.mode == BuilderMode::Xmpp && !isInlineImagesEnabled()) {
        return false;
    }
    const std::string category = getFileCategory(info);
    return category == "gif" || category == "image";
}

// The file's existence is not enough, since a running download may already have a file on the
// disk. An image in DownloadProgress is therefore not ready even when its path exists.
bool CFileTransferMessage::isThumbnailReady(const FileInfo& info) {
    return isThumbnailFile(info) && OstrimCoreUtils::FileUtils::fileExists(info->getLocalPath()) &&
           isCompleted(info->getTransferState());
}

std::string CFileTransferMessage::getFileMessageType(const FileInfo& info) {
    return isThumbnailFile(info) && isThumbnailReady(info) && isInlineImagesEnabled() ? "thumbnail" : "file";
}

bool CFileTransferMessage::prepareThumbnail(const FileInfo& info, std::int32_t fileIndex) {
    return prepareThumbnailOfLocalFile(info, fileIndex);
}

// A GIF that the cache already holds is answered before the disk is looked at, so it still counts
// as prepared after its local file is gone.
bool CFileTransferMessage::prepareGif(const FileInfo& info, std::int32_t fileIndex) {
    if (getFileCategory(info) != "gif" || !context.thumbnailCache) {
        return false;
    }
    const std::string fileId = info->getFileId();
    if (context.thumbnailCache->hasGif(fileId)) {
        return true;
    }
    if (!isThumbnailReady(info)) {
        return false;
    }
    const std::string path = info->getLocalPath();
    if (fileId.empty() || path.empty()) {
        return false;
    }
    // The index becomes unsigned here, so it must not be negative: -1 would turn into 4294967295.
    return context.thumbnailCache->cacheGifFile(fileId, conversationId(), message->getMessageId(),
                                                static_cast<std::uint32_t>(fileIndex), path);
}

// An empty result withholds the path of an unfinished or vanished file. Unlike isThumbnailReady,
// this asks nothing about the category, so a finished document gives its path too.
std::string CFileTransferMessage::getFileLocalPath(const FileInfo& info) {
    const std::string path = info->getLocalPath();
    const bool there = isCompleted(info->getTransferState()) && !path.empty() &&
                       OstrimCoreUtils::FileUtils::fileExists(path);
    return there ? path : std::string();
}

// Only the Xmpp list has the browse button and the GIF play and pause buttons. A mode without a
// case gets no buttons at all.
std::string CFileTransferMessage::buildFileButtons(const FileInfo& info) {
    switch (context.mode) {
    case BuilderMode::Basic:
        return buildButtons({kFilePalvexDownloadButton, kFileDeclineButton, kFileAcceptButton,
                             kFileCancelButton, kFileCompleteButton, kFilePercentProgress},
                            info, false);
    case BuilderMode::Xmpp:
        return buildButtons({kFilePalvexDownloadButton, kFileBrowseButton, kFileCancelButton,
                             kFilePercentProgress, kFileDeclineButton, kFileAcceptButton, kFileCompleteButton,
                             kFileGifPlayButton, kFileGifPauseButton},
                            info, false);
    default:
        return {};
    }
}

}  // namespace VaskelUnified
