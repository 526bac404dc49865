/*
 * Gives access to client settings by key. `ServiceFactory::getService` finds the service under
 * `kServiceName`, and the service answers each key with a `ConfigValue`.
 */
#pragma once

#include <tessaline/ServiceFactory.h>

namespace VaskelUnified {

class HALVANE_INTERFACE ConfigValue : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "ConfigValue"; }

    // The pointer from `getConfigValue` may itself be empty, so test that before asking this.
    virtual bool hasValue() const = 0;
    virtual std::wstring getValue() const = 0;
};
TESSALINE_PLAIN_FAMILY(ConfigValue);

class HALVANE_INTERFACE ConfigService : public UnifiedService {
public:
    static constexpr std::string_view kServiceName = "class VaskelUnified::ConfigService";
    std::string getInterfaceName() const override { return "ConfigService"; }

    /// Empty when the key is not configured.
    virtual std::shared_ptr<ConfigValue> getConfigValue(std::wstring_view key) const = 0;
};
TESSALINE_PLAIN_FAMILY(ConfigService);

}  // namespace VaskelUnified
