#pragma once

#include <string>
#include <string_view>

namespace VaskelUnified {

/// For a place between the single quotes of a script: the script's string then holds exactly `text`.
std::string escapeScriptString(std::string_view text);

/// For a quoted attribute value: the page reads back exactly `text`.
std::string escapeAttributeValue(std::string_view text);

/// For a script string inside an attribute, as in `onclick="f('here')"`: `f` receives exactly `text`.
std::string escapeHandlerArgument(std::string_view text);

/// For element text or a quoted attribute value: the browser reads back exactly `text`, but for a NUL,
/// which it reads as U+FFFD in any form. Of the characters below U+0100 only ASCII letters and digits
/// stay as they are, and the C1 controls U+0080 to U+009F, since HTML reads a reference to one of those
/// as a Windows-1252 character. The others become numeric references, C0 controls included, so that no
/// raw control reaches the markup.
std::string encodeCharacters(std::string_view text);

/// `encodeCharacters` for an id that the page hands back, such as a file id. Unlike `encodeHtml` it
/// decodes nothing first.
std::string encodeIdentifier(std::string_view text);

/// `encodeIdentifier` for a script string inside an attribute, as in `onclick="f('here')"`: `f`
/// receives exactly `text`.
std::string encodeIdentifierInHandler(std::string_view text);

/// A person's name as the page and the transcript show it, on every road that it takes there: a name
/// may have been XML-escaped on its way here, so its references are read once as the characters that
/// they stand for, as `encodeHtml` reads them. "R&amp;D team" reads "R&D team".
std::string nameAsShown(std::string_view name);

/// `encodeCharacters` for a name or label, which may have been XML-escaped on its way here.
std::string encodeHtml(std::string_view text);

}  // namespace VaskelUnified
