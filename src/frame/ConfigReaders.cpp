#include "frame/ConfigReaders.h"

#include <coreutils/StringUtils.h>

#include <optional>

namespace VaskelUnified {
namespace {

std::optional<std::wstring> configText(std::wstring_view key, const std::shared_ptr<ConfigService>& service) {
    const auto value = service ? service->getConfigValue(key) : nullptr;
    return value ? std::optional(value->getValue()) : std::nullopt;
}

}  // namespace

bool getConfigBool(std::wstring_view key, const std::shared_ptr<ConfigService>& service, bool defaultValue) {
    const auto text = configText(key, service);
    if (!text || text->empty()) {
        return defaultValue;
    }
    return *text == L"1" || (*text != L"0" && OstrimCoreUtils::toBool(*text));
}

std::uint32_t getConfigUnsignedLong(std::wstring_view key, const std::shared_ptr<ConfigService>& service,
                                    std::uint32_t defaultValue) {
    const auto text = configText(key, service);
    return text ? OstrimCoreUtils::toUnsignedLong(*text) : defaultValue;
}

std::wstring getConfigString(std::wstring_view key, const std::shared_ptr<ConfigService>& service,
                             std::wstring_view defaultValue) {
    return configText(key, service).value_or(std::wstring(defaultValue));
}

}  // namespace VaskelUnified
