#pragma once

#include <halvane/TextProcessor.h>
#include <halvane/ThumbnailSize.h>
#include <tessaline/AdvancedFileMessage.h>

#include "messageviewer/MessageBuilder/Messages/CConversationMessage.h"

namespace VaskelUnified {

/// How one file is presented now. Made afresh for every file block.
struct FileStateInfo {
    std::string state;       ///< the block's "filestate" word
    std::string statusText;  ///< shown in the size line in place of the size
    std::string errorText;   ///< the block's error line
    std::string sizePrefix;  ///< put in front of the size
};

/// The base of the three file kinds: a block per file, with its thumbnail, then the text sent with
/// the files. What differs between the kinds is asked of them; each answer here is the neutral one.
///
/// Every build asks the framework's file objects afresh and waits for no picture: thumbnails that the
/// cache does not hold in memory yet come later, through the viewer.
class CFileMessageBase : public CConversationMessage {
public:
    using CConversationMessage::CConversationMessage;

    std::string buildHtml() override;
    /// The block of one file alone, for an update of the page; empty for an index outside the list.
    std::string buildOneFileHtml(std::int32_t fileIndex, bool withGif);

    /// "1023 B", "1 KB", "1.5 MB", "1.0 GB".
    static std::string formatFileSize(std::int64_t bytes);

protected:
    using FileInfo = std::shared_ptr<AdvancedFileInfo>;

    std::string getMessageType() override { return "filetransfer"; }
    std::string buildMessageContentDiv(bool isOutgoing) override;

    virtual std::string getFileMessageType(const FileInfo& /*info*/) { return {}; }
    virtual bool isEcmFile(const FileInfo& /*info*/) { return false; }
    virtual std::string getProgressMode() { return "percent"; }
    virtual std::string buildFileButtons(const FileInfo& /*info*/) { return {}; }
    virtual std::shared_ptr<FileStateInfo> getFileStateInfo(const FileInfo& info) = 0;
    virtual std::string getEcmFileClass(const FileInfo& /*info*/) { return {}; }
    virtual bool isThumbnailFile(const FileInfo& /*info*/) { return false; }
    virtual bool isThumbnailReady(const FileInfo& /*info*/) { return false; }
    std::string getMessageBackground(const FileInfo& info, bool withGif);
    /// Asks the thumbnail cache to make the file's thumbnail; whether it has or will have one.
    virtual bool prepareThumbnail(const FileInfo& /*info*/, std::int32_t /*fileIndex*/) { return false; }
    virtual bool prepareGif(const FileInfo& /*info*/, std::int32_t /*fileIndex*/) { return false; }
    virtual bool isThumbnailShown(const FileInfo& /*info*/) { return false; }
    virtual std::string getFileLocalPath(const FileInfo& info) { return info->getLocalPath(); }

    std::string buildFileDiv(const FileInfo& info, std::size_t fileIndex, std::size_t fileCount, bool hasText,
                             bool withGif);
    std::string buildThumbnailImageDiv(const FileInfo& info, std::size_t fileIndex, bool withGif);
    static std::string buildThumbnailImage(std::shared_ptr<ThumbnailSize> size, bool prepared,
                                           std::string_view thumbnailSrc, std::string_view gifSrc, bool shown,
                                           std::int64_t progress);
    /// The word by which the page picks the file's icon, from its extension.
    static std::string getFileCategory(const FileInfo& info);
    std::string getButtonTooltip(std::string_view templateName, const FileInfo& info) const;
    static std::string getProgressText(const FileInfo& info);
    /// False in the cloud when the service lets no cloud-stored file be shown.
    bool hasCloudFileAccess() const;
    /// The named buttons, each with the file's id and its tooltip, and the progress when asked for.
    std::string buildButtons(std::initializer_list<std::string_view> templateNames, const FileInfo& info,
                             bool withProgress) const;
    /// Asks the cache for a thumbnail of the local file, as transfers and screen captures do.
    bool prepareThumbnailOfLocalFile(const FileInfo& info, std::int32_t fileIndex);
    std::string conversationId() const;

    std::shared_ptr<AdvancedFileMessage> fileMessage;

private:
    void prepare();

    std::string bodyHtml;
    std::string bodyText;
    std::shared_ptr<TextProcessor> textProcessor;
};

}  // namespace VaskelUnified
