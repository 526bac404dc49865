#include <halvane/UnifiedBusinessObjectNotifiersImpl.h>

namespace VaskelUnified {

std::shared_ptr<PropertyNotifier> UnifiedBusinessObjectNotifiersImpl::getGuidNotifier() {
    return obtain(guidNotifier);
}

void UnifiedBusinessObjectNotifiersImpl::OnGuidChanged() {
    fireIfCreated(guidNotifier);
}

void UnifiedBusinessObjectNotifiersImpl::OnInfoChanged() {
    fireIfCreated(guidNotifier);
}

std::shared_ptr<PropertyNotifier> UnifiedBusinessObjectNotifiersImpl::obtain(LazyNotifier& notifier) {
    if (!notifier) {
        notifier = std::make_shared<PropertyNotifierImpl>();
    }
    return notifier;
}

void UnifiedBusinessObjectNotifiersImpl::fireIfCreated(const LazyNotifier& notifier) {
    if (notifier) {
        notifier->fire();
    }
}

}  // namespace VaskelUnified
