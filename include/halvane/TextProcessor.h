#pragma once

#include <tessaline/UnifiedBusinessObject.h>

namespace VaskelUnified {

TESSALINE_PLAIN_FAMILY(TextProcessor);

/// The settings of the text pipeline, which turns what strangers send into safe, enriched XHTML.
///
/// The process has one, from `HalvaneFactory`. While it lives, the framework runs chat text through
/// the pipeline on any thread, so the client makes all its settings before text flows. Texts are
/// UTF-8. Templates are the client's own XHTML and are trusted; what fills them is escaped.
///
/// The pipeline itself is the `EmoticonRichTextReplaceCallback` that the text processor hands to
/// `InstantMessageConversationService::addEmoticonRichTextReplaceCallback` when it is made, and takes
/// back when it goes. A client runs a string of its own through that callback as the framework does:
///
///     const auto text = HalvaneFactory::getInstance()->getTextProcessor();
///     text->setUrlTemplate(R"(<a href="$1">$2</a>)");
///     // the callback that the framework was given, here kept by InMemory::Services
///     const auto pipeline = services.conversations->textCallbacks->all().front();
///     const std::string safe = pipeline->preprocessRichText(incoming, false, false, false);
///
/// Of its operations only `preprocessRichText` makes a stranger's markup safe. Until the text processor
/// is made, the framework has no pipeline to run text through, and a message's text is shown as plain
/// text, as `InMemory::Services` does: no markup, link, emoticon or mention.
///
/// The sender's formatting gives way to the incoming chat font only where both the configuration key
/// `ENABLE_REFORMATTING_INCOMING_MESSAGE` is on and `preprocessRichText` is called with `reformatIncoming`;
/// either alone changes nothing.
class HALVANE_INTERFACE TextProcessor : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "TextProcessor"; }

    virtual void addObserver(std::weak_ptr<TextProcessorObserver> observer) = 0;
    virtual void removeObserver(std::weak_ptr<TextProcessorObserver> observer) = 0;
    virtual std::shared_ptr<TextProcessorNotifiers> getTextProcessorNotifiers() = 0;

    /// Adds the emoticons of XML definition files. What cannot be read is skipped.
    virtual void readEmoticonFiles(SharedList<std::string> paths) = 0;
    /// The first definition of a key stays. `extraAttributes` is put as it is into the built-in `img`
    /// element, after its last attribute, so it begins with a space: ` data-call="1"`. That element
    /// already sets `class`, `title`, `name`, `alt`, `src`, `width`, `height` and `draggable`, and none
    /// of them may come again, or the XHTML would not be well-formed.
    virtual void addEmoticon(std::string key, std::string image, std::string extraAttributes) = 0;
    virtual void addEmoticon(std::string key, std::string text, std::string image,
                             std::string extraAttributes) = 0;

    /// Whether a sender's anchor to a web address shows its own text rather than the address.
    virtual void setHyperlinkOption(bool showLinkText) = 0;

    /// In a link template "$1" is the target and "$2" the text. Nothing is linked until the template
    /// for web addresses, e-mail addresses or phone numbers is set.
    virtual void setUrlTemplate(std::string linkTemplate) = 0;
    virtual void setEmailTemplate(std::string linkTemplate) = 0;
    virtual void setPhoneTemplate(std::string linkTemplate) = 0;
    virtual void setCallTemplate(std::string linkTemplate) = 0;
    virtual void setImTemplate(std::string linkTemplate) = 0;
    virtual void setFileLinkTemplate(std::string linkTemplate) = 0;

    /// "$1" and "$4" are the key, "$2" the image, "$3" the text and "$5" the size in pixels. Until
    /// both templates are set, emoticons become a built-in `img` element.
    virtual void setStaticEmoticonTemplate(std::string emoticonTemplate) = 0;
    virtual void setAnimatedEmoticonTemplate(std::string emoticonTemplate) = 0;

    /// A mention comes into the pipeline as a span whose `href` is a chat address, of the scheme `xmpp`,
    /// `im`, `didevaz` or `zumarimgroup` in any case: `<span href="xmpp:ann@example.com">Ann</span>`.
    /// While `hardening_xmpp_payload` is on, only an `xmpp:` address passes the filter. The span and all
    /// it holds become the template, in which "$1" is the contact's address, "$2" the word "person" and
    /// "$3" the mention's text, the markup inside it left out. Without a template the span stays a span.
    virtual void setContactMentionTemplate(std::string mentionTemplate) = 0;
    /// "$1" is the keyword as the text has it.
    virtual void setKeywordHighlightTemplate(std::string highlightTemplate) = 0;

    /// The same HTML without its style attributes.
    virtual std::string removeStyleAttributes(std::string html) = 0;
};

}  // namespace VaskelUnified
