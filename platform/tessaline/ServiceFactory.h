#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <string_view>

namespace VaskelUnified {

/// The root of the framework's services. Each service interface has a `kServiceName` under which
/// the factory knows it: its type name as the client's Windows compiler spells it.
class HALVANE_INTERFACE UnifiedService : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "UnifiedService"; }
};
TESSALINE_PLAIN_FAMILY(UnifiedService);

/// Finds the framework's services by name. Thread-safe.
class HALVANE_INTERFACE ServiceFactory {
public:
    virtual ~ServiceFactory() = default;

    /// The process's factory; empty while the client has set none. Usable during unload too.
    static std::shared_ptr<ServiceFactory> getInstance();
    static void setInstance(std::shared_ptr<ServiceFactory> factory);

    /// Empty when there is no service of that name.
    virtual std::shared_ptr<UnifiedService> getServiceByName(std::string_view name) const = 0;

    /// Empty when there is no such service, or the object under its name is of another type.
    template <class Service>
    std::shared_ptr<Service> getService() const {
        return std::dynamic_pointer_cast<Service>(getServiceByName(Service::kServiceName));
    }
};

}  // namespace VaskelUnified
