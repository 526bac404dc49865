#include "frame/ConfigReaders.h"

#include <coreutils/StringUtils.h>
#include "frame/LogHelper.h"

#include <algorithm>
#include <atomic>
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

/// The value that is no flag that each key held when it was last read, where it held one. Flags are
/// read for every attribute of every message, and the log would otherwise repeat itself as often; a
/// value misspelt again after a flag is warned of again. One entry a key, and the keys are the library's.
class WarnedValues {
public:
    /// Whether that value of the key is new, which it then records.
    bool isNew(std::wstring_view key, std::wstring_view value) {
        const std::lock_guard guard(lock);
        const auto found = values.find(key);
        if (found != values.end() && found->second == value) {
            return false;
        }
        values.insert_or_assign(std::wstring(key), std::wstring(value));
        anyValue.store(true, std::memory_order_release);
        return true;
    }

    /// The key holds a flag. Cheap while no key has held a value that is no flag.
    void forget(std::wstring_view key) {
        if (!anyValue.load(std::memory_order_acquire)) {
            return;
        }
        const std::lock_guard guard(lock);
        if (const auto found = values.find(key); found != values.end()) {
            values.erase(found);
        }
    }

private:
    std::mutex lock;
    std::map<std::wstring, std::wstring, std::less<>> values;
    std::atomic<bool> anyValue = false;
};

/// Never destroyed, so that the statics of any library may read flags while they are destroyed.
WarnedValues& warnedValues() {
    static auto* const values = new WarnedValues;
    return *values;
}

}  // namespace

std::optional<bool> readFlag(std::wstring_view key, std::wstring_view text) {
    if (text == L"1" || OstrimCoreUtils::toBool(text)) {
        warnedValues().forget(key);
        return true;
    }
    const std::string word =
        OstrimCoreUtils::toAsciiLowercase(OstrimCoreUtils::trim(OstrimCoreUtils::toString(text)));
    if (std::ranges::find(kFalseWords, word) != std::end(kFalseWords)) {
        warnedValues().forget(key);
        return false;
    }
    if (warnedValues().isNew(key, text)) {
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
