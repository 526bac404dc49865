/*
 * Connects to the login status notifier on construction and passes each signal on to the
 * registered callbacks, without the status itself.
 */
#include "messageviewer/OstrimEcmServiceCallbackAdapter.h"

#include "frame/Connections.h"

namespace VaskelUnified {

OstrimEcmServiceCallbackAdapter::OstrimEcmServiceCallbackAdapter(std::shared_ptr<EcmService> ecmService)
    : ecmService(std::move(ecmService)) {
    if (const auto notifiers = this->ecmService ? this->ecmService->getEcmServiceNotifiers() : nullptr) {
        loginConnection =
            notifiers->getLoginStatusNotifier()->connect([this] { onLoginStatusPropertyChanged(); });
    }
}

OstrimEcmServiceCallbackAdapter::~OstrimEcmServiceCallbackAdapter() {
    // The connected lambda holds a bare `this`, so the connection has to end before the object
    // does.
    disconnectIfConnected(loginConnection);
}

void OstrimEcmServiceCallbackAdapter::onLoginStatusPropertyChanged() {
    notify(&OstrimEcmServiceCallback::onEcmLoginStatusChanged);
}

}  // namespace VaskelUnified
