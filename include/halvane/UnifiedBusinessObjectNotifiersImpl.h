#pragma once

#include <halvane/PropertyNotifierImpl.h>
#include <tessaline/UnifiedBusinessObject.h>

namespace VaskelUnified {

/// The notifier set that every business object has. It observes its object and fires the notifier
/// of the property that changed; a notifier is made when it is first asked for.
///
/// One thread at a time. Copies share the notifiers made so far.
class HALVANE_API UnifiedBusinessObjectNotifiersImpl
    : public virtual UnifiedBusinessObjectNotifiers,
      public virtual UnifiedBusinessObjectObserver,
      public std::enable_shared_from_this<UnifiedBusinessObjectNotifiersImpl> {
public:
    std::shared_ptr<PropertyNotifier> getGuidNotifier() override;
    void OnGuidChanged() override;
    void OnInfoChanged() override;

protected:
    /// Null until somebody asks for the notifier.
    using LazyNotifier = std::shared_ptr<PropertyNotifierImpl>;

    static std::shared_ptr<PropertyNotifier> obtain(LazyNotifier& notifier);
    static void fireIfCreated(const LazyNotifier& notifier);

private:
    LazyNotifier guidNotifier;
};

}  // namespace VaskelUnified
