#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"

namespace VaskelUnified {

AutoSaveBuilder::AutoSaveBuilder(std::shared_ptr<IResourceLoader> resourceLoader,
                                 std::shared_ptr<InstantMessageConversation> conversation)
    : resourceLoader(std::move(resourceLoader)), conversation(std::move(conversation)) {}

std::string AutoSaveBuilder::getMessagesHTML(const MessageList& /*messages*/) {
    return {};
}

}  // namespace VaskelUnified
