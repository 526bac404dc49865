#pragma once

#include <tessaline/UnifiedBusinessObject.h>

/// \file
/// Framework types that are part of the library's exported surface although it calls none of their
/// operations. Only their place in the object model is declared.

namespace VaskelUnified {

class HALVANE_INTERFACE LifeCycle : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "LifeCycle"; }
};
TESSALINE_PLAIN_FAMILY(LifeCycle);

class HALVANE_INTERFACE ServiceEvent : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "ServiceEvent"; }
};
TESSALINE_PLAIN_FAMILY(ServiceEvent);

class HALVANE_INTERFACE Authenticator {
public:
    virtual ~Authenticator() = default;
};

class HALVANE_INTERFACE FeatureSetAdapter {
public:
    virtual void initialize() = 0;
};

class HALVANE_INTERFACE IDataPersistor {
public:
    virtual ~IDataPersistor() = default;
};

class HALVANE_INTERFACE LibraryRecord {
public:
    virtual ~LibraryRecord() = default;
};

class HALVANE_INTERFACE ServicesDispatcherCallback {
public:
    virtual ~ServicesDispatcherCallback() = default;
};

}  // namespace VaskelUnified
