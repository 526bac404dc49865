#include "frame/ConfigReaders.h"

#include <coreutils/StringUtils.h>
#include "frame/LogHelper.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace VaskelUnified {
namespace {

/// The words of a flag that is off, in any case and with any white space around. Those of one that is
/// on are the core utilities' `toBool`.
constexpr std::string_view kFalseWords[] = {"0", "false", "no", "off"};

std::optional<std::wstring> configText(std::wstring_view key, const std::shared_ptr<ConfigService>& service) {
    const auto value = service ? service->getConfigValue(key) : nullptr;
    return value ? std::optional(value->getValue()) : std::nullopt;
}

/// Whether a key's value has not been warned of, since it was last another value that is no flag. Flags
/// are read for every attribute of every message, and the log would otherwise repeat itself as often.
bool isNewNoFlag(std::wstring_view key, std::wstring_view value) {
    // Never destroyed, so that the statics of any library may read flags while they are destroyed.
    static auto* const lock = new std::mutex;
    static auto* const warned = new std::map<std::wstring, std::wstring, std::less<>>;
    const std::lock_guard guard(*lock);
    const auto found = warned->find(key);
    if (found != warned->end() && found->second == value) {
        return false;
    }
    warned->insert_or_assign(std::wstring(key), std::wstring(value));
    return true;
}

}  // namespace

std::optional<bool> readFlag(std::wstring_view key, std::wstring_view text) {
    if (text == L"1" || OstrimCoreUtils::toBool(text)) {
        return true;
    }
    const std::string word =
        OstrimCoreUtils::toAsciiLowercase(OstrimCoreUtils::trim(OstrimCoreUtils::toString(text)));
    if (std::ranges::find(kFalseWords, word) != std::end(kFalseWords)) {
        return false;
    }
    if (isNewNoFlag(key, text)) {
        HALVANE_LOG_WARNING("The configuration value is neither true nor false: key="
                            << OstrimCoreUtils::toString(key)
                            << ", value=" << bounded(OstrimCoreUtils::toString(text)));
    }
    return std::nullopt;
}

bool getConfigBool(std::wstring_view key, const std::shared_ptr<ConfigService>& service, bool defaultValue) {
    const auto text = configText(key, service);
    if (!text || text->empty()) {
        return defaultValue;
    }
    return readFlag(key, *text).value_or(defaultValue);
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
