#pragma once

#include <halvane/UnifiedBusinessObjectNotifiersImpl.h>
#include <tessaline/MutablePropertyListNotifier.h>
#include <tessaline/UnifiedBusinessObjectImpl.h>

#include <mutex>
#include <utility>

/// \file
/// The mechanics that the in-memory objects share.

namespace VaskelUnified::InMemory {

template <class T>
SharedList<T> shareList(std::vector<T> elements) {
    return std::make_shared<const std::vector<T>>(std::move(elements));
}

/// The base of an implementation of the business object `Interface`.
template <class Interface>
class Object : public Interface, public UnifiedBusinessObjectImpl {
public:
    Object() : UnifiedBusinessObjectImpl(nullptr, "InMemory") {}

private:
    void initNotifiers() override {
        if (!notifiers) {
            notifiers = std::make_shared<UnifiedBusinessObjectNotifiersImpl>();
        }
    }
};

/// An `Object` that is its own notifier set. It must be owned by a shared pointer.
template <class Interface, class Notifiers>
class NotifyingObject : public Object<Interface>,
                        public Notifiers,
                        public std::enable_shared_from_this<NotifyingObject<Interface, Notifiers>> {
public:
    std::shared_ptr<PropertyNotifier> getGuidNotifier() override {
        return this->getUnifiedBusinessObjectNotifiers()->getGuidNotifier();
    }
};

/// A value that fires its notifier when it is set to another one.
template <class Value>
struct Property {
    void set(Value newValue) {
        if (std::exchange(value, newValue) != newValue) {
            notifier->fire();
        }
    }

    Value value{};
    std::shared_ptr<PropertyNotifierImpl> notifier = std::make_shared<PropertyNotifierImpl>();
};

/// A `MutablePropertyListNotifier` that its owner fires.
template <class Element>
class ListNotifier : public MutablePropertyListNotifier<Element> {
public:
    using Listener = typename MutablePropertyListNotifier<Element>::Listener;
    using List = typename MutablePropertyListNotifier<Element>::List;
    struct Change {
        List added;
        List removed;
        List changed;
        /// Whether elements that stay may stand in another order.
        bool reordered = false;
    };

    std::weak_ptr<PropertyNotifierConnection> connect(Listener listener) override {
        const auto connection = std::make_shared<Connection>(std::move(listener), connections);
        connection->connect();
        return connection;
    }

    void fire(const Change& change) {
        const auto snapshot = *connections;
        for (const auto& connection : snapshot) {
            if (connection->connected()) {
                connection->getFxn()(change.reordered, change.added, change.removed, change.changed);
            }
        }
    }

    bool isEmpty() const { return connections->empty(); }

private:
    using Connection = PropertyNotifierConnectionImpl<Listener, ListNotifier>;

    std::shared_ptr<typename Connection::List> connections = std::make_shared<typename Connection::List>();
};

/// Callbacks or other objects whose ownership the list shares, each once, in the order of adding.
///
/// Thread-safe. A callback neither runs nor dies while the lock is held.
template <class Callback>
class OwningList {
public:
    void add(std::shared_ptr<Callback> callback) {
        const std::scoped_lock lock(mutex);
        if (callback && std::ranges::find(callbacks, callback) == callbacks.end()) {
            callbacks.push_back(std::move(callback));
        }
    }

    void remove(const std::shared_ptr<Callback>& callback) {
        const std::scoped_lock lock(mutex);
        std::erase(callbacks, callback);
    }

    void clear() {
        for (const auto& callback : all()) {
            remove(callback);
        }
    }

    std::vector<std::shared_ptr<Callback>> all() const {
        const std::scoped_lock lock(mutex);
        return callbacks;
    }

    template <class Operation, class... Arguments>
    void notify(Operation operation, const Arguments... arguments) const {
        for (const auto& callback : all()) {
            (*callback.*operation)(arguments...);
        }
    }

private:
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Callback>> callbacks;
};

}  // namespace VaskelUnified::InMemory
