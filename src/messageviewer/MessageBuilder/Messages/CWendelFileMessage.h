#pragma once

#include "messageviewer/MessageBuilder/Messages/CFileMessageBase.h"

namespace VaskelUnified {

/// A file kept in a cloud file store: its store's class and name, share and download buttons, and a
/// thumbnail that the framework fetched rather than one made from a local file.
class CWendelFileMessage final : public CFileMessageBase {
public:
    using CFileMessageBase::CFileMessageBase;

    std::shared_ptr<FileStateInfo> getFileStateInfo(const FileInfo& info) override;
    /// "ecmonedrive", "ecmsharepoint" or "ecmunknown" for a file of a known kind of store; else empty.
    std::string getEcmFileClass(const FileInfo& info) override;
    std::string buildFileButtons(const FileInfo& info) override;

private:
    bool hasStatusButtons() override { return true; }
    std::string getFileMessageType(const FileInfo& info) override;
    bool isEcmFile(const FileInfo& info) override { return !getEcmFileClass(info).empty(); }
    bool isThumbnailFile(const FileInfo& info) override;
    bool isThumbnailReady(const FileInfo& info) override;
    bool prepareThumbnail(const FileInfo& info, std::int32_t fileIndex) override;
    bool isThumbnailShown(const FileInfo& info) override;

    /// The store's state; without the service, logged out and not refreshable.
    bool isStoreLoggedIn() const;
    bool isStoreRefreshable() const;
};

}  // namespace VaskelUnified
