#pragma once

#include <tessaline/Image.h>
#include <tessaline/Presence.h>
#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

class Contact;

class HALVANE_INTERFACE Photo : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "Photo"; }

    /// Whether this is a stock picture rather than the contact's own.
    virtual bool isDefaultAvatar() const = 0;
    virtual std::shared_ptr<Image> getImage() const = 0;
};
TESSALINE_PLAIN_FAMILY(Photo);

class HALVANE_INTERFACE ContactPhotoCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "ContactPhotoCallback"; }

    virtual void OnContactPhotoRetrieved(std::shared_ptr<Contact> contact, std::shared_ptr<Photo> photo) = 0;
    virtual void OnContactPhotoExpired(std::shared_ptr<Contact> contact) = 0;
};

class HALVANE_INTERFACE ContactNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<PropertyNotifier> getDisplayNameNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getExternalDomainNotifier() = 0;
};

class HALVANE_INTERFACE Contact : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "Contact"; }

    virtual std::shared_ptr<ContactNotifiers> getContactNotifiers() = 0;
    virtual std::string getUri() const = 0;
    virtual std::string getDisplayName() const = 0;
    /// Whether the display name only stands in for one that is not known yet.
    virtual bool isDefaultDisplayName() const = 0;
    virtual std::string getNameInitials() const = 0;
    /// Whether the contact belongs to another organisation than the user.
    virtual bool isExternal() const = 0;
    virtual std::string getExternalDomain() const = 0;
    virtual bool isBot() const = 0;
    virtual std::shared_ptr<Presence> getPresence() const = 0;

    /// The contact shares ownership of the callback until it is removed.
    virtual void addContactPhotoCallback(std::shared_ptr<ContactPhotoCallback> callback) = 0;
    virtual void removeContactPhotoCallback(std::shared_ptr<ContactPhotoCallback> callback) = 0;
    /// Asks for the photo, which reaches the photo callbacks if there is one.
    virtual void fetchPhoto(const std::string& requestValue) = 0;
};
TESSALINE_PLAIN_OBSERVER(Contact);

}  // namespace VaskelUnified
