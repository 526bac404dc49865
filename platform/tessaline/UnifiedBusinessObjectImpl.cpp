#include <tessaline/UnifiedBusinessObjectImpl.h>

#include <halvane/UnifiedBusinessObjectNotifiersImpl.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>

namespace VaskelUnified {

UnifiedBusinessObjectImpl::UnifiedBusinessObjectImpl(std::shared_ptr<UnifiedFactory> factory,
                                                     std::string className)
    : factory(std::move(factory)), implementationName(std::move(className)) {}

UnifiedBusinessObjectImpl::UnifiedBusinessObjectImpl(std::shared_ptr<UnifiedFactory> factory,
                                                     bool /*freeThreaded*/, std::string className)
    : UnifiedBusinessObjectImpl(std::move(factory), std::move(className)) {}

UnifiedBusinessObjectImpl::~UnifiedBusinessObjectImpl() = default;

void UnifiedBusinessObjectImpl::addObserver(std::weak_ptr<UnifiedBusinessObjectObserver> observer) {
    const auto added = observer.lock();
    const ScopedLock lock(observerLock);
    if (added && std::ranges::none_of(observers, [&](const auto& entry) { return entry.lock() == added; })) {
        observers.push_back(std::move(observer));
    }
}

void UnifiedBusinessObjectImpl::removeObserver(std::weak_ptr<UnifiedBusinessObjectObserver> observer) {
    const auto removed = observer.lock();
    const ScopedLock lock(observerLock);
    std::erase_if(observers, [&](const auto& entry) { return entry.lock() == removed; });
}

std::shared_ptr<UnifiedBusinessObjectNotifiers>
UnifiedBusinessObjectImpl::getUnifiedBusinessObjectNotifiers() {
    initNotifiers();
    return notifiers;
}

std::string UnifiedBusinessObjectImpl::getGuid() const {
    // Made on demand: few objects are ever asked, and randomness costs a system call.
    const ScopedLock lock(observerLock);
    if (guid.empty()) {
        guid = boost::uuids::to_string(boost::uuids::random_generator()());
    }
    return guid;
}

std::string UnifiedBusinessObjectImpl::toString() const {
    return implementationName;
}

void UnifiedBusinessObjectImpl::commitToServicesDispatcher(const std::function<void()>& task) {
    task();
}

}  // namespace VaskelUnified
