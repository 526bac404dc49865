/*
 * Turns the events of an XML reader into filtered markup on a writer, one start tag, end tag or
 * text node at a time. Start and text events first let `nesting` end or start table parts and then
 * write what may stay. The end of an element other than an anchor asks `nesting` how many written
 * elements to close, so starts and ends must arrive in pairs. Anchors bypass that stack: one that
 * stays a link goes to the preprocessor with a copy of this object that has `filtersAnchor` set.
 * `lineBreakDue` and `wordsOnLine` carry the state of the line from event to event.
 */
#include "utils/TextProcess/RichTextPreprocessorXmlProcessorCallback.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "frame/LogHelper.h"
#include "utils/TextProcess/FilterRules.h"
#include "utils/TextProcess/TextHelpers.h"

#include <algorithm>

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

bool isAnchor(std::string_view name) {
    return equalsIgnoringAsciiCase(name, "a");
}

// True for empty text as well. A no-break space is not in the list, so it counts as words and lets
// a line break that is due be written.
bool isHtmlWhiteSpace(std::string_view text) {
    return text.find_first_not_of(" \t\n\f\r") == text.npos;
}

/// Whether the element on which the reader stands holds nothing but white space. The reader stays.
bool holdsNoWords(xmlTextReaderPtr reader) {
    // Child elements count only by their text, so an anchor around nothing but an image holds no
    // words.
    return trim(takeString(xmlTextReaderReadString(reader))).empty();
}

}  // namespace

RichTextPreprocessorXmlProcessorCallback::RichTextPreprocessorXmlProcessorCallback(
    RichTextPreprocessorUtils::IMService* imService, HyperlinkReplacer& hyperlinkReplacer,
    const RichTextPreprocessor& preprocessor, FilterOptions options)
    : options(options),
      preprocessor(preprocessor),
      hyperlinkReplacer(hyperlinkReplacer),
      imService(imService) {}

void RichTextPreprocessorXmlProcessorCallback::processStartElement(xmlTextReaderPtr reader,
                                                                   xmlTextWriterPtr writer,
                                                                   const std::string& name, bool isEmpty,
                                                                   bool& handled) {
    handled = true;
    if (isAnchor(name)) {
        makeRoom(writer, "a", true);
        processAnchor(reader, writer, name);
        return;
    }
    const std::string lowercaseName = toAsciiLowercase(name);
    const bool kept = writesTag(name);
    makeRoom(writer, lowercaseName, kept);
    // `endBefore` is asked until it answers 0; each answer is a number of written elements to end
    // now. Their end tags break the line themselves, so no "br" is due after them.
    if (kept && !options.keepAllElements) {
        while (const std::size_t ended = nesting.endBefore(lowercaseName)) {
            endElements(writer, ended);
            lineBreakDue = wordsOnLine = false;
        }
    }
    // A tag that may stay is still dropped where the nesting does not admit it; its content is
    // read on.
    const bool written = kept && (options.keepAllElements || nesting.admits(lowercaseName));
    // What a void element holds follows it in the HTML tree.
    const bool endsAtOnce = isEmpty || (!options.keepAllElements && HtmlNesting::isVoid(lowercaseName));
    // A dropped element is recorded too, as not written, so that its end event takes off its own
    // entry and not that of an element around it. An empty element has no end event and must not
    // be recorded. This runs with `keepAllElements` as well, since the end tags depend on it.
    if (!isEmpty) {
        nesting.open(lowercaseName, written && !endsAtOnce);
    }
    // Has to come before the start tag is written, or a line break that is due would land inside
    // the new element.
    passLineEdge(writer, lowercaseName, written, true);
    if (!written) {
        return;
    }
    startsPreformatted = false;
    xmlTextWriterStartElement(writer, asXmlChars(name));
    bool isMention = false;
    RichTextPreprocessor::filterAttributes(reader, writer, name, options, isMention);
    if (!endsAtOnce) {
        // An element that ends at once holds no text, so it cannot mark a mention. Otherwise the
        // mark survives further start tags until an end event clears it.
        mentionDetected = mentionDetected || isMention;
        startsPreformatted = !options.keepAllElements && HtmlNesting::dropsFirstLineBreak(lowercaseName);
        return;
    }
    // Raw output, even empty, makes the writer finish the start tag, so that "<b/>" comes out as
    // "<b></b>". Only names in `selfClosingTagNames` keep the short form.
    if (!setContainsName(name, selfClosingTagNames)) {
        writeRaw(writer, "");
    }
    xmlTextWriterEndElement(writer);
    // An inline element that is already complete, such as an image, counts as words on the line;
    // after a "br" the line is empty again.
    if (!options.keepAllElements && !HtmlNesting::breaksLine(lowercaseName)) {
        wordsOnLine = lowercaseName != "br";
    }
}

// Works in two modes. With `filtersAnchor` unset it decides whether the anchor becomes a link or
// only its content is read on. In the copy made below, only the anchor at depth 0 gets a tag;
// deeper ones write nothing and leave their content.
void RichTextPreprocessorXmlProcessorCallback::processAnchor(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                                             const std::string& name) {
    if (!filtersAnchor) {
        // An anchor that may not stay a link is left out as one, and what it holds is read on as if it
        // stood beside it: its words, with links where they are due, and what markup may stay. A blank
        // one gives nothing, as one that may stay does; inside such an anchor no other is searched for
        // words again, so that each word is searched once at most.
        const bool hasAttributes = xmlTextReaderHasAttributes(reader) == 1;
        const bool staysLink =
            hasAttributes && (options.keepAllElements ||
                              RichTextPreprocessor::isValidHyperlinkAttribute(name, readAttributes(reader)));
        if (staysLink || (hasAttributes && anchorsAround == 0 && holdsNoWords(reader))) {
            if (staysLink) {
                writeLineBreak(writer);
                startsPreformatted = false;
            }
            // Copied only after the line break is written; a copy taken earlier would write the
            // same break again inside the link. The copy's later changes do not come back, which
            // is why `wordsOnLine` is set here afterwards.
            auto anchorFilter = *this;
            anchorFilter.filtersAnchor = true;
            preprocessor.processHyperlink(reader, writer, name, options.keepAllElements, anchorFilter);
            wordsOnLine = wordsOnLine || staysLink;
        } else if (xmlTextReaderIsEmptyElement(reader) != 1) {
            // Balanced by `processEndElement`. An empty anchor has no end event, so counting it
            // would leave the number too high for the rest of the message.
            ++anchorsAround;
        }
    } else if (xmlTextReaderDepth(reader) == 0) {
        // The link is made from the href alone, and the link kinds escape what they take from it.
        xmlTextWriterStartElement(writer, asXmlChars(name));
        for (const auto& [attribute, value] : readAttributes(reader)) {
            if (equalsIgnoringAsciiCase(attribute, "href")) {
                writeAttribute(writer, attribute, value);
            }
        }
    }
}

void RichTextPreprocessorXmlProcessorCallback::processEndElement(xmlTextReaderPtr reader,
                                                                 xmlTextWriterPtr writer,
                                                                 const std::string& name, bool& handled) {
    handled = true;
    if (isAnchor(name)) {
        anchorsAround -= anchorsAround > 0 && !filtersAnchor ? 1 : 0;
        // Matches the one start tag that `processAnchor` writes in this mode, at depth 0.
        if (filtersAnchor && xmlTextReaderDepth(reader) == 0) {
            startsPreformatted = false;
            xmlTextWriterEndElement(writer);
        }
    } else {
        // 0 when the tag was dropped, or when it was written and ended earlier. In both cases no
        // end tag may be written here, or it would close an element further out.
        const std::size_t ended = nesting.close();
        endElements(writer, ended);
        passLineEdge(writer, toAsciiLowercase(name), ended > 0, false);
    }
    mentionDetected = false;
}

void RichTextPreprocessorXmlProcessorCallback::processTextElement(xmlTextReaderPtr /*reader*/,
                                                                  xmlTextWriterPtr writer,
                                                                  const std::string& text, bool& handled) {
    handled = true;
    // White space alone neither makes room nor calls for the pending "br", but is still written
    // below.
    if (!isHtmlWhiteSpace(text)) {
        makeRoom(writer, {}, true);
        writeLineBreak(writer);
        wordsOnLine = true;
    }
    // A browser drops the line break that follows the start tag, so that no text of either parser may
    // begin with one.
    if (startsPreformatted) {
        // "\n\nx" becomes "x". For "\n" alone the search finds nothing, `min` cuts at the end of
        // the text, and the flag stays set so that the next text node is trimmed too.
        const std::string_view unbroken =
            std::string_view(text).substr(std::min(text.find_first_not_of("\r\n"), text.size()));
        startsPreformatted = unbroken.empty();
        writeRaw(writer, filterText(unbroken));
        return;
    }
    writeRaw(writer, filterText(text));
}

std::string RichTextPreprocessorXmlProcessorCallback::filterText(std::string_view text) const {
    std::string markup = escapeXmlChars(text);
    if (options.keepAllElements || filtersAnchor) {
        return markup;
    }
    // The length is taken after escaping, so one "&" counts as the five bytes of "&amp;". Text
    // that reaches the limit is kept, but no links are looked for in it.
    if (markup.size() < imService->getSensitiveValueLengthLimit()) {
        if (mentionDetected) {
            HALVANE_LOG_AS(
                "VaskelUnified::TextProcessUtil::RichTextPreprocessorXmlProcessorCallback::processTextElement",
                LogHelper::kInfo, "Mention detected, not inserting hyperlink.");
        } else {
            markup = hyperlinkReplacer.replaceHyperlinks(markup);
        }
    }
    replaceAll(markup, "&#39;", "&apos;");
    return markup;
}

void RichTextPreprocessorXmlProcessorCallback::makeRoom(xmlTextWriterPtr writer, std::string_view name,
                                                        bool kept) {
    if (options.keepAllElements) {
        return;
    }
    const HtmlNesting::Room room = nesting.makeRoom(name, kept);
    endElements(writer, room.ended);
    for (const std::string_view part : room.started) {
        // The temporary string supplies the closing NUL that a view may lack, and lives until the
        // call returns.
        xmlTextWriterStartElement(writer, asXmlChars(std::string(part)));
    }
    if (room.ended > 0 || !room.started.empty()) {
        startsPreformatted = lineBreakDue = wordsOnLine = false;
    }
}

void RichTextPreprocessorXmlProcessorCallback::endElements(xmlTextWriterPtr writer, std::size_t count) {
    for (; count > 0; --count) {
        startsPreformatted = false;
        writeRaw(writer, "");  // or an element without content would be written as a start tag alone
        xmlTextWriterEndElement(writer);
    }
}

// With a dropped "div", "a<div>b</div>c" becomes "a<br/>b<br/>c". The start finds words on the
// line and makes a break due, "b" writes it, and the end does the same for "c". Without words
// before it, a dropped block makes no break due.
void RichTextPreprocessorXmlProcessorCallback::passLineEdge(xmlTextWriterPtr writer, std::string_view name,
                                                            bool written, bool starts) {
    if (options.keepAllElements) {
        return;
    }
    // A kept element sits among the words beside it unless it is a block.
    if (written ? !HtmlNesting::breaksLine(name) : !HtmlNesting::standsApart(name)) {
        if (written && starts) {
            writeLineBreak(writer);
        }
    } else if (written) {
        lineBreakDue = wordsOnLine = false;
    } else {
        lineBreakDue = lineBreakDue || wordsOnLine;
    }
}

void RichTextPreprocessorXmlProcessorCallback::writeLineBreak(xmlTextWriterPtr writer) {
    // Several dropped blocks in a row give one break, and one with nothing after it gives none.
    if (lineBreakDue) {
        startsPreformatted = lineBreakDue = wordsOnLine = false;
        xmlTextWriterStartElement(writer, asXmlChars("br"));
        xmlTextWriterEndElement(writer);
    }
}

bool RichTextPreprocessorXmlProcessorCallback::writesTag(std::string_view name) const {
    // Checked first, so a tag dropped for reformatting goes even when all elements are kept or the
    // name is among the extra ones.
    if (options.reformat && setContainsName(name, reformatDroppedTagNames)) {
        return false;
    }
    return options.keepAllElements || setContainsName(name, allowedTagNames) ||
           std::ranges::find(extraAllowedTags, toAsciiLowercase(name)) != extraAllowedTags.end();
}

}  // namespace VaskelUnified::TextProcessUtil
