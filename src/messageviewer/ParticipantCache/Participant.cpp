#include "messageviewer/ParticipantCache/Participant.h"

#include <coreutils/StringUtils.h>
#include <tessaline/ContactService.h>
#include <tessaline/PresenceService.h>

#include <algorithm>

#include "frame/CallGuarded.h"
#include "frame/CloudMode.h"
#include "frame/Connections.h"
#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "frame/PresenceCode.h"
#include "frame/ServiceLookup.h"
#include "messageviewer/ParticipantCache/ParticipantAvatarManager.h"

namespace VaskelUnified {
namespace {

constexpr std::int32_t kNoNameTextId = 5;

/// At most three bytes of its beginning and of its end, in whole characters.
std::string maskNameForLog(const std::string& name) {
    constexpr std::size_t kShownBytes = 3;
    if (name.empty()) {
        return name;
    }
    std::size_t beginning = std::min(kShownBytes, name.size());
    while (beginning > 0 && beginning < name.size() && !beginsCharacter(name[beginning])) {
        --beginning;
    }
    std::size_t end = name.size() > kShownBytes ? name.size() - kShownBytes : name.size();
    while (end < name.size() && !beginsCharacter(name[end])) {
        ++end;
    }
    return name.substr(0, beginning) + "********" + name.substr(end);
}

std::string noNameText(const std::shared_ptr<IResourceLoader>& loader) {
    const std::string text =
        loader ? callGuarded("loadString", [&] { return loader->loadString(kNoNameTextId); }) : "";
    return text.empty() ? "(No Name)" : text;
}

bool isSignedInUser(const std::string& uri) {
    const auto contactService = getService<ContactService>();
    const auto self = contactService ? contactService->getSelfContact() : nullptr;
    return self && self->getUri() == uri;
}

std::int32_t onPremisesPresenceCode(const Presence& presence, bool blocked) {
    if (blocked) {
        return PresenceCode::kBlocked;
    }
    switch (presence.getState()) {
    case PresenceState::Available:
        return PresenceCode::kAvailable;
    case PresenceState::Away:
    case PresenceState::Idle:
    case PresenceState::OutOfOffice:
        return PresenceCode::kAway;
    case PresenceState::DoNotDisturb:
        return PresenceCode::kDoNotDisturb;
    case PresenceState::Unavailable:
        return PresenceCode::kUnavailable;
    }
    return PresenceCode::kUnknown;
}

std::int32_t cloudPresenceCode(const Presence& presence) {
    switch (presence.getState()) {
    case PresenceState::Available:
        return PresenceCode::kActive;
    case PresenceState::Away:
        if (presence.isInMeeting()) {
            return PresenceCode::kInMeeting;
        }
        return presence.isOnCall() ? PresenceCode::kOnACall : PresenceCode::kUnknown;
    case PresenceState::DoNotDisturb:
        return presence.isPresenting() ? PresenceCode::kPresenting : PresenceCode::kCloudDoNotDisturb;
    case PresenceState::OutOfOffice:
        return PresenceCode::kOutOfOffice;
    default:
        return PresenceCode::kUnknown;
    }
}

}  // namespace

Participant::Participant(std::string uri, const std::string& name, std::shared_ptr<IResourceLoader> loader)
    : resourceLoader(std::move(loader)), uri(std::move(uri)) {
    HALVANE_LOG_INFO("creating participant with uri = " << bounded(this->uri)
                                                        << " name = " << maskNameForLog(name));
    displayName = name.empty() ? noNameText(resourceLoader) : name;
    updateNameInitials();
}

Participant::~Participant() {
    disconnectIfConnected(displayNameConnection);
    disconnectIfConnected(externalDomainConnection);
    stopObservingPresence();
}

void Participant::initialize() {
    if (const auto contactService = getService<ContactService>()) {
        avatarBackgroundColor = contactService->getAvatarBackgroundColor();
    }
    buildContact(!isCloudMode());
}

void Participant::setVisible(bool value) {
    if (value == visible) {
        return;
    }
    visible = value;
    if (!visible) {
        stopObservingPresence();
        return;
    }
    buildContact(true);
    startObservingPresence();
    if (!ParticipantAvatarManager::getInstance()->hasContactPhoto(uri)) {
        requestPhoto();
    }
}

void Participant::setIsBlocked(bool value) {
    HALVANE_LOG_INFO("contact " << bounded(uri) << " blocked state change to: " << value);
    blocked = value;
    updatePresence(true);
}

void Participant::setIsBot(bool value) {
    if (isCloudMode() || value == bot) {
        return;
    }
    bot = value;
    HALVANE_LOG_INFO("contact " << bounded(uri) << " isBot is set to: " << bot);
    notify(&ParticipantCallback::onIsBotChanged, uri, bot);
}

Participant::Connection Participant::connect(const std::shared_ptr<PropertyNotifier>& notifier,
                                             void (Participant::*handler)()) {
    // Held for the call, because a listener may close the viewer that owns this participant.
    return notifier->connect([weakSelf = weak_from_this(), handler] {
        if (const auto self = weakSelf.lock()) {
            (*self.*handler)();
        }
    });
}

void Participant::buildContact(bool mayCreate) {
    if (uri.empty()) {
        HALVANE_LOG_ERROR("uri is empty, cannot resolve contact.");
        return;
    }
    if (contact) {
        return;
    }
    const auto contactService = getService<ContactService>();
    contact = contactService ? contactService->findContact(uri) : nullptr;
    if (contact) {
        HALVANE_LOG_DEBUG("linked to existing contact uri = " << bounded(uri));
    } else if (mayCreate) {
        contact = contactService ? contactService->findOrCreateContact(uri) : nullptr;
        if (!contact) {
            HALVANE_LOG_ERROR("null contact returned from findOrCreateContact. " << bounded(uri));
            return;
        }
        HALVANE_LOG_DEBUG("linked to created contact uri = " << bounded(uri));
    } else {
        return;
    }
    startObservingContact();
}

void Participant::startObservingContact() {
    HALVANE_LOG_DEBUG("start observing contact: " << bounded(uri));
    const auto notifiers = contact->getContactNotifiers();
    displayNameConnection = connect(notifiers->getDisplayNameNotifier(), &Participant::onDisplayNameUpdated);
    onDisplayNameUpdated();
    externalDomainConnection =
        connect(notifiers->getExternalDomainNotifier(), &Participant::onExternalDomainUpdated);
    onExternalDomainUpdated();
    addPhotoCallback();  // Before the request, which the contact may answer at once.
    updateIsBot();
    requestPhoto();
}

void Participant::onDisplayNameUpdated() {
    if (contact->isDefaultDisplayName()) {
        HALVANE_LOG_DEBUG("ignore default displayName. uri = " << bounded(uri));
        return;
    }
    displayName = contact->getDisplayName();
    HALVANE_LOG_INFO("displayNameUpdated uri = " << bounded(uri)
                                                 << " name = " << maskNameForLog(displayName));
    if (!isSignedInUser(uri)) {
        notify(&ParticipantCallback::onDisplayNameChanged, uri, displayName);
    }
    updateNameInitials();
}

void Participant::updateNameInitials() {
    if (displayName.empty()) {
        nameInitials.clear();
        return;
    }
    const auto contactService = getService<ContactService>();
    // The initials are those of the name as the page shows it: "a &lt;b&gt;" reads "a <b>", so "A<" and
    // not "A&". A contact's own initials were made of the name as it is spelled, references and all.
    const std::string shownName = nameAsShown(displayName);
    if (!contact || (shownName != displayName && contactService)) {
        nameInitials = contactService ? contactService->getNameInitials(shownName) : "";
    } else if (std::string initials = contact->getNameInitials(); !initials.empty()) {
        nameInitials = std::move(initials);
    }
    nameInitials = OstrimCoreUtils::toUppercase(nameInitials);
    HALVANE_LOG_INFO("nameInitialsUpdated uri = " << bounded(uri) << " initial = " << nameInitials);
    if (contactService) {
        avatarColor = contactService->getAvatarColor(displayName);
    }
    notify(&ParticipantCallback::onNameInitialsChanged, uri, nameInitials, avatarColor,
           avatarBackgroundColor);
}

void Participant::onExternalDomainUpdated() {
    externalDomain = contact->isExternal() ? contact->getExternalDomain() : "";
    HALVANE_LOG_INFO("externalDomainUpdated uri = " << bounded(uri) << " domain = " << externalDomain);
    notify(&ParticipantCallback::onExternalDomainChanged, uri, externalDomain);
}

void Participant::updateIsBot() {
    if (!isCloudMode()) {
        return;
    }
    bot = contact->isBot();
    HALVANE_LOG_INFO("isBotUpdated uri = " << bounded(uri) << " isBot = " << bot);
    notify(&ParticipantCallback::onIsBotChanged, uri, bot);
}

void Participant::startObservingPresence() {
    if (watchingPresence || !contact) {
        return;
    }
    if (const auto presenceService = getService<PresenceService>()) {
        presenceService->watchPresence(contact, false);
    }
    watchingPresence = true;
    HALVANE_LOG_DEBUG("start watching presence for " << bounded(uri));
    presence = contact->getPresence();
    if (presence) {
        const auto notifiers = presence->getPresenceNotifiers();
        presenceConnections = {connect(notifiers->getStateNotifier(), &Participant::onPresenceUpdated),
                               connect(notifiers->getInMeetingNotifier(), &Participant::onPresenceUpdated),
                               connect(notifiers->getPresentingNotifier(), &Participant::onPresenceUpdated),
                               connect(notifiers->getOnCallNotifier(), &Participant::onPresenceUpdated)};
    }
    updatePresence(true);
}

void Participant::stopObservingPresence() {
    if (!watchingPresence) {
        return;
    }
    if (const auto presenceService = getService<PresenceService>()) {
        presenceService->unwatchPresence(contact, false);
    }
    watchingPresence = false;
    HALVANE_LOG_DEBUG("stop watching presence for " << bounded(uri));
    std::ranges::for_each(presenceConnections, disconnectIfConnected);
}

void Participant::onPresenceUpdated() {
    updatePresence(false);
}

void Participant::updatePresence(bool force) {
    if (!presence) {
        return;
    }
    const std::int32_t code =
        isCloudMode() ? cloudPresenceCode(*presence) : onPremisesPresenceCode(*presence, blocked);
    if (force || code != presenceCode) {
        presenceCode = code;
        HALVANE_LOG_DEBUG("contact " << bounded(uri) << " presence updated: " << presenceCode);
        notify(&ParticipantCallback::onPresenceChanged, uri, presenceCode);
    }
}

void Participant::requestPhoto() {
    ParticipantAvatarManager::getInstance()->requestContactPhoto(uri, resourceLoader, true);
    addPhotoCallback();
}

void Participant::addPhotoCallback() {
    if (contact && !hasPhotoCallback) {
        contact->addContactPhotoCallback(shared_from_this());
        hasPhotoCallback = true;
    }
}

void Participant::removePhotoCallback() {
    if (hasPhotoCallback) {
        hasPhotoCallback = false;
        contact->removeContactPhotoCallback(shared_from_this());
    }
}

void Participant::OnContactPhotoRetrieved(std::shared_ptr<Contact> reporter, std::shared_ptr<Photo> photo) {
    if (!reporter) {
        return;
    }
    if (photo && photo->isDefaultAvatar()) {
        HALVANE_LOG_DEBUG("ignore default avatar: " << bounded(reporter->getUri()));
        return;
    }
    const auto image = photo ? photo->getImage() : nullptr;
    if (!image || image->bytes.empty()) {
        HALVANE_LOG_ERROR("invalid photo data retrieved: " << bounded(reporter->getUri()));
        return;
    }
    ParticipantAvatarManager::getInstance()->refreshContactPhotoOnRetrieved(
        reporter->getUri(), ParticipantAvatarManager::buildPhotoDataUri(image, resourceLoader));
}

void Participant::OnContactPhotoExpired(std::shared_ptr<Contact> reporter) {
    if (reporter) {
        ParticipantAvatarManager::getInstance()->refreshContactPhotoOnExpired(reporter->getUri());
    }
}

}  // namespace VaskelUnified
