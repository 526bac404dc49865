#pragma once

#include <tessaline/UnifiedBusinessObject.h>
#include <tessaline/UnifiedCallback.h>

namespace VaskelUnified {

/// One rewriting step for chat text.
class HALVANE_INTERFACE InstantMessageTextPreProcessorCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "InstantMessageTextPreProcessorCallback"; }

    virtual std::string replace(std::string text) = 0;
};

/// How the framework has chat text prepared for display. Called on any thread.
///
/// Only `preprocessRichText` makes a stranger's markup safe; the operations that enrich XHTML pass
/// on whatever markup they are given.
class HALVANE_INTERFACE EmoticonRichTextReplaceCallback : public UnifiedCallback {
public:
    std::string getInterfaceName() const override { return "EmoticonRichTextReplaceCallback"; }

    /// Replaces the emoticon keys of XHTML by pictures.
    virtual std::string replaceEmoticons(std::string text) = 0;
    /// Rewrites the cloud service's mention markup into `mention` elements.
    virtual std::string replaceContactMentions(std::string text) = 0;
    /// Fills the web-address template for each anchor of XHTML.
    virtual std::string replaceHyperlinksInXhtml(std::string text) = 0;
    /// Filters incoming XHTML and adds links, mentions, emoticons and the chat font. Text that is not
    /// well-formed gives the empty text.
    ///
    /// `keepAllMarkup` turns the filter off. `reformatIncoming` lets the configured chat font replace
    /// the sender's formatting, where the configuration key ENABLE_REFORMATTING_INCOMING_MESSAGE is on
    /// too: either alone changes nothing. `fromBot` skips the filter where the configuration trusts bots.
    virtual std::string preprocessRichText(std::string text, bool keepAllMarkup, bool reformatIncoming,
                                           bool fromBot) = 0;
    virtual std::string unescapeXml(std::string text) = 0;
    /// Puts XHTML into a div that carries the incoming chat font.
    virtual std::string wrapInStyledDiv(std::string text) = 0;
    /// With `wrap`, and where the configuration key ENABLE_REFORMATTING_INCOMING_MESSAGE is on too, the
    /// result goes into that div.
    virtual std::string encodePlainTextAsXhtml(std::string text, bool wrap) = 0;
    /// Escapes plain text and marks the words that equal a keyword.
    virtual std::string highlightKeywords(SharedList<std::string> keywords, std::string text) = 0;
    /// The same, but the last word need only contain a keyword.
    virtual std::string highlightKeywordsEx(SharedList<std::string> keywords, std::string text) = 0;
    /// Names, in lower case and separated by ";", further elements that the filter keeps.
    virtual void setAdditionalAllowedTags(std::string tags) = 0;
};

}  // namespace VaskelUnified
