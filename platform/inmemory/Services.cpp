/*
 * Sets up the in-memory services and makes their factory the process-wide one for the lifetime of
 * a `Services` object. The constructor remembers the factory it displaces, and the destructor puts
 * that one back. Configuration values and the table of services are each guarded by a mutex, as
 * they may be read on other threads.
 */
#include <inmemory/Services.h>

#include <coreutils/StringUtils.h>

namespace VaskelUnified::InMemory {
namespace {

class ConfigValueImpl : public Object<ConfigValue> {
public:
    explicit ConfigValueImpl(std::optional<std::string> value) : value(std::move(value)) {}

    bool hasValue() const override { return value.has_value(); }
    std::wstring getValue() const override { return OstrimCoreUtils::toWideString(value.value_or("")); }

private:
    std::optional<std::string> value;
};

}  // namespace

void ConfigServiceImpl::set(std::string_view key, const std::optional<std::string>& value) {
    const std::scoped_lock lock(mutex);
    // Puts a new object in place instead of changing the old one, so a value already handed out
    // stays as it was. An empty optional still makes an entry, with `hasValue()` false; after
    // `remove` the lookup gives null instead.
    values[OstrimCoreUtils::toWideString(key)] = std::make_shared<ConfigValueImpl>(value);
}

void ConfigServiceImpl::remove(std::string_view key) {
    const std::scoped_lock lock(mutex);
    values.erase(OstrimCoreUtils::toWideString(key));
}

std::shared_ptr<ConfigValue> ConfigServiceImpl::getConfigValue(std::wstring_view key) const {
    const std::scoped_lock lock(mutex);
    const auto entry = values.find(key);
    return entry == values.end() ? nullptr : entry->second;
}

void ResetDataRegistryImpl::resetData(ResetDataOptionEnum::ResetDataOption option) const {
    callbacks.notify(&ProviderResetDataCallback::InvokeResetData, option);
}

void ResetDataRegistryImpl::addResetDataCallback(std::shared_ptr<ProviderResetDataCallback> callback) {
    callbacks.add(std::move(callback));
}

class Services::Factory : public ServiceFactory {
public:
    void provide(std::string_view name, std::shared_ptr<UnifiedService> service) {
        const std::scoped_lock lock(mutex);
        // The previous service goes with the parameter, after the lock.
        services[std::string(name)].swap(service);
    }

    std::shared_ptr<UnifiedService> getServiceByName(std::string_view name) const override {
        const std::scoped_lock lock(mutex);
        const auto entry = services.find(name);
        return entry == services.end() ? nullptr : entry->second;
    }

private:
    mutable std::mutex mutex;
    // The transparent comparison lets `find` take a `string_view` without building a string.
    std::map<std::string, std::shared_ptr<UnifiedService>, std::less<>> services;
};

Services::Services(const ServicesOptions& options)
    : conversations(std::make_shared<ConversationServiceImpl>(contacts, options.textCallbacks)),
      factory(std::make_shared<Factory>()),
      previousFactory(ServiceFactory::getInstance()) {
    system->cloudMode = options.cloudMode;
    contacts->selfUri = options.self;
    contacts->contact(options.self, options.selfName);

    replace<ConfigService>(config);
    replace<SystemService>(system);
    replace<ContactService>(contacts);
    replace<PresenceService>(presence);
    replace<EcmService>(fileStorage);
    replace<InstantMessageConversationService>(conversations);
    // Comes last, so the factory is not visible to the process before the calls above have run.
    ServiceFactory::setInstance(factory);
}

Services::~Services() {
    // The library's process-wide objects may hold on to a service; the messages need not stay with it.
    conversations->clear();
    // Nested instances must end in reverse order. If the outer one went first, the inner one would
    // later reinstate the outer one's factory.
    ServiceFactory::setInstance(previousFactory);
}

void Services::provide(std::string_view name, std::shared_ptr<UnifiedService> service) {
    factory->provide(name, std::move(service));
}

}  // namespace VaskelUnified::InMemory
