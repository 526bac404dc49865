#include <tessaline/ServiceFactory.h>

#include <mutex>

namespace VaskelUnified {
namespace {

struct Instance {
    std::mutex mutex;
    std::shared_ptr<ServiceFactory> factory;
};

// Never destroyed: other libraries look services up from the destructors of their statics.
Instance& theInstance() {
    static auto* const instance = new Instance;
    return *instance;
}

}  // namespace

std::shared_ptr<ServiceFactory> ServiceFactory::getInstance() {
    Instance& instance = theInstance();
    const std::scoped_lock lock(instance.mutex);
    return instance.factory;
}

void ServiceFactory::setInstance(std::shared_ptr<ServiceFactory> factory) {
    Instance& instance = theInstance();
    const std::scoped_lock lock(instance.mutex);
    // The previous factory goes with the parameter, after the lock: its teardown may look services up.
    instance.factory.swap(factory);
}

}  // namespace VaskelUnified
