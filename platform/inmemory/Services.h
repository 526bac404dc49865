#pragma once

#include <inmemory/Contacts.h>
#include <inmemory/ConversationService.h>
#include <tessaline/ConfigService.h>
#include <tessaline/EcmService.h>
#include <tessaline/SystemService.h>

#include <atomic>

namespace VaskelUnified::InMemory {

/// Thread-safe.
class ConfigServiceImpl : public Object<ConfigService> {
public:
    /// With `std::nullopt` the key is configured but has no value.
    void set(std::string_view key, const std::optional<std::string>& value);
    void remove(std::string_view key);

    std::shared_ptr<ConfigValue> getConfigValue(std::wstring_view key) const override;

private:
    mutable std::mutex mutex;
    std::map<std::wstring, std::shared_ptr<ConfigValue>, std::less<>> values;
};

class ResetDataRegistryImpl : public ResetDataRegistry {
public:
    OwningList<ProviderResetDataCallback> callbacks;

    void resetData(ResetDataOptionEnum::ResetDataOption option) const;
    void addResetDataCallback(std::shared_ptr<ProviderResetDataCallback> callback) override;
};

class SystemServiceImpl : public Object<SystemService> {
public:
    std::atomic<bool> cloudMode = false;
    std::shared_ptr<ResetDataRegistryImpl> registry = std::make_shared<ResetDataRegistryImpl>();

    bool isCloudMode() const override { return cloudMode; }
    std::shared_ptr<ResetDataRegistry> getResetDataRegistry() override { return registry; }
};

class EcmServiceImpl : public NotifyingObject<EcmService, EcmServiceNotifiers> {
public:
    Property<bool> loggedIn;
    bool refreshAvailable = false;

    std::shared_ptr<EcmServiceNotifiers> getEcmServiceNotifiers() override { return shared_from_this(); }
    bool isLoggedIn() const override { return loggedIn.value; }
    bool isRefreshAvailable() const override { return refreshAvailable; }
    std::shared_ptr<PropertyNotifier> getLoginStatusNotifier() override { return loggedIn.notifier; }
};

struct ServicesOptions {
    bool cloudMode = false;
    /// The signed-in user.
    std::string self = "me@example.com";
    std::string selfName = "Me";
    /// The library's text processor registers only once in a process. Whoever makes one `Services`
    /// after another and wants text to keep running through it gives each of them the same list.
    std::shared_ptr<TextCallbacks> textCallbacks = std::make_shared<TextCallbacks>();
};

/// The framework's services, held in memory. They keep state and notify; they have no protocol, no
/// storage and no thread. While this object lives, they are what the `ServiceFactory` finds.
///
///     InMemory::Services services({.cloudMode = true});
///     const auto chat = services.conversations->create({.id = "c1"});
///     chat->add({.id = "m1", .from = "ann@example.com", .text = "hello"});
///
/// Public fields of the services and their objects may be set at any time, also to an empty pointer.
class Services {
public:
    explicit Services(const ServicesOptions& options = {});
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    /// Puts the previous factory back.
    ~Services();

    /// From now on the factory finds this object under the name of `Service`.
    template <class Service>
    void replace(std::shared_ptr<UnifiedService> service) {
        provide(Service::kServiceName, std::move(service));
    }

    template <class Service>
    void leaveOut() {
        replace<Service>(nullptr);
    }

    const std::shared_ptr<ConfigServiceImpl> config = std::make_shared<ConfigServiceImpl>();
    const std::shared_ptr<SystemServiceImpl> system = std::make_shared<SystemServiceImpl>();
    const std::shared_ptr<ContactServiceImpl> contacts = std::make_shared<ContactServiceImpl>();
    const std::shared_ptr<PresenceServiceImpl> presence = std::make_shared<PresenceServiceImpl>();
    const std::shared_ptr<EcmServiceImpl> fileStorage = std::make_shared<EcmServiceImpl>();
    const std::shared_ptr<ConversationServiceImpl> conversations;

private:
    class Factory;

    void provide(std::string_view name, std::shared_ptr<UnifiedService> service);

    std::shared_ptr<Factory> factory;
    std::shared_ptr<ServiceFactory> previousFactory;
};

}  // namespace VaskelUnified::InMemory
