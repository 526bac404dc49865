#include "messageviewer/ParticipantCache/ParticipantCache.h"

#include <coreutils/StringUtils.h>

#include "frame/CloudMode.h"
#include "frame/ConfigReaders.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"

namespace VaskelUnified {
namespace {

template <class Text>
bool contains(const std::vector<Text>& list, const Text& text) {
    return std::ranges::find(list, text) != list.end();
}

std::vector<std::string> difference(const std::set<std::string>& all, const std::set<std::string>& without) {
    std::vector<std::string> rest;
    std::ranges::set_difference(all, without, std::back_inserter(rest));
    return rest;
}

std::vector<std::string> readBotUris() {
    const std::wstring text = getConfigString(L"adminConfiguredBot", getService<ConfigService>(), L"");
    std::vector<std::string> uris(1);
    bool isAscii = true;
    for (const wchar_t character : text) {
        if (character == L';') {
            uris.emplace_back();
            isAscii = true;
        } else if (isAscii && static_cast<std::uint32_t>(character) < 0x80) {
            uris.back() += static_cast<char>(character);
        } else {
            // The list is ASCII, a character to a byte. A piece with any other character matches
            // nobody, where cutting it to bytes would alias another: U+0162 "ob" would name "bob".
            uris.back().clear();
            isAscii = false;
        }
    }
    return uris;
}

}  // namespace

ParticipantCache::~ParticipantCache() {
    for (const auto& [uri, participant] : participants) {
        participant->removePhotoCallback();
    }
}

void ParticipantCache::initialize() {
    if (!isCloudMode()) {
        followPrivacyList();
        botUris = readBotUris();
    }
    ParticipantAvatarManager::getInstance()->addCallback(shared_from_this());
}

void ParticipantCache::shutdown() {
    if (privacyList) {
        privacyList->removeObserver(std::weak_ptr<PrivacyListObserver>(weak_from_this()));
    }
}

std::shared_ptr<IParticipant> ParticipantCache::findOrCreateParticipantByUri(const std::string& uri,
                                                                             const std::string& name) {
    if (uri.empty()) {
        HALVANE_LOG_ERROR("uri is empty, failed to findOrCreateParticipantByUri");
        return nullptr;
    }
    const auto participant = findParticipantByUri(uri);
    return participant ? participant : createParticipant(uri, name);
}

std::shared_ptr<IParticipant> ParticipantCache::findParticipantByUri(const std::string& uri) const {
    if (uri.empty()) {
        HALVANE_LOG_ERROR("uri is empty, failed to findParticipantByUri");
        return nullptr;
    }
    const auto entry = participants.find(uri);
    return entry != participants.end() ? entry->second : nullptr;
}

void ParticipantCache::setResourceLoader(std::shared_ptr<IResourceLoader> loader) {
    resourceLoader = std::move(loader);
}

void ParticipantCache::updateVisibleParticipants(const std::vector<std::string>& uris) {
    std::set<std::string> nowVisible(uris.begin(), uris.end());
    const auto added = difference(nowVisible, visibleUris);
    const auto removed = difference(visibleUris, nowVisible);
    visibleUris = std::move(nowVisible);

    for (const auto& uri : added) {
        if (const auto participant = findParticipantByUri(uri)) {
            participant->setVisible(true);
        } else {
            HALVANE_LOG_ERROR("added: cannot find participant" << bounded(uri));
        }
    }
    for (const auto& uri : removed) {
        if (const auto participant = findParticipantByUri(uri)) {
            participant->setVisible(false);
        } else {
            HALVANE_LOG_ERROR("removed: cannot find participant" << bounded(uri));
        }
    }
}

void ParticipantCache::setExtraReaders(const std::vector<std::string>& uris) {
    extraReaders = uris;
    fireExtraReadersTooltipChange();
}

void ParticipantCache::reportLooks() {
    const auto photos = ParticipantAvatarManager::getInstance();
    for (const auto& [uri, participant] : participants) {
        notify(&ParticipantCacheCallback::onNameInitialsChanged, uri, participant->getNameInitials(),
               participant->getInitialAvatarColor(), participant->getInitialAvatarBackgroundColor());
        if (const std::string photo = photos->getContactPhoto(uri); !photo.empty()) {
            notify(&ParticipantCacheCallback::onAvatarChanged, uri, photo);
        }
    }
}

void ParticipantCache::onDisplayNameChanged(const std::string& uri, const std::string& displayName) {
    notify(&ParticipantCacheCallback::onDisplayNameChanged, uri, displayName);
    if (contains(extraReaders, uri)) {
        fireExtraReadersTooltipChange();
    }
}

void ParticipantCache::onNameInitialsChanged(const std::string& uri, const std::string& initials,
                                             std::uint32_t color, std::uint32_t backgroundColor) {
    notify(&ParticipantCacheCallback::onNameInitialsChanged, uri, initials, color, backgroundColor);
}

void ParticipantCache::onExternalDomainChanged(const std::string& uri, const std::string& externalDomain) {
    notify(&ParticipantCacheCallback::onExternalDomainChanged, uri, externalDomain);
}

void ParticipantCache::onIsBotChanged(const std::string& uri, bool bot) {
    notify(&ParticipantCacheCallback::onIsBotChanged, uri, bot);
}

void ParticipantCache::onPresenceChanged(const std::string& uri, std::int32_t presence) {
    notify(&ParticipantCacheCallback::onPresenceChanged, uri, presence);
}

void ParticipantCache::onContactPhoto(const std::string& uri, const std::string& photoDataUri) {
    notify(&ParticipantCacheCallback::onAvatarChanged, uri, photoDataUri);
}

void ParticipantCache::OnBlockedContactsChanged(SharedList<std::wstring> blocked,
                                                SharedList<std::wstring> unblocked) {
    setBlocked(blocked, true);
    setBlocked(unblocked, false);
}

std::shared_ptr<IParticipant> ParticipantCache::createParticipant(const std::string& uri,
                                                                  const std::string& name) {
    const auto participant = std::make_shared<Participant>(uri, name, resourceLoader);
    participant->addCallback(shared_from_this());
    participant->initialize();
    participant->setIsBot(contains(botUris, uri));
    if (isOnPrivacyList(uri)) {
        participant->setIsBlocked(true);
    }
    participants.emplace(uri, participant);
    return participant;
}

void ParticipantCache::followPrivacyList() {
    const auto presenceService = getService<PresenceService>();
    privacyList = presenceService ? presenceService->getPrivacyList() : nullptr;
    if (privacyList) {
        privacyList->addObserver(std::weak_ptr<PrivacyListObserver>(weak_from_this()));
        setBlocked(privacyList->getBlockedContacts(), true);
    }
}

bool ParticipantCache::isOnPrivacyList(const std::string& uri) const {
    // Compared as UTF-8, byte for byte, as the list's changes are.
    const auto blocked = privacyList ? privacyList->getBlockedContacts() : nullptr;
    return blocked && std::ranges::any_of(*blocked, [&](const std::wstring& blockedUri) {
               return OstrimCoreUtils::toString(blockedUri) == uri;
           });
}

void ParticipantCache::setBlocked(const SharedList<std::wstring>& uris, bool blocked) {
    if (!uris) {
        return;
    }
    for (const auto& uri : *uris) {
        if (const auto participant = findParticipantByUri(OstrimCoreUtils::toString(uri))) {
            participant->setIsBlocked(blocked);
        }
    }
}

void ParticipantCache::fireExtraReadersTooltipChange() {
    std::string tooltip;
    for (const auto& uri : extraReaders) {
        if (const auto participant = findParticipantByUri(uri)) {
            tooltip += extraReaderTooltipLine(participant->getDisplayName());
        } else {
            HALVANE_LOG_ERROR("unrecognized reader uri " << bounded(uri));
        }
    }
    notify(&ParticipantCacheCallback::onExtraReadersTooltipChanged, tooltip);
}

}  // namespace VaskelUnified
