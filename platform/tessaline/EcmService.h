#pragma once

#include <tessaline/ServiceFactory.h>

namespace VaskelUnified {

class HALVANE_INTERFACE EcmServiceNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<PropertyNotifier> getLoginStatusNotifier() = 0;
};

/// The user's cloud file storage.
class HALVANE_INTERFACE EcmService : public UnifiedService {
public:
    static constexpr std::string_view kServiceName = "class VaskelUnified::EcmService";
    std::string getInterfaceName() const override { return "EcmService"; }

    virtual std::shared_ptr<EcmServiceNotifiers> getEcmServiceNotifiers() = 0;
    virtual bool isLoggedIn() const = 0;
    /// Whether a shared file can be brought up to date with the stored one.
    virtual bool isRefreshAvailable() const = 0;
};
TESSALINE_PLAIN_OBSERVER(EcmService);

}  // namespace VaskelUnified
