#pragma once

#include <tessaline/AdvancedFileMessage.h>

#include "messageviewer/MessageBuilder/RenderContext.h"

namespace VaskelUnified {

/// Turns messages of one conversation into HTML for the page.
///
/// Used on the viewer's thread; nothing carries over between calls. Building adds the people it meets
/// to the participant cache and asks the thumbnail cache for pictures, without waiting for them.
class MessageBuilder {
public:
    MessageBuilder(std::shared_ptr<IResourceLoader> resourceLoader,
                   std::shared_ptr<IParticipantCache> participantCache,
                   std::shared_ptr<IThumbnailCache> thumbnailCache,
                   std::shared_ptr<InstantMessageConversation> conversation, BuilderMode mode);

    /// The messages in list order, with nothing between them.
    std::string buildMessages(const MessageList& messages) const;

    /// The block of one file, with its animated picture if `withGif`; the whole message for a
    /// negative index.
    std::string buildFileOfMessage(const std::shared_ptr<AdvancedFileMessage>& message,
                                   std::int32_t fileIndex, bool withGif) const;

private:
    RenderContext context;
};

}  // namespace VaskelUnified
