#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// \file
/// The styles that a stranger's element may keep: colours, fonts, decoration, alignment, modest spacing,
/// borders and widths, each in value forms that keep the element and all it paints inside its message,
/// fetch nothing and do not grow from one element to the next inside it. Anything else is left out, so
/// that a property or value form that no list names stays out too. Any thread may call these.

namespace VaskelUnified::TextProcessUtil {

struct ContainedStyle {
    /// The declarations that pass, as written; the whole style when all do. Nothing when none does.
    std::optional<std::string> kept;
    /// Those left out, as written.
    std::vector<std::string_view> dropped;
};

/// Splits the style attribute of an element of that name into its declarations at every ";", and judges
/// each by `isContainedDeclaration`. A browser reads what is kept declaration by declaration, as it is
/// judged. Left out, too, are what an element paints outside its lines and its box:
///
/// - on an inline element, a padding or border above or below it of more than a few pixels, which take
///   no room in its line; a length in units of its font counts at the largest font size that the style
///   sets, or at 16 pixels where it sets none;
/// - a line height below the largest font size that the style sets, or below the smallest size of text
///   where it sets none, which lets the glyphs out of their lines;
/// - a width beside a margin on the left or right, and but on a table or its parts, whose width holds
///   them, beside a padding or border there: together they may be wider than the message.
ContainedStyle keepContainedDeclarations(std::string_view element, std::string_view style);

/// Whether one declaration of that property, in any case, may have the value.
bool isContainedDeclaration(std::string_view property, std::string_view value);

/// Whether a font size, or the size and line height in a font shorthand, are no larger than those that
/// stay inside a message, and the line height is no lower than the size. Values of other properties pass.
bool isContainedFont(std::string_view property, std::string_view value);

}  // namespace VaskelUnified::TextProcessUtil
