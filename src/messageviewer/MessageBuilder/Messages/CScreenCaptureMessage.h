#pragma once

#include "messageviewer/MessageBuilder/Messages/CFileMessageBase.h"

namespace VaskelUnified {

/// A screen capture: always a thumbnail, without buttons or texts; its block says only whether the
/// picture is loading, has failed or is there.
class CScreenCaptureMessage final : public CFileMessageBase {
public:
    using CFileMessageBase::CFileMessageBase;

    std::shared_ptr<FileStateInfo> getFileStateInfo(const FileInfo& info) override;

private:
    std::string getFileMessageType(const FileInfo& /*info*/) override { return "thumbnail"; }
    std::string getProgressMode() override { return "bar"; }
    bool isThumbnailFile(const FileInfo& /*info*/) override { return true; }
    bool isThumbnailReady(const FileInfo& info) override;
    bool prepareThumbnail(const FileInfo& info, std::int32_t fileIndex) override {
        return prepareThumbnailOfLocalFile(info, fileIndex);
    }
    bool isThumbnailShown(const FileInfo& info) override { return isThumbnailReady(info); }
};

}  // namespace VaskelUnified
