#pragma once

#include <tessaline/ConfigService.h>

#include <cstdint>

/// \file
/// Typed reads of the framework's configuration, made anew at every call. Each gives its default
/// when there is no service or the key is not configured.

namespace VaskelUnified {

/// An empty text gives the default too.
bool getConfigBool(std::wstring_view key, const std::shared_ptr<ConfigService>& service, bool defaultValue);

std::uint32_t getConfigUnsignedLong(std::wstring_view key, const std::shared_ptr<ConfigService>& service,
                                    std::uint32_t defaultValue);

std::wstring getConfigString(std::wstring_view key, const std::shared_ptr<ConfigService>& service,
                             std::wstring_view defaultValue);

}  // namespace VaskelUnified
