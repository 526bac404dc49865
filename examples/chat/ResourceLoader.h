#pragma once

#include <halvane/IResourceLoader.h>

namespace Chat {

using namespace VaskelUnified;

/// The client's words and its picture work. It has no state, so any thread may call it.
class ResourceLoader : public IResourceLoader {
public:
    std::string loadString(std::int32_t textId) override;
    std::shared_ptr<Image> scaleImage(std::shared_ptr<Image> image, std::int32_t width,
                                      std::int32_t height) override;
    std::shared_ptr<Image> compressImage(std::shared_ptr<Image> image,
                                         std::shared_ptr<ThumbnailSize> size) override;

    /// This client keeps no pictures, so the library fetches each photo from its contact.
    std::shared_ptr<Image> getContactPhoto(std::string) override { return nullptr; }
    std::string getPhotoRequestValue() override { return {}; }
    std::shared_ptr<Image> loadImage(std::int32_t) override { return nullptr; }
};

}  // namespace Chat
