#pragma once

#include <halvane/IResourceLoader.h>
#include <tessaline/Contact.h>

#include "frame/NotificationHelper.h"

#include <map>

namespace VaskelUnified {

/// Told of each contact photo that the manager stores or is asked for, on the viewers' thread. The
/// manager holds its callbacks weakly.
class ParticipantAvatarManagerCallback {
public:
    virtual ~ParticipantAvatarManagerCallback() = default;

    virtual void onContactPhoto(const std::string& uri, const std::string& photoDataUri) = 0;
};

/// The contact photos of the process, as data URIs. A photo that one viewer asked for reaches them all.
///
/// `getInstance` is thread-safe; the rest is used on the viewers' thread.
class ParticipantAvatarManager final : public NotificationHelper<ParticipantAvatarManagerCallback> {
public:
    static std::shared_ptr<ParticipantAvatarManager> getInstance();

    /// The photo as a PNG of the avatar's size; the empty text when the loader cannot make one.
    static std::string buildPhotoDataUri(const std::shared_ptr<Image>& photo,
                                         const std::shared_ptr<IResourceLoader>& loader);

    /// Delivers the stored photo, or else the loader's; failing both, has the contact fetch it, once
    /// until it expires. True when a photo was delivered or a fetch started.
    bool requestContactPhoto(const std::string& uri, const std::shared_ptr<IResourceLoader>& loader,
                             bool mayCreateContact);

    bool hasContactPhoto(const std::string& uri) const { return photos.contains(uri); }
    /// The stored photo; the empty text when there is none.
    std::string getContactPhoto(const std::string& uri) const;

    /// What a contact reports to its participants ends up in these two.
    void refreshContactPhotoOnRetrieved(const std::string& uri, const std::string& photoDataUri);
    void refreshContactPhotoOnExpired(const std::string& uri);

private:
    std::shared_ptr<Contact> obtainContact(const std::string& uri, bool mayCreate);
    void storeContactPhoto(const std::string& uri, const std::string& photoDataUri);
    void fireContactPhoto(const std::string& uri);

    std::map<std::string, std::shared_ptr<Contact>> contacts;
    std::map<std::string, std::string> photos;
};

}  // namespace VaskelUnified
