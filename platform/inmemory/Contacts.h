#pragma once

#include <inmemory/Object.h>
#include <tessaline/ContactService.h>
#include <tessaline/PresenceService.h>

#include <map>
#include <optional>
#include <set>

/// \file
/// People: contacts with their photos and presence, and the privacy list. One thread at a time.

namespace VaskelUnified::InMemory {

class PresenceImpl : public NotifyingObject<Presence, PresenceNotifiers> {
public:
    Property<PresenceState> state{PresenceState::Unavailable};
    Property<bool> inMeeting;
    Property<bool> presenting;
    Property<bool> onCall;

    std::shared_ptr<PresenceNotifiers> getPresenceNotifiers() override { return shared_from_this(); }
    PresenceState getState() const override { return state.value; }
    bool isInMeeting() const override { return inMeeting.value; }
    bool isPresenting() const override { return presenting.value; }
    bool isOnCall() const override { return onCall.value; }

    std::shared_ptr<PropertyNotifier> getStateNotifier() override { return state.notifier; }
    std::shared_ptr<PropertyNotifier> getInMeetingNotifier() override { return inMeeting.notifier; }
    std::shared_ptr<PropertyNotifier> getPresentingNotifier() override { return presenting.notifier; }
    std::shared_ptr<PropertyNotifier> getOnCallNotifier() override { return onCall.notifier; }
};

class PhotoImpl : public Object<Photo> {
public:
    explicit PhotoImpl(std::shared_ptr<Image> image, bool defaultAvatar = false)
        : image(std::move(image)), defaultAvatar(defaultAvatar) {}

    bool isDefaultAvatar() const override { return defaultAvatar; }
    std::shared_ptr<Image> getImage() const override { return image; }

private:
    std::shared_ptr<Image> image;
    bool defaultAvatar;
};

class ContactImpl : public NotifyingObject<Contact, ContactNotifiers> {
public:
    ContactImpl(std::string uri, std::string name) : name{std::move(name)}, uri(std::move(uri)) {}

    /// While it is empty, the uri stands in as a default display name.
    Property<std::string> name;
    /// Not empty for a contact of another organisation.
    Property<std::string> externalDomain;
    /// By default the initials come from the display name.
    std::optional<std::string> initials;
    bool bot = false;
    std::shared_ptr<PresenceImpl> presence = std::make_shared<PresenceImpl>();

    /// What `fetchPhoto` reports before it returns; while it is empty, a fetch is not answered.
    std::shared_ptr<Photo> photo;
    /// The argument of every `fetchPhoto` so far.
    std::vector<std::string> photoRequests;
    OwningList<ContactPhotoCallback> photoCallbacks;

    /// Makes it the contact's photo and reports it, even an empty one.
    void deliverPhoto(std::shared_ptr<Photo> newPhoto);
    void expirePhoto();

    std::shared_ptr<ContactNotifiers> getContactNotifiers() override { return shared_from_this(); }
    std::string getUri() const override { return uri; }
    std::string getDisplayName() const override { return name.value.empty() ? uri : name.value; }
    bool isDefaultDisplayName() const override { return name.value.empty(); }
    std::string getNameInitials() const override;
    bool isExternal() const override { return !externalDomain.value.empty(); }
    std::string getExternalDomain() const override { return externalDomain.value; }
    bool isBot() const override { return bot; }
    std::shared_ptr<Presence> getPresence() const override { return presence; }
    void addContactPhotoCallback(std::shared_ptr<ContactPhotoCallback> callback) override;
    void removeContactPhotoCallback(std::shared_ptr<ContactPhotoCallback> callback) override;
    void fetchPhoto(const std::string& requestValue) override;

    std::shared_ptr<PropertyNotifier> getDisplayNameNotifier() override { return name.notifier; }
    std::shared_ptr<PropertyNotifier> getExternalDomainNotifier() override { return externalDomain.notifier; }

private:
    std::string uri;
};

class ContactServiceImpl : public Object<ContactService> {
public:
    static constexpr std::uint32_t kAvatarBackgroundColor = 0xE8EAED;

    /// The contact of this uri is the signed-in user.
    std::string selfUri;
    /// Makes `findOrCreateContact` give nothing for an unknown uri.
    bool creationFails = false;
    /// By default each name has its colour out of a palette.
    std::optional<std::uint32_t> avatarColor;

    /// The contact of the uri. The name is that of a contact that has to be made.
    std::shared_ptr<ContactImpl> contact(const std::string& uri, const std::string& name = {});
    void remove(const std::string& uri) { contacts.erase(uri); }

    std::shared_ptr<Contact> findContact(const std::string& uri) const override;
    std::shared_ptr<Contact> findOrCreateContact(const std::string& uri) override;
    std::shared_ptr<Contact> getSelfContact() const override { return findContact(selfUri); }
    /// The first character of the first word and of the last, in the case that they have.
    std::string getNameInitials(const std::string& displayName) const override;
    std::uint32_t getAvatarColor(const std::string& displayName) const override;
    std::uint32_t getAvatarBackgroundColor() const override { return kAvatarBackgroundColor; }

private:
    std::map<std::string, std::shared_ptr<ContactImpl>> contacts;
};

class PrivacyListImpl : public Object<PrivacyList> {
public:
    /// Unblocks after blocking, and tells the observers of both lists at once.
    void change(const std::vector<std::string>& block, const std::vector<std::string>& unblock);
    void block(const std::string& uri) { change({uri}, {}); }
    void unblock(const std::string& uri) { change({}, {uri}); }
    std::vector<std::shared_ptr<PrivacyListObserver>> liveObservers() const;

    void addObserver(std::weak_ptr<PrivacyListObserver> observer) override;
    void removeObserver(std::weak_ptr<PrivacyListObserver> observer) override;
    SharedList<std::wstring> getBlockedContacts() const override;

private:
    std::set<std::wstring> blocked;
};

class PresenceServiceImpl : public Object<PresenceService> {
public:
    std::shared_ptr<PrivacyListImpl> privacyList = std::make_shared<PrivacyListImpl>();
    /// For each uri, how much more often it has been watched than unwatched.
    std::map<std::string, int> watches;

    void watchPresence(const std::shared_ptr<Contact>& contact, bool permanent) override;
    void unwatchPresence(const std::shared_ptr<Contact>& contact, bool permanent) override;
    std::shared_ptr<PrivacyList> getPrivacyList() const override { return privacyList; }
};

}  // namespace VaskelUnified::InMemory
