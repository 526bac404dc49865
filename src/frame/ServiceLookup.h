#pragma once

#include <tessaline/ServiceFactory.h>

namespace VaskelUnified {

/// The service that `factory` has now; empty when there is no factory or no such service.
template <class Service>
std::shared_ptr<Service> getService(const ServiceFactory* factory) {
    return factory != nullptr ? factory->getService<Service>() : nullptr;
}

/// The same, of the process's service factory.
template <class Service>
std::shared_ptr<Service> getService() {
    return getService<Service>(ServiceFactory::getInstance().get());
}

}  // namespace VaskelUnified
