#pragma once

#include "frame/Table.h"
#include "messageviewer/MessageBuilder/TemplateNames.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace VaskelUnified {

/// The attribute by which a template's element is written but not shown.
constexpr std::string_view kHiddenAttribute = R"(style = "display:none;")";

/// The template of exactly that name, or the empty text. Constant for as long as the library is loaded.
std::string_view getBuiltInTemplate(std::string_view name);

/// Every template, by name: all the markup that the library writes into the page.
std::span<const Row<std::string_view, std::string_view>> getBuiltInTemplates();

/// What goes in place of one key, already escaped.
struct TemplateValue {
    std::string_view key;
    std::string_view text;
    /// Stands in for `text` where the key is a handler's argument, as in `onclick="f('{{KEY}}')"`, so
    /// that a value escaped only for markup never reaches a script.
    std::string_view inHandler;
};

/// The named template, filled. A key without a value becomes the empty text.
std::string fillTemplate(std::string_view name, std::initializer_list<TemplateValue> values);

}  // namespace VaskelUnified
