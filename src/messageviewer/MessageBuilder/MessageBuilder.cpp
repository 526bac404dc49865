#include "messageviewer/MessageBuilder/MessageBuilder.h"

#include "frame/LogHelper.h"
#include "messageviewer/MessageBuilder/MessageVisitor.h"

namespace VaskelUnified {

MessageBuilder::MessageBuilder(std::shared_ptr<IResourceLoader> resourceLoader,
                               std::shared_ptr<IParticipantCache> participantCache,
                               std::shared_ptr<IThumbnailCache> thumbnailCache,
                               std::shared_ptr<InstantMessageConversation> conversation, BuilderMode mode)
    : context{std::move(resourceLoader), std::move(participantCache), std::move(thumbnailCache),
              std::move(conversation), mode} {}

std::string MessageBuilder::buildMessages(const MessageList& messages) const {
    if (!messages) {
        return {};
    }
    const auto visitor = std::make_shared<MessageVisitor>(context);
    for (const auto& message : *messages) {
        if (message) {
            const QuoteBudget budget;
            message->accept(visitor);
        }
    }
    return visitor->getHtml();
}

std::string MessageBuilder::buildFileOfMessage(const std::shared_ptr<AdvancedFileMessage>& message,
                                               std::int32_t fileIndex, bool withGif) const {
    if (!message) {
        return {};
    }
    const QuoteBudget budget;
    const auto visitor = std::make_shared<MessageVisitor>(context);
    visitor->setFileIndex(fileIndex);
    visitor->setWithGif(withGif);
    message->accept(visitor);
    visitor->setFileIndex(-1);
    visitor->setWithGif(false);
    return visitor->getHtml();
}

}  // namespace VaskelUnified
