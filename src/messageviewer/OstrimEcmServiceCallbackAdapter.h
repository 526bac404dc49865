#pragma once

#include <tessaline/EcmService.h>

#include "frame/NotificationHelper.h"

namespace VaskelUnified {

class OstrimEcmServiceCallback {
public:
    virtual ~OstrimEcmServiceCallback() = default;

    virtual void onEcmLoginStatusChanged() = 0;
};

/// Reports, for as long as it lives, that the user signed in to or out of the cloud file storage.
/// Without a service it reports nothing. Used on the viewer's thread.
class OstrimEcmServiceCallbackAdapter : public NotificationHelper<OstrimEcmServiceCallback> {
public:
    explicit OstrimEcmServiceCallbackAdapter(std::shared_ptr<EcmService> ecmService);
    ~OstrimEcmServiceCallbackAdapter() override;

private:
    void onLoginStatusPropertyChanged();

    std::shared_ptr<EcmService> ecmService;
    std::weak_ptr<PropertyNotifierConnection> loginConnection;
};

}  // namespace VaskelUnified
