#pragma once

#include "messageviewer/MessageBuilder/Messages/CFileMessageBase.h"

namespace VaskelUnified {

/// Files sent peer to peer or relayed through a server: the state word and texts of each file from
/// its transfer state and error, its buttons, and its thumbnail when it is an image that has arrived.
class CFileTransferMessage final : public CFileMessageBase {
public:
    using CFileMessageBase::CFileMessageBase;

    std::shared_ptr<FileStateInfo> getFileStateInfo(const FileInfo& info) override;

private:
    std::string getFileMessageType(const FileInfo& info) override;
    std::string getProgressMode() override { return "bar"; }
    std::string buildFileButtons(const FileInfo& info) override;
    bool isThumbnailFile(const FileInfo& info) override;
    bool isThumbnailReady(const FileInfo& info) override;
    bool prepareThumbnail(const FileInfo& info, std::int32_t fileIndex) override;
    bool prepareGif(const FileInfo& info, std::int32_t fileIndex) override;
    bool isThumbnailShown(const FileInfo& info) override { return isThumbnailReady(info); }
    /// Only a finished transfer whose file is still there tells the page where it lies.
    std::string getFileLocalPath(const FileInfo& info) override;

    /// "EnableInlineImages", read at every call; on unless configured off.
    bool isInlineImagesEnabled() const;
    void describeFailure(const FileInfo& info, FileStateInfo& record, bool relayed, bool exists);
};

std::string_view transferStateName(FileTransferState state);
std::string_view transferErrorName(FileTransferError error);

}  // namespace VaskelUnified
