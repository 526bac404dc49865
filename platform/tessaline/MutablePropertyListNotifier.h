#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <functional>

namespace VaskelUnified {

/// The `PropertyNotifier` of a list of objects: it also tells which of them the change concerns.
template <class Element>
class HALVANE_INTERFACE MutablePropertyListNotifier {
public:
    using List = SharedList<std::shared_ptr<Element>>;
    /// Each list may be absent or empty.
    using Listener =
        std::function<void(bool reordered, const List& added, const List& removed, const List& changed)>;

    virtual std::weak_ptr<PropertyNotifierConnection> connect(Listener listener) = 0;
    virtual ~MutablePropertyListNotifier() = default;
};

}  // namespace VaskelUnified
