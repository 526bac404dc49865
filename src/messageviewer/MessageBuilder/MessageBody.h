#pragma once

#include <string>
#include <string_view>

/// \file
/// Reading the markup of a message body as the text pipeline leaves it. Every operation takes time in
/// proportion to its text, whatever the text holds, so that a body of a megabyte of unclosed tags
/// costs no more than any other.

namespace VaskelUnified {

/// The value of the attribute `name` in a start tag, as the expression
/// `( name)[ ]*=[ ]*["']?((?:.(?!["']?\s+(?:\S+)=|[>"']))+.)["']?` finds it, ignoring case, in its
/// last match; empty without one. The name must follow a blank, so "type" is not found inside
/// "displaytype", and a one-character value takes its opening quote with it. The dot stops at a line
/// break.
std::string extractAttributeValue(std::string_view name, std::string_view tag);

/// Cuts what stands before the first `delimiter` off the front of `text` and returns it; the
/// delimiter stays at the front. Without one, all of `text`.
std::string_view consumeUntil(std::string_view& text, std::string_view delimiter);

/// The body with the markup of the quote's sender and mentions, before the first "</blockquote>",
/// turned into the page's contact elements. Each such element's own end tag, found by depth as a
/// browser reads the markup, becomes the contact's; every other end tag stays as the sender wrote it.
/// Unchanged without a quote.
std::string replaceQuoteContacts(std::string_view body);

/// Whether anything is left of the body without its quotes and tags: a quote is removed from the first
/// "<blockquote" of a line to the last "</blockquote>" of the same line, then every tag, ignoring case.
bool hasTextOutsideQuotes(std::string_view body);

}  // namespace VaskelUnified
