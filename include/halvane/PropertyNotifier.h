#pragma once

#include <halvane/Export.h>

#include <functional>
#include <memory>

namespace VaskelUnified {

/// The tie between a notifier and one function. The notifier owns it; the listener only observes it.
class HALVANE_INTERFACE PropertyNotifierConnection {
public:
    /// The function is not called again, not even by a firing that is under way.
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
    virtual ~PropertyNotifierConnection() = default;
};

/// Calls the connected functions, in the order of connecting, whenever one property changes.
///
/// One thread at a time. The functions run on the thread that changed the property, and may connect,
/// disconnect or release the notifier meanwhile.
class HALVANE_INTERFACE PropertyNotifier {
public:
    /// The handle expires once the connection is disconnected or the notifier is gone.
    virtual std::weak_ptr<PropertyNotifierConnection> connect(std::function<void()> function) = 0;
    virtual ~PropertyNotifier() = default;
};

}  // namespace VaskelUnified
