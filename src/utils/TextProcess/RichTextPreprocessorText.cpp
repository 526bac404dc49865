/*
 * Holds the operations that treat a message as one string: it writes the incoming font as CSS,
 * encodes plain text, undoes escaping, strips styles and passes links and keywords on to their
 * helpers. The CSS from buildFontStyle goes into the div that encodePlainTextAsXhtml puts around a
 * message when it is to be reformatted. Font and highlight template are asked of the service on
 * each call, so nothing is stored here. Where HTML is changed, crowded elements are looked for
 * first.
 */
#include "utils/TextProcess/RichTextPreprocessor.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include "frame/LogHelper.h"
#include "frame/Table.h"
#include "utils/TextProcess/ContactMentionsXmlProcessorCallback.h"
#include "utils/TextProcess/CostlyMarkup.h"
#include "utils/TextProcess/HtmlFragment.h"
#include "utils/TextProcess/KeywordHighlighter.h"
#include "utils/TextProcess/TextHelpers.h"

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;

// "&amp;" is missing because collapseAmpersands deals with it beforehand. No replacement brings in
// a new '&', so the order of the rows does not matter.
constexpr Row<std::string_view, std::string_view> kEntities[] = {
    {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};

/// "&amp;amp;amp;" becomes "&", in one pass however deep it goes.
std::string collapseAmpersands(std::string_view text) {
    constexpr std::string_view kEscapeTail = "amp;";
    std::string result;
    for (std::size_t at = 0; (at = text.find('&')) != text.npos;) {
        result.append(text, 0, at + 1);
        text.remove_prefix(at + 1);
        // In "a&amp;amp;b" the part "a&" has been copied by now and "amp;amp;b" is left; the loop
        // drops both tails and leaves "b". An "amp;" without an ampersand before it stays.
        while (text.starts_with(kEscapeTail)) {
            text.remove_prefix(kEscapeTail.size());
        }
    }
    return result.append(text);
}

}  // namespace

std::string RichTextPreprocessor::buildFontStyle() const {
    const auto font = imService->getIncomingChatFont();
    // What is not configured is left to the page: an empty family would void the declaration, and a
    // size of 0 would hide the text.
    std::string style;
    // The family brings its own semicolon at the end and the later parts bring theirs in front, so
    // the list stays well formed if the family or the size is missing.
    if (!font->getName().empty()) {
        style.append("font-family:").append(toString(font->getName())).append(";");
    }
    style.append("color:").append(formatCssColor(font->getColor()));
    if (const std::uint32_t size = convertHtmlSizeToPt(font->getSize()); size != 0) {
        style.append(";font-size:").append(toString(size)).append(toString(font->getUnit()));
    }
    // These are written even when they are off, since weight and style are inherited in CSS:
    // without "normal" the message would turn bold inside a bold parent.
    style.append(";font-weight:").append(font->getBold() ? "bold" : "normal");
    style.append(";font-style:").append(font->getItalic() ? "italic" : "normal");
    style.append(";text-decoration:").append(font->getUnderline() ? "underline" : "none");
    // Callers set the result between double quotes, which a quote in a font name would otherwise
    // close.
    return escapeXmlChars(style);
}

// The text goes in as it stands, so it must be markup or escaped already.
std::string RichTextPreprocessor::wrapInStyledDiv(std::string_view text) const {
    return ("<div style=\"" + buildFontStyle() + "\">").append(text).append("</div>");
}

std::string RichTextPreprocessor::encodePlainTextAsXhtml(std::string_view text, bool wrap) const {
    const std::string encoded = encodePlainTextAsXHTML(text);
    // Wrapping needs both the caller's wish and the service's setting. The text is encoded before
    // that, or the div would be escaped along with it.
    return wrap && imService->isReformattingIncomingMessage() ? wrapInStyledDiv(encoded) : encoded;
}

std::string RichTextPreprocessor::removeStyleAttributes(std::string_view html) {
    // libxml2 would read the attributes of a crowded element in time in the square of their number. The
    // text without its markup has no style either.
    if (findCostlyHtmlMarkup(html) == CostlyMarkup::ManyAttributes) {
        HALVANE_LOG_WARNING("an element has more than " << kMostAttributesOfAnElement
                                                        << " attributes; the text is shown as plain text");
        return encodePlainTextAsXHTML(plainTextOfMarkup(html));
    }
    HtmlFragment fragment(html);
    for (xmlNode* element : fragment.elements()) {
        // For an element without a style this does nothing, so there is no need to test for one.
        xmlUnsetProp(element, asXmlChars("style"));
    }
    return fragment.serialize();
}

// The ampersands have to be collapsed first: "&amp;amp;lt;" becomes "&lt;" and only then matches a
// row of the table, which makes it "<".
std::string RichTextPreprocessor::unescapeXml(std::string_view text) {
    std::string result = collapseAmpersands(text);
    for (const auto& [entity, character] : kEntities) {
        replaceAll(result, entity, character);
    }
    return result;
}

std::string RichTextPreprocessor::replaceContactMentions(const std::string& text) {
    // As above. The service sends no such element, and nothing is made safe here.
    if (findCostlyHtmlMarkup(text) == CostlyMarkup::ManyAttributes) {
        HALVANE_LOG_WARNING("an element has more than " << kMostAttributesOfAnElement
                                                        << " attributes; the mentions are left as they are");
        return text;
    }
    std::string normalized;
    // The normalized string counts only if the call reports success; otherwise the text is
    // returned unchanged.
    return normalizeIncomingMentions(text, normalized) ? normalized : text;
}

std::string RichTextPreprocessor::replaceHyperlinksInXhtml(const std::string& text) const {
    return hyperlinkReplacer->replaceHyperlinksInXhtml(text);
}

std::string RichTextPreprocessor::highlightKeywords(const SharedList<std::string>& keywords,
                                                    const std::string& text) const {
    return TextProcessUtil::highlightKeywords(keywords, text, imService->getKeywordHighlightTemplate(),
                                              false);
}

// Differs from highlightKeywords in the last argument alone.
std::string RichTextPreprocessor::highlightKeywordsWithPartialLastWord(
    const SharedList<std::string>& keywords, const std::string& text) const {
    return TextProcessUtil::highlightKeywords(keywords, text, imService->getKeywordHighlightTemplate(), true);
}

}  // namespace VaskelUnified::TextProcessUtil
