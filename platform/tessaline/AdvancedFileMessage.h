/*
 * Declares the read-only view of a message that carries files: the message lists its files, each
 * file reports its transfer and may lead to a thumbnail, and the thumbnail leads to an image. The
 * interfaces hold no data and offer no way to start or change a transfer. Progress, state and
 * error are separate calls, so a caller reads them one after another.
 */
#pragma once

#include <tessaline/ConversationMessage.h>
#include <tessaline/Image.h>

namespace VaskelUnified {

// The values follow from the order, from 0 for `NewCommingFile` to 11 for `TransferAccepted`. A
// new entry in the middle would renumber those after it.
enum class FileTransferState : std::int32_t {
    NewCommingFile,
    WaitToUpload,
    WaitToDownload,
    UploadProgress,
    DownloadProgress,
    UploadCompleted,
    DownloadCompleted,
    UploadFailed,
    DownloadFailed,
    NotStarted,
    WaitForAcceptance,
    TransferAccepted,
};

// Numbered by order as well, from 0 to 31. Zero is `Unknown` and no entry stands for success, so
// whether a transfer failed is read from its `FileTransferState`.
enum class FileTransferError : std::int32_t {
    Unknown,
    FileDeclined,
    FileZeroSize,
    FileRemoteBlocked,
    FileTransferNotSupported,
    FileTransferPolicyFailed,
    FileScreenCapturePolicyFailed,
    FileTransferCapabilityFailed,
    FileScreenCaptureCapabilityFailed,
    TransferFileTypeDisallowed,
    TransferFileTypeDisallowedDownload,
    ServiceUnavailable,
    UserDeclined,
    RemoteDeclined,
    UserCancel,
    CreateFileFailed,
    WriteFileFailed,
    RemoteCreateFileFailed,
    RemoteWriteFileFailed,
    RemoteCancel,
    UserConnectionRefused,
    RemoteConnectionRefused,
    FileTransferProxyNotSupport,
    AFTNotSupported,
    FileSizeExceedLimit,
    FileCanNotBeOpened,
    FileTransferError,
    FilePathEmpty,
    SameFileInProgress,
    InProgressFileCountExceedLimit,
    FileNameTooLong,
    InconsistentNetwork,
};

enum class FileStorageKind : std::int32_t { PeerToPeer = 0, Relayed = 1, Cloud = 2 };

enum class FileType : std::int32_t {
    Unknown = 0,
    Ordinary = 1,
    ScreenCapture = 2,
    OneDrivePersonal = 3,
    OneDriveBusiness = 4,
    SharePoint = 5,
    OtherCloudStore = 6,
};

enum class ThumbnailState : std::int32_t { NotFetched = 0, Fetching = 1, Fetched = 2 };

/// The thumbnail that the server keeps for a file.
class HALVANE_INTERFACE ThumbnailInfo : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "ThumbnailInfo"; }

    // Width and height are apart from the image, so they can be asked for while `getImage` is
    // still empty.
    virtual std::uint32_t getWidth() const = 0;
    virtual std::uint32_t getHeight() const = 0;
    /// Empty until it has been fetched.
    virtual std::shared_ptr<Image> getImage() const = 0;
};
TESSALINE_PLAIN_FAMILY(ThumbnailInfo);

/// One file of a message. Its id and name are chosen by the sender.
class HALVANE_INTERFACE AdvancedFileInfo : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "AdvancedFileInfo"; }

    virtual std::string getFileId() const = 0;
    virtual std::string getFileName() const = 0;
    /// In bytes.
    virtual std::int64_t getFileSize() const = 0;
    virtual std::string getLocalPath() const = 0;
    // What the file is and how it is kept are two separate answers; neither enum is derived from
    // the other here.
    virtual FileType getFileType() const = 0;
    virtual FileStorageKind getStorageKind() const = 0;

    virtual FileTransferState getTransferState() const = 0;
    virtual FileTransferError getErrorCode() const = 0;
    /// In percent.
    virtual std::uint32_t getProgress() const = 0;

    virtual bool hasThumbnail() const = 0;
    // Tells a thumbnail not yet asked for from one on its way, which an empty image alone cannot.
    virtual ThumbnailState getThumbnailState() const = 0;
    virtual std::shared_ptr<ThumbnailInfo> getThumbnailInfo() const = 0;
};
TESSALINE_PLAIN_FAMILY(AdvancedFileInfo);

using FileList = SharedList<std::shared_ptr<AdvancedFileInfo>>;

/// Files, and perhaps a text written with them.
class HALVANE_INTERFACE AdvancedFileMessage : public ConversationMessage {
public:
    // Replaces the name inherited through `ConversationMessage`, so a file message can be told
    // from other messages by it.
    std::string getInterfaceName() const override { return "AdvancedFileMessage"; }

    virtual FileList getFileList() const = 0;
    /// The text as XHTML that has been through the `EmoticonRichTextReplaceCallback`.
    virtual std::string getBody() const = 0;
    /// The text as it was sent.
    virtual std::string getBodyText() const = 0;
};
TESSALINE_PLAIN_FAMILY(AdvancedFileMessage);

}  // namespace VaskelUnified
