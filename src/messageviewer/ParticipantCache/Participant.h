#pragma once

#include <halvane/IResourceLoader.h>
#include <tessaline/Contact.h>

#include "frame/NotificationHelper.h"
#include "messageviewer/ParticipantCache/IParticipant.h"

#include <array>

namespace VaskelUnified {

/// Hears of one participant's changes, inside the call that caused them. A value may be reported
/// although it has not changed.
class ParticipantCallback {
public:
    virtual ~ParticipantCallback() = default;

    /// Never raised for the signed-in user.
    virtual void onDisplayNameChanged(const std::string& uri, const std::string& displayName) = 0;
    virtual void onNameInitialsChanged(const std::string& uri, const std::string& initials,
                                       std::uint32_t color, std::uint32_t backgroundColor) = 0;
    virtual void onExternalDomainChanged(const std::string& uri, const std::string& externalDomain) = 0;
    virtual void onIsBotChanged(const std::string& uri, bool bot) = 0;
    virtual void onPresenceChanged(const std::string& uri, std::int32_t presence) = 0;
};

/// A participant that follows the framework's contact of its uri, once that is linked.
///
/// In cloud mode a contact that the framework lacks is created only when the participant becomes
/// visible. It must be owned by a shared pointer before `initialize`.
class Participant final : public IParticipant,
                          public std::enable_shared_from_this<Participant>,
                          public NotificationHelper<ParticipantCallback>,
                          public ContactPhotoCallback {
public:
    /// `name` serves until the contact has a display name of its own. It and `loader` may be empty.
    Participant(std::string uri, const std::string& name, std::shared_ptr<IResourceLoader> loader);
    ~Participant() override;

    void initialize() override;
    void removePhotoCallback() override;
    void setVisible(bool value) override;
    void setIsBlocked(bool value) override;
    void setIsBot(bool value) override;

    std::string getUri() const override { return uri; }
    std::string getDisplayName() const override { return displayName; }
    std::string getNameInitials() const override { return nameInitials; }
    std::string getExternalDomain() const override { return externalDomain; }
    std::uint32_t getInitialAvatarColor() const override { return avatarColor; }
    std::uint32_t getInitialAvatarBackgroundColor() const override { return avatarBackgroundColor; }
    bool isBot() const override { return bot; }
    std::int32_t getPresence() const override { return presenceCode; }

    void OnContactPhotoRetrieved(std::shared_ptr<Contact> reporter, std::shared_ptr<Photo> photo) override;
    void OnContactPhotoExpired(std::shared_ptr<Contact> reporter) override;

private:
    using Connection = std::weak_ptr<PropertyNotifierConnection>;

    Connection connect(const std::shared_ptr<PropertyNotifier>& notifier, void (Participant::*handler)());

    void buildContact(bool mayCreate);
    void startObservingContact();
    void onDisplayNameUpdated();
    void updateNameInitials();
    void onExternalDomainUpdated();
    void updateIsBot();

    void startObservingPresence();
    void stopObservingPresence();
    void onPresenceUpdated();
    void updatePresence(bool force);

    void requestPhoto();
    void addPhotoCallback();

    std::shared_ptr<Contact> contact;
    std::shared_ptr<Presence> presence;
    const std::shared_ptr<IResourceLoader> resourceLoader;
    bool visible = false;
    bool hasPhotoCallback = false;
    bool watchingPresence = false;

    const std::string uri;
    std::string displayName;
    std::string nameInitials;
    std::string externalDomain;
    std::uint32_t avatarColor = 0;
    std::uint32_t avatarBackgroundColor = 0;
    bool bot = false;
    std::int32_t presenceCode = 0;
    bool blocked = false;

    Connection displayNameConnection;
    Connection externalDomainConnection;
    std::array<Connection, 4> presenceConnections;
};

}  // namespace VaskelUnified
