#pragma once

#include <tessaline/InstantMessageParticipant.h>

#include "messageviewer/MessageBuilder/BuilderMode.h"
#include "messageviewer/ParticipantCache/IParticipantCache.h"

namespace VaskelUnified {

/// Builds the row of those who have read a conversation: a few avatars, then a badge that counts the
/// others and names some of them in its tooltip. Used on the viewer's thread, for one call.
///
/// Only the cloud shows the row; outside it (and in the basic mode) the HTML is empty.
class ReadersBuilder {
public:
    explicit ReadersBuilder(BuilderMode mode) : mode(mode) {}

    void setParticipantCache(std::weak_ptr<IParticipantCache> cache) { participantCache = std::move(cache); }

    /// In the cloud, also tells the cache whom the tooltip names, so that it follows their names.
    std::string getVisibleReadersHTML(const ParticipantList& readers) const;

private:
    /// `cache` may be empty, when the viewer is going away.
    std::string buildReaderAvatar(const InstantMessageParticipant& reader,
                                  const std::shared_ptr<IParticipantCache>& cache) const;
    static std::string buildReadersContainer(std::string_view avatars, std::size_t extraCount,
                                             std::size_t restCount, std::string_view tooltipNames);

    BuilderMode mode;
    std::weak_ptr<IParticipantCache> participantCache;
};

}  // namespace VaskelUnified
