#pragma once

#include <halvane/Mutex.h>
#include <tessaline/UnifiedBusinessObject.h>

#include <functional>

namespace VaskelUnified {

class UnifiedBusinessObjectNotifiersImpl;

/// What makes a family of business objects. The library's objects have none.
class HALVANE_INTERFACE UnifiedFactory {
public:
    virtual ~UnifiedFactory() = default;
};

/// The base of every business object's implementation: its identity, its weakly held observers and
/// its notifier set.
///
/// Observers may be added and removed from any thread. This framework has no dispatcher thread, so
/// an object may be used on whichever thread holds it, by one thread at a time.
class HALVANE_PLATFORM_API UnifiedBusinessObjectImpl : public virtual UnifiedBusinessObject {
public:
    UnifiedBusinessObjectImpl(std::shared_ptr<UnifiedFactory> factory, std::string className);
    /// `freeThreaded` exempts the object from the access rule of a framework with a dispatcher.
    UnifiedBusinessObjectImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded,
                              std::string className);
    ~UnifiedBusinessObjectImpl() override;

    /// Ignores an observer that is gone or is in the list already.
    void addObserver(std::weak_ptr<UnifiedBusinessObjectObserver> observer) override;
    void removeObserver(std::weak_ptr<UnifiedBusinessObjectObserver> observer) override;
    std::shared_ptr<UnifiedBusinessObjectNotifiers> getUnifiedBusinessObjectNotifiers() override;
    /// A random UUID that stays the same for the object's life.
    std::string getGuid() const override;
    /// The class name given at construction.
    std::string toString() const override;

protected:
    /// Fills `notifiers` unless it is filled already.
    virtual void initNotifiers() = 0;

public:
    /// Runs `task` where the object may be changed, which is here and now.
    virtual void commitToServicesDispatcher(const std::function<void()>& task);

protected:
    /// Where a framework with a dispatcher checks the calling thread; here every thread has access.
    void EnsureUpdateAccess(bool /*reportViolation*/) const {}

    /// Guards `observers`.
    mutable Mutex observerLock;
    std::vector<std::weak_ptr<UnifiedBusinessObjectObserver>> observers;
    std::shared_ptr<UnifiedBusinessObjectNotifiersImpl> notifiers;

private:
    std::shared_ptr<UnifiedFactory> factory;
    std::string implementationName;
    mutable std::string guid;
};

}  // namespace VaskelUnified
