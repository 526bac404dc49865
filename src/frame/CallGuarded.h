#pragma once

#include "frame/LogHelper.h"

#include <exception>
#include <string_view>
#include <type_traits>

namespace VaskelUnified {

/// Runs code that the client or the framework supplies. Should it throw, the error is logged under
/// `what` and the result is the empty value of its type.
template <class Function>
std::invoke_result_t<Function> callGuarded(std::string_view what, Function function) {
    try {
        return function();
    } catch (const std::exception& error) {
        HALVANE_LOG_ERROR(what << " failed: " << error.what());
    } catch (...) {
        HALVANE_LOG_ERROR(what << " failed: unknown exception");
    }
    return std::invoke_result_t<Function>();
}

}  // namespace VaskelUnified
