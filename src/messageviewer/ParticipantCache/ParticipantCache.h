#pragma once

#include <tessaline/PresenceService.h>

#include "frame/NotificationHelper.h"
#include "messageviewer/ParticipantCache/IParticipantCache.h"
#include "messageviewer/ParticipantCache/Participant.h"
#include "messageviewer/ParticipantCache/ParticipantAvatarManager.h"

#include <map>
#include <set>

namespace VaskelUnified {

/// Owns a viewer's participants, and passes on what they, the avatar manager and the privacy list
/// report. It must be owned by a shared pointer.
class ParticipantCache final : public IParticipantCache,
                               public ParticipantCallback,
                               public ParticipantAvatarManagerCallback,
                               public NotificationHelper<ParticipantCacheCallback>,
                               public PrivacyListObserver,
                               public std::enable_shared_from_this<ParticipantCache> {
public:
    ~ParticipantCache() override;

    void initialize() override;
    void shutdown() override;
    std::shared_ptr<IParticipant> findOrCreateParticipantByUri(const std::string& uri,
                                                               const std::string& name) override;
    std::shared_ptr<IParticipant> findParticipantByUri(const std::string& uri) const override;
    void setResourceLoader(std::shared_ptr<IResourceLoader> loader) override;
    void updateVisibleParticipants(const std::vector<std::string>& uris) override;
    void setExtraReaders(const std::vector<std::string>& uris) override;
    void reportLooks() override;

private:
    void onDisplayNameChanged(const std::string& uri, const std::string& displayName) override;
    void onNameInitialsChanged(const std::string& uri, const std::string& initials, std::uint32_t color,
                               std::uint32_t backgroundColor) override;
    void onExternalDomainChanged(const std::string& uri, const std::string& externalDomain) override;
    void onIsBotChanged(const std::string& uri, bool bot) override;
    void onPresenceChanged(const std::string& uri, std::int32_t presence) override;

    void onContactPhoto(const std::string& uri, const std::string& photoDataUri) override;

    void OnAllowedContactsChanged(SharedList<std::wstring>, SharedList<std::wstring>) override {}
    void OnBlockedContactsChanged(SharedList<std::wstring> blocked,
                                  SharedList<std::wstring> unblocked) override;
    void OnAllowedDomainsChanged() override {}
    void OnBlockedDomainsChanged() override {}
    void OnInfoChanged() override {}
    void OnGuidChanged() override {}

    std::shared_ptr<IParticipant> createParticipant(const std::string& uri, const std::string& name);
    void followPrivacyList();
    bool isOnPrivacyList(const std::string& uri) const;
    void setBlocked(const SharedList<std::wstring>& uris, bool blocked);
    void fireExtraReadersTooltipChange();

    std::map<std::string, std::shared_ptr<Participant>> participants;
    std::set<std::string> visibleUris;
    std::vector<std::string> extraReaders;
    std::shared_ptr<IResourceLoader> resourceLoader;
    std::shared_ptr<PrivacyList> privacyList;
    std::vector<std::string> botUris;
};

}  // namespace VaskelUnified
