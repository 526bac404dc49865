#pragma once

#include <halvane/Export.h>
#include <halvane/PropertyNotifier.h>

#include <memory>
#include <string>
#include <vector>

/// \file
/// The root of the object model. Every business object X comes with an interface XObserver, which
/// hears of all its changes, and an interface XNotifiers, which has one notifier per property.
///
/// Throughout the framework, objects pass as shared pointers, empty where there is nothing; narrow
/// texts are UTF-8; times are microseconds since 1970.

namespace VaskelUnified {

/// A list that does not change once it has been handed out.
template <class T>
using SharedList = std::shared_ptr<const std::vector<T>>;

class HALVANE_INTERFACE UnifiedBusinessObjectObserver {
public:
    virtual ~UnifiedBusinessObjectObserver() = default;

    /// Any of the object's properties may have changed.
    virtual void OnInfoChanged() = 0;
    virtual void OnGuidChanged() = 0;
    virtual std::string getInterfaceName() const { return "UnifiedBusinessObjectObserver"; }
};

class HALVANE_INTERFACE UnifiedBusinessObjectNotifiers {
public:
    virtual ~UnifiedBusinessObjectNotifiers() = default;

    virtual std::shared_ptr<PropertyNotifier> getGuidNotifier() = 0;
};

class HALVANE_INTERFACE UnifiedBusinessObject {
public:
    virtual ~UnifiedBusinessObject() = default;

    virtual void addObserver(std::weak_ptr<UnifiedBusinessObjectObserver> observer) = 0;
    virtual void removeObserver(std::weak_ptr<UnifiedBusinessObjectObserver> observer) = 0;
    virtual std::shared_ptr<UnifiedBusinessObjectNotifiers> getUnifiedBusinessObjectNotifiers() = 0;
    virtual std::string getGuid() const = 0;
    virtual std::string toString() const = 0;

    /// The unqualified name of the object's most derived interface.
    virtual std::string getInterfaceName() const { return "UnifiedBusinessObject"; }
};

}  // namespace VaskelUnified

/// Declares XObserver for an object X none of whose changes reach an observer of its own kind.
#define TESSALINE_PLAIN_OBSERVER(X)                                                      \
    class HALVANE_INTERFACE X##Observer : public virtual UnifiedBusinessObjectObserver { \
    public:                                                                              \
        std::string getInterfaceName() const override { return #X "Observer"; }          \
    }

/// Declares XNotifiers for an object X none of whose properties has a notifier.
#define TESSALINE_PLAIN_NOTIFIERS(X) \
    class HALVANE_INTERFACE X##Notifiers : public virtual UnifiedBusinessObjectNotifiers {}

/// Declares both for an object X that reports no changes.
#define TESSALINE_PLAIN_FAMILY(X) \
    TESSALINE_PLAIN_OBSERVER(X);  \
    TESSALINE_PLAIN_NOTIFIERS(X)
