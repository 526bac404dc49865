#include <halvane/MessageViewerBaseImpl.h>

namespace VaskelUnified {

MessageViewerBaseImpl::MessageViewerBaseImpl(std::shared_ptr<UnifiedFactory> factory)
    : GeneratedBaseImpl(std::move(factory), className) {}

MessageViewerBaseImpl::MessageViewerBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded)
    : GeneratedBaseImpl(std::move(factory), freeThreaded, className) {}

std::shared_ptr<MessageViewerNotifiers> MessageViewerBaseImpl::getMessageViewerNotifiers() {
    return getNotifiersAs<MessageViewerNotifiers>();
}

}  // namespace VaskelUnified
