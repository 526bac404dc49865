/*
 * Takes one chat message from its raw markup to the string the page shows. The method
 * preprocessRichText turns bad input away and builds a filter for the message; runPasses sends the
 * text through that filter, and addMentionsAndEmoticons and addEmoticons finish the filter's
 * output. A pass works on the string that the one before it wrote, inside one outer span that is
 * added at the start and taken off at the end. A failing pass yields an empty optional, which
 * travels up and makes the caller fall back to plain text. The checks on attributes, styles and
 * anchors stand at the end.
 */
#include "utils/TextProcess/RichTextPreprocessor.h"

#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>
#include <coreutils/XmlUtils.h>
#include "frame/ConfigReaders.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"
#include "utils/TextProcess/ContactMentionsXmlProcessorCallback.h"
#include "utils/TextProcess/ContainedStyles.h"
#include "utils/TextProcess/CostlyMarkup.h"
#include "utils/TextProcess/EmoticonXmlProcessorCallback.h"
#include "utils/TextProcess/FilterRules.h"
#include "utils/TextProcess/RichTextPreprocessorXmlProcessorCallback.h"
#include "utils/TextProcess/TextHelpers.h"
#include "utils/TextProcess/ValueRules.h"

namespace VaskelUnified::TextProcessUtil {
namespace {

using namespace OstrimCoreUtils;
using namespace OstrimCoreUtils::XmlUtils;
using XmlProcessor::processXml;

// When this is off, the checks on attribute names, attribute values, styles and anchors let
// everything through. The test for event attributes and script in filterAttributes does not ask it
// and goes on working.
bool isPayloadHardened() {
    return getConfigBool(L"hardening_xmpp_payload", getService<ConfigService>(), true);
}

// Matters for messages from bots alone: when it is off, runPasses gets no filter for them and
// starts with the mentions.
bool areBotsFiltered() {
    return getConfigBool(L"hardening_xmpp_bot", getService<ConfigService>(), true);
}

bool isFontFilterStrict() {
    return getConfigBool(L"xmpp_font_filter", getService<ConfigService>(), false);
}

/// Whether a parser is sure to read this as one text node with these very characters. Most chat is such
/// text, and setting up a parser costs more than all that is then done with it.
bool isBareText(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        const auto byte = static_cast<unsigned char>(text[position]);
        // The quick path takes ASCII above '>' (0x3E). The three markup characters '&' (0x26), '<'
        // (0x3C) and '>' (0x3E) are not above it, so they reach the tests below, as do digits,
        // blanks and control characters.
        if (byte > '>' && byte < 0x80) {  // letters, and no character that decides
            ++position;
            continue;
        }
        const char32_t character = byte < 0x80 ? text[position++] : readUtf8(text, position);
        // A carriage return counts as a control character here: an XML parser turns it into a line
        // feed, so the characters read would not be the very same.
        const bool isControl = character < ' ' && character != '\n' && character != '\t';
        // A genuine replacement character in the text is turned down as well, which costs a full
        // parse and nothing else.
        const bool isIllFormed = character >= kReplacementCharacter && character <= 0xFFFF;
        if (isControl || isIllFormed || character == '<' || character == '>' || character == '&') {
            return false;
        }
    }
    return true;
}

// The search starts behind the first "<span", so the outer tag does not count. In
// "<span>hi</span>" the next "span" is at 10, inside the closing tag at 8, so the answer is false;
// in "<span><span>a</span></span>" it is at 7, before the last closing tag at 20, so it is true.
// The word "span" in the text also gives true, which merely costs a parse.
bool hasInnerSpan(std::string_view document) {
    return document.find("span", std::string_view("<span").size()) < document.rfind("</span>");
}

/// Runs a pass that would copy every node as it stands beside the pass that reads its output, so that
/// both take one reading. What the first one writes goes nowhere.
class PassBeside final : public IXmlHandler {
public:
    PassBeside(IXmlHandler& copying, IXmlHandler& next) : copying(copying), next(next) {}

    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override {
        bool ignored = false;
        // The copying pass gets no writer, and its `handled` is dropped, so that `next` alone
        // decides what becomes of the node.
        copying.processStartElement(reader, nullptr, name, isEmpty, ignored);
        // Reading attributes can leave the reader on one of them. This puts it back on the
        // element, where `next` would have found it had it run alone.
        xmlTextReaderMoveToElement(reader);
        next.processStartElement(reader, writer, name, isEmpty, handled);
    }

    void processEndElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                           bool& handled) override {
        bool ignored = false;
        copying.processEndElement(reader, nullptr, name, ignored);
        next.processEndElement(reader, writer, name, handled);
    }

    void processTextElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& text,
                            bool& handled) override {
        bool ignored = false;
        copying.processTextElement(reader, nullptr, text, ignored);
        next.processTextElement(reader, writer, text, handled);
    }

private:
    IXmlHandler& copying;
    IXmlHandler& next;
};

}  // namespace

RichTextPreprocessor::RichTextPreprocessor(std::shared_ptr<HyperlinkReplacerImpl> hyperlinkReplacer,
                                           RichTextPreprocessorUtils::IMService* imService)
    : hyperlinkReplacer(std::move(hyperlinkReplacer)), imService(imService) {}

// The tags come as one string parted by semicolons. A change takes effect with the next message,
// because preprocessRichText hands the list to a new filter on each call.
void RichTextPreprocessor::setAdditionalAllowedTags(std::string_view tags) {
    split(tags, additionalAllowedTags, ";");
}

// Bad input ends in two ways: ill-formed markup gives an empty string, while a crowded element or
// a failing pass gives the words of the message as plain text. Crowded elements are looked for
// first because the validity check already parses the text.
std::string RichTextPreprocessor::preprocessRichText(const std::string& text, bool keepAllMarkup,
                                                     bool reformatIncoming, bool fromBot) const {
    const QuoteBudget budget;
    if (text.empty()) {
        return {};
    }
    if (findCostlyMarkup(text) == CostlyMarkup::ManyAttributes) {
        HALVANE_LOG_WARNING("an element has more than " << kMostAttributesOfAnElement
                                                        << " attributes; the text is shown as plain text");
        // No filter exists yet to say whether the message is reformatted. The caller's wish is
        // enough, since encodePlainTextAsXhtml asks the service itself before it wraps.
        return encodePlainTextAsXhtml(plainTextOfMarkup(text), reformatIncoming);
    }
    if (!isValidXmlFormat(text)) {
        HALVANE_LOG_WARNING("xml file validation failed:[" << bounded(text) << "]");
        return {};
    }

    const bool reformat = reformatIncoming && imService->isReformattingIncomingMessage();
    RichTextPreprocessorXmlProcessorCallback filter(
        imService, *hyperlinkReplacer, *this,
        {.keepAllElements = keepAllMarkup, .reformat = reformat, .keepEventAttributes = keepAllMarkup});
    filter.setAdditionalAllowedTags(additionalAllowedTags);

    // A null filter stands for a bot's message that is to pass unfiltered. The filter object
    // exists even then, so it can still be asked below whether it reformats.
    const auto result = runPasses(text, !fromBot || areBotsFiltered() ? &filter : nullptr);
    if (!result) {
        return encodePlainTextAsXhtml(plainTextOfMarkup(text), filter.isReformatting());
    }
    // It is the text as received that is tested here, not the result. The style comes from
    // buildFontStyle already escaped, so it can stand between the quotes as it is.
    if (filter.isReformatting() || isSensitiveValueFree(text)) {
        return "<span style=\"" + buildFontStyle() + "\">" + *result + "</span>";
    }
    return *result;
}

bool RichTextPreprocessor::isValidXmlFormat(const std::string& text) {
    if (isBareText(text)) {
        return true;
    }
    // Kept as a lambda so that the document is built and parsed only if the text has passed the
    // cheaper test for dashes in a comment. The outer span gives the parser the single root it
    // needs: "a<br/>b" is no document on its own.
    const auto parses = [&] {
        std::string document = wrapWithOuterTag(text, "span");
        // XML predefines five entities, and "&nbsp;" is not one of them, so it would fail the
        // parse. The blank goes into this copy alone; the message keeps its entity.
        replaceAll(document, "&nbsp;", " ");
        return parseXml(document) != nullptr;
    };
    // libxml2 would take time in the square of such a comment to find it ill-formed.
    if (findCostlyMarkup(text) == CostlyMarkup::DashesInComment || !parses()) {
        HALVANE_LOG_WARNING("InValid xml file:" << bounded(text));
        return false;
    }
    return true;
}

// There are three routes. Without a filter the message goes straight to the mentions, with markup
// it is parsed for the filter, and bare text is filtered as a string, which saves the parser
// altogether if the filter changes nothing.
std::optional<std::string> RichTextPreprocessor::runPasses(
    const std::string& text, RichTextPreprocessorXmlProcessorCallback* filter) const {
    if (!filter) {
        return addMentionsAndEmoticons(wrapWithOuterTag(text, "span"));
    }
    if (!isBareText(text)) {
        std::string filtered;
        return processXml(wrapWithOuterTag(text, "span"), filtered, *filter)
                   ? addMentionsAndEmoticons(filtered)
                   : std::nullopt;
    }

    const std::string linked = filter->filterText(text);
    // Bare text has no '<', so one in the output shows that the filter put markup in. The rest is
    // compared after unescaping, so that a quote that was merely escaped does not count as a
    // change.
    if (linked.find('<') != linked.npos || unescapeXmlChars(linked) != text) {
        return addMentionsAndEmoticons(wrapWithOuterTag(linked, "span"));
    }
    // Takes the place of the mention pass, which has no document to read on this route. As no
    // outer span was added either, the next line has none to remove.
    ContactMentionsXmlProcessorCallback(imService).passBareText();
    return imService->replaceEmoticons(escapeXmlChars(text));
}

// The document must come with its outer span, because addEmoticons strips one at the end. Mentions
// go before flattening, so that the spans in their output are flattened too.
std::optional<std::string> RichTextPreprocessor::addMentionsAndEmoticons(const std::string& document) const {
    ContactMentionsXmlProcessorCallback mentions(imService);
    if (ContactMentionsXmlProcessorCallback::copiesEveryNode(document)) {
        // Its output would have no span to flatten, and the emoticon pass would read the same nodes in it.
        return addEmoticons(document, &mentions);
    }
    std::string withMentions;
    if (!processXml(document, withMentions, mentions)) {
        return std::nullopt;
    }

    if (hasInnerSpan(withMentions)) {
        const XmlDoc tree = parseXml(withMentions);
        // A failed parse leaves a null tree, for which libxml2 returns a null root, so the one
        // test below covers both. The root belongs to `tree` and has to be dumped before this
        // block ends.
        xmlNode* const root = xmlDocGetRootElement(tree.get());
        if (!root) {
            return std::nullopt;
        }
        flattenSpans(root);
        withMentions = dumpElementDetails(tree.get(), root);
    }
    return addEmoticons(withMentions);
}

std::optional<std::string> RichTextPreprocessor::addEmoticons(const std::string& document,
                                                              IXmlHandler* copyingBefore) const {
    EmoticonXmlProcessorCallback emoticons(imService, false);
    // Declared out here because `handler` may refer to the object inside, which has to live until
    // the document has been read.
    std::optional<PassBeside> both;
    IXmlHandler& handler =
        copyingBefore ? static_cast<IXmlHandler&>(both.emplace(*copyingBefore, emoticons)) : emoticons;
    std::string withEmoticons;
    if (!processXml(document, withEmoticons, handler)) {
        return std::nullopt;
    }
    if (emoticons.isOnlyFaces()) {
        // Rare, and then the message is short.
        EmoticonXmlProcessorCallback largeEmoticons(imService, true);
        // Reads the same document again, not the output of the first run. The mention pass is left
        // out, as it has already seen these nodes in the first reading.
        if (!processXml(document, withEmoticons, largeEmoticons)) {
            return std::nullopt;
        }
    }
    return unwrapFromOuterTag(withEmoticons, "span");
}

// The anchor is consumed whatever happens, so returning early drops it together with its words.
// That befalls an anchor that can't be read, has blank text or fails the check. One that passes
// the check but yields no link leaves its words behind as plain text.
void RichTextPreprocessor::processHyperlink(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                            const std::string& tagName, bool keepAllMarkup,
                                            IXmlHandler& anchorFilter) const {
    const XmlStringWriter anchor;
    std::string linkText;
    const bool wasRead = dumpNode(reader, anchor.get(), tagName, linkText);
    const std::string markup = anchor.text();
    if (!wasRead || trim(linkText).empty() ||
        (!keepAllMarkup && !isValidHyperlinkAttribute(tagName, markup))) {
        HALVANE_LOG_WARNING("hyper link is invalid:" << bounded(linkText));
        return;
    }

    if (keepAllMarkup) {
        writeRaw(writer, markup);
        return;
    }
    std::string filtered;
    const std::string link =
        processXml(markup, filtered, anchorFilter) ? hyperlinkReplacer->replaceAnchors(filtered) : "";
    // The link goes out raw because it is markup already; the bare words have to be escaped first,
    // or a '<' in them would start a tag.
    writeRaw(writer, link.empty() ? escapeXmlChars(linkText) : link);
}

// Works on one attribute at a time and leaves out those that fail, so the element itself and its
// other attributes stay. The value is held by reference because a style may be shortened on the
// way.
void RichTextPreprocessor::filterAttributes(xmlTextReaderPtr reader, xmlTextWriterPtr writer,
                                            std::string_view tagName, FilterOptions options,
                                            bool& mentionDetected) {
    for (auto& [name, value] : readAttributes(reader)) {
        if (equalsIgnoringAsciiCase(name, "href") && contactOfUri(value)) {
            mentionDetected = true;
        }
        if (equalsIgnoringAsciiCase(name, "style") && setContainsName(tagName, textStyleTagNames)) {
            if (options.reformat) {
                continue;
            }
            if (options.keepAllElements) {
                value = removeColorDeclarations(value);
            }
        }
        if (!options.keepAllElements) {
            // Worked out before passesChecks, which may rewrite the value. Forbidden text in a
            // single declaration therefore costs the whole style, even if that declaration would
            // have been left out anyway.
            const bool isScript = isEventAttribute(name) || containsAnyOf(value, forbiddenValueTexts);
            if (!passesChecks(tagName, name, value) || (isScript && !options.keepEventAttributes)) {
                continue;
            }
        }
        // An attribute whose value is empty, or became empty when its colors were removed, is not
        // written at all.
        if (!value.empty()) {
            writeAttribute(writer, name, percentEncodeLinkInValue(value));
        }
    }
}

// For a style on a text element the answer is all or nothing. For a style on other elements
// `value` is replaced by the declarations that may stay, so the caller must write the value as it
// is after the call.
bool RichTextPreprocessor::passesChecks(std::string_view tagName, std::string_view name, std::string& value) {
    if (!equalsIgnoringAsciiCase(name, "style")) {
        return isAllowedAttribute(tagName, name) && isValidAttributeValue(name, value);
    }
    if (setContainsName(tagName, textStyleTagNames)) {
        return isValidStyleAttribute(value);
    }
    if (!isPayloadHardened()) {
        return true;
    }
    // Peers lay out paragraphs and tables with more properties than text, so a declaration that may
    // not stay leaves the others.
    ContainedStyle contained = keepContainedDeclarations(tagName, value);
    for (const std::string_view declaration : contained.dropped) {
        HALVANE_LOG_WARNING("The style declaration is left out: style=[" << bounded(declaration) << "]");
    }
    if (!contained.kept) {
        return false;
    }
    value = std::move(*contained.kept);
    return true;
}

bool RichTextPreprocessor::isAllowedAttribute(std::string_view /*tagName*/, std::string_view name) {
    return setContainsName(name, allowedAttributeNames) || !isPayloadHardened();
}

bool RichTextPreprocessor::isValidAttributeValue(std::string_view name, std::string_view value) {
    if (!isPayloadHardened() || matchesAttributeValuePattern(name, trim(value))) {
        return true;
    }
    HALVANE_LOG_WARNING("The attribute value is illegal: attribute=" << bounded(name)
                                                                     << ", value=" << bounded(value));
    return false;
}

// A single bad declaration refuses the whole style. In "font-size:12pt;color" the second piece has
// no colon and splits into one part, so the size is lost with it. Blank pieces, as behind a last
// semicolon, are skipped.
bool RichTextPreprocessor::isValidStyleAttribute(std::string_view style) {
    if (!isPayloadHardened()) {
        return true;
    }
    // Read once before the loop, so that all declarations of a style are judged by the same
    // setting.
    const bool strict = isFontFilterStrict();
    std::vector<std::string> declarations;
    std::vector<std::string> parts;
    split(style, declarations, ";");
    for (const std::string& declaration : declarations) {
        if (trim(declaration).empty()) {
            continue;
        }
        split(declaration, parts, ":");
        // Exactly one colon is allowed: "a:b:c" makes three parts and is refused, so no value can
        // hold a colon.
        if (parts.size() != 2) {
            HALVANE_LOG_WARNING("The style format is illegal: style=[" << bounded(declaration) << "]");
            return false;
        }
        const std::string property = trim(parts[0]);
        const std::string value = trim(parts[1]);
        if (!setContainsName(property, stylePropertyNames)) {
            HALVANE_LOG_WARNING("The style is not in white list: style=" << bounded(property));
            return false;
        }
        if (!matchesStyleValuePattern(property, value, strict) || !isContainedFont(property, value)) {
            HALVANE_LOG_WARNING("The style value is illegal: style=" << bounded(property)
                                                                     << ", value=" << bounded(value));
            return false;
        }
    }
    return true;
}

// In recovery mode the parser may build a tree from damaged markup too. The first read puts the
// reader on the root, so the attributes judged are those of the anchor itself, not of elements
// inside it. The reader walks the tree without owning it, hence `document` is declared first and
// freed last.
bool RichTextPreprocessor::isValidHyperlinkAttribute(std::string_view tagName, std::string_view markup) {
    const XmlDoc document = parseXml(markup, XML_PARSE_RECOVER | XML_PARSE_NOCDATA);
    const XmlReader reader(xmlReaderWalker(document.get()));
    if (!reader || xmlTextReaderRead(reader.get()) != 1) {
        return false;
    }
    return !isPayloadHardened() || isValidHyperlinkAttribute(tagName, readAttributes(reader.get()));
}

// Stricter than filterAttributes: one bad attribute refuses the whole anchor instead of being left
// out. An anchor without attributes passes.
bool RichTextPreprocessor::isValidHyperlinkAttribute(std::string_view tagName, const Attributes& attributes) {
    if (!isPayloadHardened()) {
        return true;
    }
    for (const auto& [name, value] : attributes) {
        if (containsAnyOf(value, forbiddenValueTexts)) {
            HALVANE_LOG_WARNING("attribute value is sensitive: value=" << bounded(value));
            return false;
        }
        if (!isAllowedAttribute(tagName, name) || !isValidAttributeValue(name, value)) {
            HALVANE_LOG_WARNING("attribute or value is invalid: tag=" << bounded(tagName)
                                                                      << ", attribute=" << bounded(name)
                                                                      << ", value=" << bounded(value));
            return false;
        }
        // Refuses a style even if the list of names admits it.
        if (equalsIgnoringAsciiCase(name, "style")) {
            HALVANE_LOG_WARNING("tag a include style attribute, ignore it!");
            return false;
        }
    }
    return true;
}

}  // namespace VaskelUnified::TextProcessUtil
