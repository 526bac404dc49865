#pragma once

#include <halvane/PropertyNotifier.h>

#include <algorithm>
#include <vector>

namespace VaskelUnified {

/// The connection of a `Function` to a `Notifier`. It must be owned by a shared pointer.
template <class Function, class Notifier>
class HALVANE_INTERFACE PropertyNotifierConnectionImpl
    : public PropertyNotifierConnection,
      public std::enable_shared_from_this<PropertyNotifierConnectionImpl<Function, Notifier>> {
public:
    using List = std::vector<std::shared_ptr<PropertyNotifierConnectionImpl>>;

    PropertyNotifierConnectionImpl(Function function, const std::shared_ptr<List>& list)
        : function(std::move(function)), list(list) {}

    /// Joins the end of the notifier's list, if that still exists.
    void connect() {
        if (const auto connections = list.lock()) {
            connections->push_back(this->shared_from_this());
            isConnected = true;
        }
    }

    void disconnect() override {
        isConnected = false;
        const auto connections = list.lock();
        if (!connections) {
            return;
        }
        const auto entry = std::ranges::find(*connections, this, [](const auto& each) { return each.get(); });
        if (entry != connections->end()) {
            // The entry may be the last owner, and must not die while the list is being changed.
            const auto self = *entry;
            connections->erase(entry);
        }
    }

    bool connected() const override { return isConnected; }
    Function getFxn() const { return function; }

private:
    Function function;
    std::weak_ptr<List> list;
    bool isConnected = false;
};

/// A `PropertyNotifier` that its owner fires. Copies share their connections.
class HALVANE_API PropertyNotifierImpl : public virtual PropertyNotifier,
                                         public std::enable_shared_from_this<PropertyNotifierImpl> {
public:
    using Connection = PropertyNotifierConnectionImpl<std::function<void()>, PropertyNotifierImpl>;

    PropertyNotifierImpl();
    PropertyNotifierImpl(const PropertyNotifierImpl&) = default;
    PropertyNotifierImpl& operator=(const PropertyNotifierImpl&) = default;
    /// A notifier that has been moved from is empty and stays usable.
    PropertyNotifierImpl(PropertyNotifierImpl&& other);
    PropertyNotifierImpl& operator=(PropertyNotifierImpl&& other);
    ~PropertyNotifierImpl() override = default;

    std::weak_ptr<PropertyNotifierConnection> connect(std::function<void()> function) override;

    /// Calls the functions that are connected now and still are when their turn comes.
    void fire();
    bool isEmpty() const;

private:
    std::shared_ptr<Connection::List> connections;
};

}  // namespace VaskelUnified
