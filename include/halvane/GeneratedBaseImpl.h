#pragma once

#include <halvane/UnifiedBusinessObjectNotifiersImpl.h>
#include <tessaline/UnifiedBusinessObjectImpl.h>

#include <utility>

/// \file
/// The mechanics that the library's four business objects share, so that each of them spells out
/// only its properties.

namespace VaskelUnified {

/// The base of the notifier set `Set`, which implements `Notifiers` by being an `Observer`.
template <class Set, class Notifiers, class Observer>
class HALVANE_INTERFACE GeneratedNotifiersImpl : public UnifiedBusinessObjectNotifiersImpl,
                                                 public virtual Notifiers,
                                                 public virtual Observer {
public:
    /// Fires the notifiers of the object's own properties, not the Guid notifier.
    void OnInfoChanged() override {}

    std::shared_ptr<Set> shared_from_this() {
        return std::dynamic_pointer_cast<Set>(UnifiedBusinessObjectNotifiersImpl::shared_from_this());
    }
};

/// The base of an implementation of `Interface`, whose changes reach `Observer`s and, through the
/// notifier set `Set`, connected functions.
///
/// Properties are changed by one thread at a time. Observers run on that thread with no lock held,
/// so they may call back into the object.
template <class Interface, class Observer, class Set>
class HALVANE_INTERFACE GeneratedBaseImpl : public UnifiedBusinessObjectImpl, public Interface {
public:
    void addObserver(std::weak_ptr<Observer> observer) override {
        UnifiedBusinessObjectImpl::addObserver(observer);
    }
    void removeObserver(std::weak_ptr<Observer> observer) override {
        UnifiedBusinessObjectImpl::removeObserver(observer);
    }
    std::string getGuid() const override { return UnifiedBusinessObjectImpl::getGuid(); }

protected:
    using UnifiedBusinessObjectImpl::UnifiedBusinessObjectImpl;

    void initNotifiers() override {
        if (!notifiers) {
            const auto set = std::make_shared<Set>();
            notifiers = set;
            addObserver(std::weak_ptr<Observer>(set));
        }
    }

    /// Empty when a subclass made a notifier set of another kind.
    template <class Notifiers>
    std::shared_ptr<Notifiers> getNotifiersAs() {
        initNotifiers();
        return std::dynamic_pointer_cast<Notifiers>(notifiers);
    }

    template <class Value>
    Value getProperty(const Value& property) const {
        EnsureUpdateAccess(true);
        return property;
    }

    /// Returns whether the value is a new one.
    template <class Value>
    [[nodiscard]] bool setProperty(Value& property, Value value) {
        EnsureUpdateAccess(true);
        const Value old = std::exchange(property, std::move(value));
        return old != property;
    }

    void fireChange(void (Observer::*onChanged)()) {
        EnsureUpdateAccess(true);
        for (const auto& observer : collectObservers()) {
            (*observer.*onChanged)();
        }
    }

private:
    /// Also drops the observers that are gone; the last entry takes the place of each.
    std::vector<std::shared_ptr<Observer>> collectObservers() {
        std::vector<std::shared_ptr<Observer>> collected;
        const ScopedLock lock(observerLock);
        for (std::size_t i = 0; i < observers.size();) {
            if (const auto observer = observers[i].lock()) {
                if (auto typed = std::dynamic_pointer_cast<Observer>(observer)) {
                    collected.push_back(std::move(typed));
                }
                ++i;
            } else {
                observers[i].swap(observers.back());
                observers.pop_back();
            }
        }
        return collected;
    }
};

}  // namespace VaskelUnified
