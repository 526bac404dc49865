#pragma once

#include <halvane/IResourceLoader.h>
#include <tessaline/InstantMessageConversation.h>

#include "messageviewer/MessageBuilder/BuilderMode.h"
#include "messageviewer/ParticipantCache/IParticipantCache.h"
#include "messageviewer/ThumbnailCache/IThumbnailCache.h"

namespace VaskelUnified {

/// What every renderer works with. Any of the pointers may be empty; what it would have supplied is
/// then left out.
struct RenderContext {
    std::shared_ptr<IResourceLoader> resourceLoader;
    std::shared_ptr<IParticipantCache> participantCache;
    std::shared_ptr<IThumbnailCache> thumbnailCache;
    std::shared_ptr<InstantMessageConversation> conversation;
    BuilderMode mode = BuilderMode::Basic;
};

}  // namespace VaskelUnified
