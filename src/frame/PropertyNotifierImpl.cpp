#include <halvane/PropertyNotifierImpl.h>

#include <utility>

namespace VaskelUnified {

PropertyNotifierImpl::PropertyNotifierImpl() : connections(std::make_shared<Connection::List>()) {}

PropertyNotifierImpl::PropertyNotifierImpl(PropertyNotifierImpl&& other) : PropertyNotifierImpl() {
    connections.swap(other.connections);
}

PropertyNotifierImpl& PropertyNotifierImpl::operator=(PropertyNotifierImpl&& other) {
    connections = std::exchange(other.connections, std::make_shared<Connection::List>());
    return *this;
}

std::weak_ptr<PropertyNotifierConnection> PropertyNotifierImpl::connect(std::function<void()> function) {
    const auto connection = std::make_shared<Connection>(std::move(function), connections);
    connection->connect();
    return connection;
}

void PropertyNotifierImpl::fire() {
    // A function may change the list or destroy this notifier, so only the copy is used from here on.
    const Connection::List snapshot = *connections;
    for (const auto& connection : snapshot) {
        if (connection->connected()) {
            connection->getFxn()();
        }
    }
}

bool PropertyNotifierImpl::isEmpty() const {
    return connections->empty();
}

}  // namespace VaskelUnified
