#pragma once

#include <coreutils/XmlUtils.h>
#include <halvane/IResourceLoader.h>

#include "frame/Escaping.h"
#include "messageviewer/ParticipantCache/IParticipant.h"

#include <memory>
#include <string>
#include <vector>

namespace VaskelUnified {

/// A reader's line in the tooltip of the readers that have no avatar of their own: the name as shown,
/// escaped, and a line break.
inline std::string extraReaderTooltipLine(const std::string& displayName) {
    return OstrimCoreUtils::XmlUtils::escapeXmlChars(nameAsShown(displayName)) + "<br>";
}

/// Hears of everything that changes about a cache's participants, inside the call that caused it.
class ParticipantCacheCallback {
public:
    virtual ~ParticipantCacheCallback() = default;

    virtual void onDisplayNameChanged(const std::string& uri, const std::string& displayName) = 0;
    virtual void onNameInitialsChanged(const std::string& uri, const std::string& initials,
                                       std::uint32_t color, std::uint32_t backgroundColor) = 0;
    virtual void onExternalDomainChanged(const std::string& uri, const std::string& externalDomain) = 0;
    virtual void onIsBotChanged(const std::string& uri, bool bot) = 0;
    /// Raised for every photo of the process, also of a uri that this cache has not met.
    virtual void onAvatarChanged(const std::string& uri, const std::string& photoDataUri) = 0;
    virtual void onPresenceChanged(const std::string& uri, std::int32_t presence) = 0;
    /// The tooltip is HTML, an `extraReaderTooltipLine` for each reader.
    virtual void onExtraReadersTooltipChanged(const std::string& tooltip) = 0;
};

/// The participants that one viewer has met, by uri, compared byte for byte. None ever leaves.
///
/// Used on the viewer's thread.
class IParticipantCache {
public:
    virtual ~IParticipantCache() = default;

    /// Starts following the privacy list and the contact photos, and reads the configured bots.
    virtual void initialize() = 0;
    /// Stops following the privacy list; the cache goes on answering.
    virtual void shutdown() = 0;

    /// `name` serves only a participant that is created now. Empty only for an empty uri.
    virtual std::shared_ptr<IParticipant> findOrCreateParticipantByUri(const std::string& uri,
                                                                       const std::string& name) = 0;
    virtual std::shared_ptr<IParticipant> findParticipantByUri(const std::string& uri) const = 0;

    /// Serves the participants created from now on.
    virtual void setResourceLoader(std::shared_ptr<IResourceLoader> loader) = 0;

    /// Takes all the uris that the page shows now.
    virtual void updateVisibleParticipants(const std::vector<std::string>& uris) = 0;

    /// Takes the readers that the tooltip names, and reports the tooltip now and when a name changes.
    virtual void setExtraReaders(const std::vector<std::string>& uris) = 0;

    /// Reports again, for each participant, its initials with their colours through
    /// `onNameInitialsChanged` and its stored photo through `onAvatarChanged`: a page that loads anew has
    /// none of what was reported to the one before it.
    virtual void reportLooks() = 0;
};

}  // namespace VaskelUnified
