#pragma once

#include <halvane/Mutex.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace VaskelUnified {

/// The base of every publisher: its listeners, held weakly, in the order in which they were added.
///
/// Thread-safe. Listeners run with no lock held and may add or remove listeners. A notification goes
/// to those that were in the list when it began and still live when their turn comes.
template <class Callback>
class NotificationHelper {
public:
    virtual ~NotificationHelper() = default;

    /// Ignores an empty pointer and a listener that is in the list already.
    void addCallback(const std::shared_ptr<Callback>& callback) {
        const ScopedLock lock(callbacksLock);
        if (callback && findCallback(callback) == callbacks.end()) {
            callbacks.push_back(callback);
        }
    }

    void removeCallback(const std::shared_ptr<Callback>& callback) {
        const ScopedLock lock(callbacksLock);
        if (const auto entry = findCallback(callback); entry != callbacks.end()) {
            callbacks.erase(entry);
        }
    }

    /// The arguments are copied first, so a listener that changes their source misleads no later one.
    /// Gives the number of listeners that were told.
    template <class Operation, class... Arguments>
    std::size_t notify(Operation operation, const Arguments... arguments) {
        std::size_t told = 0;
        for (const auto& entry : liveCallbacks()) {
            if (const auto callback = entry.lock()) {
                (*callback.*operation)(arguments...);
                ++told;
            }
        }
        return told;
    }

private:
    using List = std::vector<std::weak_ptr<Callback>>;

    typename List::iterator findCallback(const std::shared_ptr<Callback>& callback) {
        return std::ranges::find_if(callbacks,
                                    [&](const auto& entry) { return callback && entry.lock() == callback; });
    }

    List liveCallbacks() {
        List live;
        const ScopedLock lock(callbacksLock);
        std::ranges::copy_if(callbacks, std::back_inserter(live),
                             [](const auto& entry) { return !entry.expired(); });
        return live;
    }

    Mutex callbacksLock;
    List callbacks;
};

}  // namespace VaskelUnified
