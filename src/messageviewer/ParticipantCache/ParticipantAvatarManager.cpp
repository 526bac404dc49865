#include "messageviewer/ParticipantCache/ParticipantAvatarManager.h"

#include <tessaline/ContactService.h>

#include "frame/Base64.h"
#include "frame/CallGuarded.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"

namespace VaskelUnified {
namespace {

constexpr std::int32_t kAvatarSize = 64;

bool hasBytes(const std::shared_ptr<Image>& image) {
    return image && !image->bytes.empty();
}

}  // namespace

std::shared_ptr<ParticipantAvatarManager> ParticipantAvatarManager::getInstance() {
    static const auto instance = std::make_shared<ParticipantAvatarManager>();
    return instance;
}

std::string ParticipantAvatarManager::buildPhotoDataUri(const std::shared_ptr<Image>& photo,
                                                        const std::shared_ptr<IResourceLoader>& loader) {
    if (!photo || !loader) {
        return {};
    }
    const auto png =
        callGuarded("scaleImage", [&] { return loader->scaleImage(photo, kAvatarSize, kAvatarSize); });
    if (!hasBytes(png)) {
        return {};
    }
    return "data:image/png;base64," + encodeBase64(png->bytes.data(), png->bytes.size(), false);
}

bool ParticipantAvatarManager::requestContactPhoto(const std::string& uri,
                                                   const std::shared_ptr<IResourceLoader>& loader,
                                                   bool mayCreateContact) {
    if (hasContactPhoto(uri)) {
        fireContactPhoto(uri);
        return true;
    }
    const bool isNewContact = !contacts.contains(uri);
    const auto contact = obtainContact(uri, mayCreateContact);
    if (!contact && mayCreateContact) {
        HALVANE_LOG_ERROR("null contact returned from findOrCreateContact. " << bounded(uri));
    }
    if (!contact || !loader) {
        return false;
    }

    const auto photo = callGuarded("getContactPhoto", [&] { return loader->getContactPhoto(uri); });
    if (!hasBytes(photo)) {
        return isNewContact && callGuarded("fetchPhoto", [&] {
                   contact->fetchPhoto(loader->getPhotoRequestValue());
                   return true;
               });
    }
    const std::string photoDataUri = buildPhotoDataUri(photo, loader);
    if (photoDataUri.empty()) {
        return false;
    }
    storeContactPhoto(uri, photoDataUri);
    fireContactPhoto(uri);
    return true;
}

std::string ParticipantAvatarManager::getContactPhoto(const std::string& uri) const {
    const auto photo = photos.find(uri);
    return photo != photos.end() ? photo->second : std::string();
}

void ParticipantAvatarManager::refreshContactPhotoOnRetrieved(const std::string& uri,
                                                              const std::string& photoDataUri) {
    HALVANE_LOG_DEBUG("photo retrieved for uri: " << bounded(uri));
    if (!uri.empty() && !photoDataUri.empty()) {
        storeContactPhoto(uri, photoDataUri);
        fireContactPhoto(uri);
    }
}

void ParticipantAvatarManager::refreshContactPhotoOnExpired(const std::string& uri) {
    HALVANE_LOG_DEBUG("photo expired for uri: " << bounded(uri));
    contacts.erase(uri);
    photos.erase(uri);
}

std::shared_ptr<Contact> ParticipantAvatarManager::obtainContact(const std::string& uri, bool mayCreate) {
    if (const auto held = contacts.find(uri); held != contacts.end()) {
        return held->second;
    }
    const auto contactService = getService<ContactService>();
    if (!contactService) {
        return nullptr;
    }
    auto contact = contactService->findContact(uri);
    if (!contact && mayCreate) {
        contact = contactService->findOrCreateContact(uri);
    }
    if (contact) {
        contacts.emplace(uri, contact);
    }
    return contact;
}

void ParticipantAvatarManager::storeContactPhoto(const std::string& uri, const std::string& photoDataUri) {
    if (uri.empty()) {
        HALVANE_LOG_ERROR("empty contact uri passed in...");
        return;
    }
    if (const auto stored = photos.find(uri); stored != photos.end()) {
        HALVANE_LOG_DEBUG("updating contact photo for uri: " << bounded(uri));
        stored->second = photoDataUri;
    } else {
        HALVANE_LOG_DEBUG("adding contact photo for uri: " << bounded(uri));
        photos.emplace(uri, photoDataUri);
    }
}

void ParticipantAvatarManager::fireContactPhoto(const std::string& uri) {
    if (uri.empty()) {
        HALVANE_LOG_ERROR("empty contact uri passed in...");
        return;
    }
    const auto photo = photos.find(uri);
    if (photo == photos.end()) {
        HALVANE_LOG_ERROR("no stored photo stored in map.");
        return;
    }
    notify(&ParticipantAvatarManagerCallback::onContactPhoto, uri, photo->second);
}

}  // namespace VaskelUnified
