#include <halvane/MessageViewerBaseImpl.h>

namespace VaskelUnified {

const char MessageViewerBaseImpl::className[] = "MessageViewerBaseImpl";

MessageViewerBaseImpl::MessageViewerBaseImpl(std::shared_ptr<UnifiedFactory> factory)
    : GeneratedBaseImpl(std::move(factory), className) {}

MessageViewerBaseImpl::MessageViewerBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded)
    : GeneratedBaseImpl(std::move(factory), freeThreaded, className) {}

std::shared_ptr<MessageViewerNotifiers> MessageViewerBaseImpl::getMessageViewerNotifiers() {
    return getNotifiersAs<MessageViewerNotifiers>();
}

}  // namespace VaskelUnified
