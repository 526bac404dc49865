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

/// For element text or a quoted attribute value. Of the characters below U+0100 only ASCII letters and
/// digits stay; the others become numeric references.
std::string encodeCharacters(std::string_view text);

/// `encodeCharacters` for an id that the page hands back, such as a file id: decoded by the browser,
/// the references give back exactly `text`. Unlike `encodeCharacters` it keeps C1 controls as they
/// are, since HTML reads a reference to one of them as a Windows-1252 character.
std::string encodeIdentifier(std::string_view text);

/// `encodeIdentifier` for a script string inside an attribute, as in `onclick="f('here')"`: `f`
/// receives exactly `text`.
std::string encodeIdentifierInHandler(std::string_view text);

/// `encodeCharacters` for a name or label, which may have been XML-escaped on its way here.
std::string encodeHtml(std::string_view text);

}  // namespace VaskelUnified
