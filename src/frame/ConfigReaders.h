#pragma once

#include <tessaline/ConfigService.h>

#include <cstdint>
#include <optional>

/// \file
/// Typed reads of the framework's configuration, made anew at every call. Each gives its default
/// when there is no service or the key is not configured.

namespace VaskelUnified {

/// An empty text gives the default too, and so does a text that `readFlag` finds neither true nor
/// false: a misspelt value leaves a switch as it is by default, on for the hardening switches.
bool getConfigBool(std::wstring_view key, const std::shared_ptr<ConfigService>& service, bool defaultValue);

/// The flag that a configured text of that key says: true for "1" and what `OstrimCoreUtils::toBool`
/// takes as true ("true", "yes", "on"), false for "0", "false", "no" and "off", each in any case and
/// with any white space around. Nothing for any other text, which it logs as a warning that names the
/// key, and for that key again only once it has held a flag or another such text since.
std::optional<bool> readFlag(std::wstring_view key, std::wstring_view text);

std::uint32_t getConfigUnsignedLong(std::wstring_view key, const std::shared_ptr<ConfigService>& service,
                                    std::uint32_t defaultValue);

std::wstring getConfigString(std::wstring_view key, const std::shared_ptr<ConfigService>& service,
                             std::wstring_view defaultValue);

}  // namespace VaskelUnified
