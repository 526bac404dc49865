#pragma once

#include <halvane/ThumbnailSize.h>
#include <tessaline/Image.h>
#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

/// The texts and the picture work that the client supplies.
///
/// `compressImage` is called on pool threads, several at once; the rest on the viewer's thread.
class HALVANE_INTERFACE IResourceLoader : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "IResourceLoader"; }

    /// The localized text of that number, or the empty text when there is none. It is trusted and
    /// goes into the page's markup as it is.
    virtual std::string loadString(std::int32_t textId) = 0;

    /// Holds its slot for the client; the library never calls it.
    virtual std::shared_ptr<Image> loadImage(std::int32_t imageId) = 0;

    /// The picture at that size as a PNG; empty when it cannot be scaled.
    virtual std::shared_ptr<Image> scaleImage(std::shared_ptr<Image> image, std::int32_t width,
                                              std::int32_t height) = 0;

    /// The photo that the client holds of the contact; empty, or without bytes, when it has none.
    virtual std::shared_ptr<Image> getContactPhoto(std::string contactUri) = 0;

    /// What `Contact::fetchPhoto` is given when the client holds no photo.
    virtual std::string getPhotoRequestValue() = 0;

    /// A JPEG thumbnail of the picture, with `size` set to its size; empty on failure. The loader
    /// chooses the size, and the page shows the thumbnail at it. For a gif, whose bytes the page shows
    /// as they came, only the size is used.
    virtual std::shared_ptr<Image> compressImage(std::shared_ptr<Image> image,
                                                 std::shared_ptr<ThumbnailSize> size) = 0;

    /// The loader's text of that number, or `englishDefault` when there is no loader or it has no text.
    static std::string getLocalizedString(const std::shared_ptr<IResourceLoader>& loader, std::int32_t textId,
                                          std::string englishDefault) {
        std::string text = loader ? loader->loadString(textId) : std::string();
        return text.empty() ? englishDefault : text;
    }
};

}  // namespace VaskelUnified
