#pragma once

#include <tessaline/Image.h>
#include <tessaline/UnifiedBusinessObject.h>
#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

/// Called on any thread, perhaps before `FilePreviewer::fetchPreview` has returned.
class HALVANE_INTERFACE FilePreviewCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "FilePreviewCallback"; }

    virtual void onFilePreviewResult(std::uint32_t page, std::shared_ptr<Image> image, bool success) = 0;
    virtual void onFilePreviewPageCount(std::uint32_t pageCount) = 0;
    virtual void onFilePreviewPageText(std::uint32_t page, std::string text) = 0;
    virtual void onFilePreviewExpired() = 0;
};

/// Fetches pictures of the pages of one file. Thread-safe.
class HALVANE_INTERFACE FilePreviewer : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "FilePreviewer"; }

    /// The previewer shares ownership of the callback until it is removed.
    virtual void addFilePreviewCallback(std::shared_ptr<FilePreviewCallback> callback) = 0;
    virtual void removeFilePreviewCallback(std::shared_ptr<FilePreviewCallback> callback) = 0;
    /// Pages count from 0.
    virtual void fetchPreview(std::uint32_t page) = 0;
};
TESSALINE_PLAIN_FAMILY(FilePreviewer);

}  // namespace VaskelUnified
