#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace VaskelUnified::TextProcessUtil {

/// One of the client's markup templates with "$1" replaced by the first value, "$2" by the second, and
/// so on. Only the template's own placeholders are filled: a value that holds "$2" is put in as it is.
/// A placeholder without a value stays. Nothing is escaped here.
std::string fillTemplate(std::string_view markupTemplate, std::initializer_list<std::string_view> values);

}  // namespace VaskelUnified::TextProcessUtil
