#pragma once

#include <string>
#include <string_view>

/// \file
/// The expressions by which values are judged. Each does bounded work, and a value that would take more
/// fails its test. Any thread may call these.

namespace VaskelUnified::TextProcessUtil {

/// Whether an attribute of that name may have the value. Only href has a rule: an xmpp or web address.
bool matchesAttributeValuePattern(std::string_view name, std::string_view value);

/// Whether one of `stylePropertyNames` may have the value. `strict` narrows the names of fonts.
bool matchesStyleValuePattern(std::string_view property, std::string_view value, bool strict);

/// The style without what runs from "color" to the end of a declaration.
std::string removeColorDeclarations(std::string_view style);

/// Whether the text is short and holds no tag, no web or e-mail address and no name of a program.
bool isSensitiveValueFree(std::string_view value);

}  // namespace VaskelUnified::TextProcessUtil
