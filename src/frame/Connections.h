#pragma once

#include <halvane/PropertyNotifier.h>

namespace VaskelUnified {

/// Disconnects a connection, unless it is gone or disconnected already.
inline void disconnectIfConnected(const std::weak_ptr<PropertyNotifierConnection>& handle) {
    if (const auto connection = handle.lock(); connection && connection->connected()) {
        connection->disconnect();
    }
}

}  // namespace VaskelUnified
