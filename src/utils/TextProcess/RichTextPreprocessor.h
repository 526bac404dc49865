#pragma once

#include <coreutils/XmlProcessor.h>
#include <coreutils/XmlUtils.h>
#include "utils/TextProcess/HyperlinkReplacerImpl.h"
#include "utils/TextProcess/IMService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

class RichTextPreprocessorXmlProcessorCallback;

/// How the filter treats the markup of one message.
struct FilterOptions {
    bool keepAllElements = false;      ///< Nothing is checked and nothing is linked.
    bool reformat = false;             ///< The sender's formatting is dropped.
    bool keepEventAttributes = false;  ///< So are values that hold script.
};

/// Turns the XHTML of an incoming message into what the page shows, in four steps: the filter, which
/// also inserts links; mentions; span flattening; emoticons.
///
/// With the default configuration and `keepAllMarkup` clear, no input makes the result run script, fetch
/// a resource or leave an element open in a browser.
///
/// Any number of threads may use it at once, but not while `setAdditionalAllowedTags` runs. The
/// operations that the framework calls are described at `EmoticonRichTextReplaceCallback`.
class RichTextPreprocessor {
public:
    /// `imService` must outlive every call.
    RichTextPreprocessor(std::shared_ptr<HyperlinkReplacerImpl> hyperlinkReplacer,
                         RichTextPreprocessorUtils::IMService* imService);

    std::string preprocessRichText(const std::string& text, bool keepAllMarkup, bool reformatIncoming,
                                   bool fromBot) const;
    void setAdditionalAllowedTags(std::string_view tags);

    static std::string replaceContactMentions(const std::string& text);
    std::string replaceHyperlinksInXhtml(const std::string& text) const;
    std::string highlightKeywords(const SharedList<std::string>& keywords, const std::string& text) const;
    std::string highlightKeywordsWithPartialLastWord(const SharedList<std::string>& keywords,
                                                     const std::string& text) const;
    std::string wrapInStyledDiv(std::string_view text) const;
    std::string encodePlainTextAsXhtml(std::string_view text, bool wrap) const;
    static std::string removeStyleAttributes(std::string_view html);
    /// Undoes any number of rounds of escaping "&", then reads the other named entities.
    static std::string unescapeXml(std::string_view text);

    /// Consumes the anchor on which `reader` stands, and writes it anew through the client's templates
    /// or not at all. Unless all markup is kept, it goes through `anchorFilter` first.
    void processHyperlink(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& tagName,
                          bool keepAllMarkup, OstrimCoreUtils::XmlUtils::IXmlHandler& anchorFilter) const;

    /// Writes those attributes of the reader's element that may stay. Sets `mentionDetected` at an href
    /// with a chat scheme, whether it stays or not.
    static void filterAttributes(xmlTextReaderPtr reader, xmlTextWriterPtr writer, std::string_view tagName,
                                 FilterOptions options, bool& mentionDetected);
    /// Whether an anchor with these attributes may stay a link.
    static bool isValidHyperlinkAttribute(std::string_view tagName,
                                          const OstrimCoreUtils::XmlUtils::Attributes& attributes);

private:
    /// Each gives nothing when a pass fails.
    std::optional<std::string> runPasses(const std::string& text,
                                         RichTextPreprocessorXmlProcessorCallback* filter) const;
    std::optional<std::string> addMentionsAndEmoticons(const std::string& document) const;
    /// `copyingBefore` is a pass that would copy every node of the document, which runs beside.
    std::optional<std::string> addEmoticons(
        const std::string& document, OstrimCoreUtils::XmlUtils::IXmlHandler* copyingBefore = nullptr) const;

    /// The incoming chat font as CSS, escaped for an attribute value.
    std::string buildFontStyle() const;

    static bool isValidXmlFormat(const std::string& text);
    /// Pulls text into the span without attributes beside it, and merges neighbouring spans that look
    /// the same.
    static void flattenSpans(xmlNode* parent);

    /// May leave out some declarations of a style.
    static bool passesChecks(std::string_view tagName, std::string_view name, std::string& value);
    static bool isAllowedAttribute(std::string_view tagName, std::string_view name);
    static bool isValidAttributeValue(std::string_view name, std::string_view value);
    static bool isValidStyleAttribute(std::string_view style);
    static bool isValidHyperlinkAttribute(std::string_view tagName, std::string_view markup);

    std::shared_ptr<HyperlinkReplacerImpl> hyperlinkReplacer;
    RichTextPreprocessorUtils::IMService* imService;
    std::vector<std::string> additionalAllowedTags;
};

}  // namespace VaskelUnified::TextProcessUtil
