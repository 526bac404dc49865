#pragma once

#include <tessaline/ServiceFactory.h>
#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

namespace ResetDataOptionEnum {
enum ResetDataOption { ResetCaches, ResetEverything };
}

/// Asked to delete what it keeps on disk when the user resets the client.
class HALVANE_INTERFACE ProviderResetDataCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "ProviderResetDataCallback"; }
    virtual void InvokeResetData(ResetDataOptionEnum::ResetDataOption option) = 0;
};

class HALVANE_INTERFACE ResetDataRegistry {
public:
    virtual ~ResetDataRegistry() = default;

    /// The registry shares ownership of the callback.
    virtual void addResetDataCallback(std::shared_ptr<ProviderResetDataCallback> callback) = 0;
};

class HALVANE_INTERFACE SystemService : public UnifiedService {
public:
    static constexpr std::string_view kServiceName = "class VaskelUnified::SystemService";
    std::string getInterfaceName() const override { return "SystemService"; }

    /// Whether the client talks to the cloud messaging service rather than to an XMPP server.
    virtual bool isCloudMode() const = 0;
    virtual std::shared_ptr<ResetDataRegistry> getResetDataRegistry() = 0;
};
TESSALINE_PLAIN_FAMILY(SystemService);

}  // namespace VaskelUnified
