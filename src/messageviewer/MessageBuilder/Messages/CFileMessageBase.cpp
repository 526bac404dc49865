#include "messageviewer/MessageBuilder/Messages/CFileMessageBase.h"

#include <coreutils/StringUtils.h>
#include <halvane/HalvaneFactory.h>
#include <tessaline/InstantMessageConversationService.h>

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "frame/Escaping.h"
#include "frame/FileHelpers.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"
#include "frame/ThumbnailSizeImpl.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;

// clang-format off
constexpr Row<std::string_view, LocalizedText> kButtonTooltips[] = {
    {kFileWendelDownloadButton, Text::kDownload},
    {kFileBrowseButton, Text::kShowInFolder},
    {kFileShareButtonCopyLinkButton, Text::kCopyShareLink},
    {kFileShareButtonRefreshButton, Text::kRefresh},
    {kFileShareButtonLinkCopiedButton, Text::kCopied},
    {kFilePalvexDownloadButton, Text::kDownloadOriginal},
    {kFileCancelButton, Text::kCancel},
    {kFileDeclineButton, Text::kDecline},
    {kFileAcceptButton, Text::kAccept},
    {kFileGifPauseButton, Text::kPause},
    {kFileGifPlayButton, Text::kPlay},
};
// clang-format on

/// A thumbnail box is never smaller than this, so that a picture still to come has room.
constexpr std::uint32_t kMinimumThumbnailSide = 56;

/// How the block joins its neighbours: the inline text, when there is one, follows the last file.
std::string_view borderWord(std::size_t fileIndex, std::size_t fileCount, bool hasText) {
    if (fileCount == 1) {
        return hasText ? "top" : "all";
    }
    if (fileIndex == 0) {
        return "top";
    }
    if (fileIndex + 1 == fileCount) {
        return hasText ? "none" : "bottom";
    }
    return "none";
}

std::string formatFraction(double value, std::string_view unit) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value << unit;
    return text.str();
}

/// The image's data URL, kept inside its attribute whatever a damaged cache file holds.
std::string sourceAttribute(std::string_view dataUrl) {
    return "src=\"" + escapeAttributeValue(dataUrl) + "\"";
}

}  // namespace

void CFileMessageBase::prepare() {
    fileMessage = std::dynamic_pointer_cast<AdvancedFileMessage>(message);
    bodyHtml = fileMessage ? formatMessageBody(fileMessage->getBody()) : std::string();
    if (!textProcessor) {
        if (const auto factory = HalvaneFactory::getInstance()) {
            textProcessor = factory->getTextProcessor();
        }
    }
    bodyText = fileMessage ? fileMessage->getBodyText() : std::string();
}

std::string CFileMessageBase::buildHtml() {
    prepare();
    return buildMessageContainer();
}

std::string CFileMessageBase::buildMessageContentDiv(bool /*isOutgoing*/) {
    const FileList files = fileMessage ? fileMessage->getFileList() : nullptr;
    if (!files) {
        HALVANE_LOG_INFO("File message has no file, message id:" << bounded(message->getMessageId()));
        return {};
    }
    const bool hasText = !bodyText.empty();
    std::string content;
    for (std::size_t index = 0; index < files->size(); ++index) {
        if (const auto& file = (*files)[index]) {
            content += buildFileDiv(file, index, files->size(), hasText, false);
        }
    }
    if (hasText) {
        // The copy without the sender's styling is made only where it is shown.
        const std::string inlineText =
            keepsBodyStyles() || !textProcessor ? bodyHtml : textProcessor->removeStyleAttributes(bodyHtml);
        content += fillTemplate(kInlineTextMessage, {{"INLINE_TEXT", inlineText, {}}});
    }
    return content;
}

std::string CFileMessageBase::buildOneFileHtml(std::int32_t fileIndex, bool withGif) {
    prepare();
    const FileList files = fileMessage ? fileMessage->getFileList() : nullptr;
    if (!files) {
        HALVANE_LOG_INFO("File message has no file, message id:" << bounded(message->getMessageId()));
        return {};
    }
    if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= files->size() || !(*files)[fileIndex]) {
        HALVANE_LOG_INFO("index out of range.");
        return {};
    }
    return buildFileDiv((*files)[fileIndex], static_cast<std::size_t>(fileIndex), files->size(),
                        !bodyText.empty(), withGif);
}

std::string CFileMessageBase::buildFileDiv(const FileInfo& info, std::size_t fileIndex, std::size_t fileCount,
                                           bool hasText, bool withGif) {
    const auto state = getFileStateInfo(info);
    const FileStateInfo record = state ? *state : FileStateInfo{};
    const std::string ecmClass = getEcmFileClass(info);
    const std::string background = getMessageBackground(info, withGif);
    const std::string messageType = getFileMessageType(info);
    // The page hands the id back to the client, so it is encoded as it stands, never decoded first:
    // the attribute and the handler's argument both read back as exactly the framework's id.
    const std::string rawId = info->getFileId();
    const std::string id = encodeIdentifier(rawId);
    const std::string idInHandler = encodeIdentifierInHandler(rawId);
    // A path names a file as it is spelled: decoded, "R&amp;D.txt" would name "R&D.txt".
    const std::string localPath = encodeIdentifier(getFileLocalPath(info));
    const std::string category = getFileCategory(info);
    const std::string progressMode = getProgressMode();
    const std::string thumbnail = buildThumbnailImageDiv(info, fileIndex, withGif);
    // A name is spelled like its path, so it is encoded as it stands: "R&amp;D.txt" is not "R&D.txt".
    const std::string name = encodeCharacters(fileNameAsShown(info->getFileName()));
    const std::string size = !record.statusText.empty()
                                 ? record.statusText
                                 : record.sizePrefix + formatFileSize(info->getFileSize());
    const std::string buttons = buildFileButtons(info);
    const std::string progress = getProgressText(info);
    return fillTemplate(kFileMessage, {
                                          {"ECM_FILE", ecmClass, {}},
                                          {"MESSAGE_BACKGROUND", background, {}},
                                          {"FILE_MESSAGE_TYPE", messageType, {}},
                                          {"FILE_ID", id, idInHandler},
                                          {"FILE_LOCAL_PATH", localPath, {}},
                                          {"FILE_STATE", record.state, {}},
                                          {"FILE_BORDER", borderWord(fileIndex, fileCount, hasText), {}},
                                          {"FILE_EXTENTION_TYPE", category, {}},
                                          {"PROGRESS_MODE", progressMode, {}},
                                          {"THUMBNAIL_IMAGE", thumbnail, {}},
                                          {"FILE_NAME", name, {}},
                                          {"FILE_SIZE", size, {}},
                                          {"FILE_BUTTONS", buttons, {}},
                                          {"PROGRESS_PERCENT", progress, {}},
                                          {"FILE_ERROR_TEXT", record.errorText, {}},
                                      });
}

std::string CFileMessageBase::formatFileSize(std::int64_t bytes) {
    constexpr std::int64_t kKilo = 1024;
    constexpr std::int64_t kMega = kKilo * 1024;
    constexpr std::int64_t kGiga = kMega * 1024;
    if (bytes >= kGiga) {
        return formatFraction(static_cast<double>(bytes) / static_cast<double>(kGiga), " GB");
    }
    if (bytes >= kMega) {
        return formatFraction(static_cast<double>(bytes) / static_cast<double>(kMega), " MB");
    }
    if (bytes >= kKilo) {
        return std::to_string(bytes / kKilo) + " KB";
    }
    return std::to_string(bytes) + " B";
}

std::string CFileMessageBase::getMessageBackground(const FileInfo& info, bool withGif) {
    return withGif && isThumbnailFile(info) && isThumbnailReady(info) ? "nobackground" : "withbackground";
}

std::string CFileMessageBase::buildThumbnailImageDiv(const FileInfo& info, std::size_t fileIndex,
                                                     bool withGif) {
    if (!isThumbnailFile(info)) {
        return {};
    }
    const auto index = static_cast<std::int32_t>(fileIndex);
    const bool prepared = prepareThumbnail(info, index);
    prepareGif(info, index);
    auto size = std::make_shared<ThumbnailSizeImpl>();
    if (const auto thumbnailInfo = info->getThumbnailInfo()) {
        size->setWidth(thumbnailInfo->getWidth());
        size->setHeight(thumbnailInfo->getHeight());
    }
    std::string thumbnailSrc = R"(src="")";
    std::string gifSrc = R"(src="")";
    if (prepared && context.thumbnailCache) {
        const std::string fileId = info->getFileId();
        HALVANE_LOG_INFO("File Id: " << bounded(fileId) << ", File Name: " << bounded(info->getFileName()));
        const std::string chatId = conversationId();
        const std::string messageId = message->getMessageId();
        std::string data;
        if (context.thumbnailCache->getThumbnailBase64(fileId, chatId, messageId,
                                                       static_cast<std::uint32_t>(fileIndex), data, size)) {
            thumbnailSrc = sourceAttribute(data);
        }
        if (withGif && context.thumbnailCache->getGifBase64(fileId, chatId, messageId,
                                                            static_cast<std::uint32_t>(fileIndex), data)) {
            gifSrc = sourceAttribute(data);
        }
    }
    return buildThumbnailImage(size, prepared, thumbnailSrc, gifSrc, isThumbnailShown(info),
                               info->getProgress());
}

std::string CFileMessageBase::buildThumbnailImage(std::shared_ptr<ThumbnailSize> size, bool prepared,
                                                  std::string_view thumbnailSrc, std::string_view gifSrc,
                                                  bool shown, std::int64_t progress) {
    if (!prepared) {
        auto box = std::make_shared<ThumbnailSizeImpl>();
        box->setWidth(std::max(size->getWidth(), kMinimumThumbnailSide));
        box->setHeight(std::max(size->getHeight(), kMinimumThumbnailSide));
        size = std::move(box);
    }
    const std::string width = "width=\"" + std::to_string(size->getWidth()) + "\"";
    const std::string height = "height=\"" + std::to_string(size->getHeight()) + "\"";
    const std::string percent = std::to_string(progress);
    return fillTemplate(kThumbnailImage, {
                                             {"THUMBNAIL_WIDTH", width, {}},
                                             {"THUMBNAIL_HEIGHT", height, {}},
                                             {"THUMBNAIL_SRC", shown ? thumbnailSrc : R"(src="")", {}},
                                             {"GIF_SRC", shown ? gifSrc : R"(src="")", {}},
                                             {"THUMBNAIL_DISPLAY_STATE", shown ? "" : kHiddenAttribute, {}},
                                             {"PROGRESS_PERCENT", percent, {}},
                                         });
}

std::string CFileMessageBase::getFileCategory(const FileInfo& info) {
    const std::string name = OstrimCoreUtils::toLowercase(info->getFileName());
    const std::size_t dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    return std::string(lookUp(FileCategoryTable, extension).value_or("general"));
}

std::string CFileMessageBase::getButtonTooltip(std::string_view templateName, const FileInfo& info) const {
    if (templateName == kFilePercentProgress) {
        const bool uploading = info->getTransferState() == FileTransferState::UploadProgress;
        return localized(uploading ? Text::kUploading : Text::kDownloading);
    }
    const auto text = lookUp(kButtonTooltips, templateName);
    return text ? localized(*text) : std::string();
}

std::string CFileMessageBase::getProgressText(const FileInfo& info) {
    return std::to_string(info->getProgress());
}

bool CFileMessageBase::hasCloudFileAccess() const {
    if (!isCloudMode()) {
        return true;
    }
    // Without the service nothing says that cloud-stored files may be shown.
    const auto service = getService<InstantMessageConversationService>(serviceFactory);
    return service && service->getCloudFileAccess() != CloudFileAccess::None;
}

std::string CFileMessageBase::buildButtons(std::initializer_list<std::string_view> templateNames,
                                           const FileInfo& info, bool withProgress) const {
    const std::string rawId = info->getFileId();
    const std::string id = encodeIdentifier(rawId);
    const std::string idInHandler = encodeIdentifierInHandler(rawId);
    const std::string progress = withProgress ? getProgressText(info) : std::string();
    std::string buttons;
    for (const std::string_view name : templateNames) {
        const std::string tooltip = getButtonTooltip(name, info);
        buttons += fillTemplate(name, {{"BUTTON_TOOLTIP", tooltip, {}},
                                       {"FILE_ID", id, idInHandler},
                                       {"PROGRESS_PERCENT", progress, {}}});
    }
    return buttons;
}

bool CFileMessageBase::prepareThumbnailOfLocalFile(const FileInfo& info, std::int32_t fileIndex) {
    if (!isThumbnailReady(info) || !context.thumbnailCache) {
        return false;
    }
    const std::string fileId = info->getFileId();
    const std::string path = info->getLocalPath();
    if (fileId.empty() || path.empty()) {
        return false;
    }
    return context.thumbnailCache->cacheThumbnailFile(fileId, conversationId(), message->getMessageId(),
                                                      static_cast<std::uint32_t>(fileIndex), path, false);
}

std::string CFileMessageBase::conversationId() const {
    return context.conversation ? context.conversation->getConversationId() : std::string();
}

}  // namespace VaskelUnified
