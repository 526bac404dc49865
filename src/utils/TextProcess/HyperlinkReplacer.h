#pragma once

#include <cstdint>
#include <string>

namespace VaskelUnified::TextProcessUtil {

/// Names a kind of link.
enum class RegexReplacerType : std::int32_t {
    Email = 0,
    Url = 1,
    PhoneProt = 2,
    PhoneNoProt = 3,
    CallProtocol = 5,
    ImProtocol = 6,
    UncLinkProtocol = 7,
    EmailYoral = 8,
};

/// Turns what looks like a link into markup made from the client's templates, in which "$1" stands for
/// the target and "$2" for the text shown, both XML-escaped. Nothing is linked until the web-address,
/// e-mail or phone template is set.
///
/// Any number of threads may link at once, but not while a setter runs.
class HyperlinkReplacer {
public:
    virtual ~HyperlinkReplacer() = default;

    /// XML-escaped text, with at most one link in each word.
    virtual std::string replaceHyperlinks(const std::string& text) = 0;

    /// Replaces every anchor of an XML document by what linking its href gives, or by its content when
    /// it has none.
    ///
    /// This is no filter. The content of an anchor without href comes back as it is, and so does the
    /// whole input when it is not well-formed: filter a stranger's markup first.
    virtual std::string replaceAnchors(const std::string& richText) = 0;

    virtual void setUrlTemplate(const std::string& linkTemplate) = 0;
    virtual void setEmailTemplate(const std::string& linkTemplate) = 0;
    virtual void setPhoneTemplate(const std::string& linkTemplate) = 0;
    /// Also serves e-mail addresses at the meeting service.
    virtual void setCallTemplate(const std::string& linkTemplate) = 0;
    virtual void setImTemplate(const std::string& linkTemplate) = 0;
    virtual void setFileTemplate(const std::string& linkTemplate) = 0;

    /// Whether a web address shows the link text that comes with it, rather than itself.
    virtual void setHyperlinkOption(bool showLinkText) = 0;

    /// Like `replaceHyperlinks`. An empty `text` gives `linkText`, unescaped.
    virtual std::string replaceHyperlinksWithLinkText(const std::string& text,
                                                      const std::string& linkText) = 0;

    virtual void setTemplateForType(const std::string& linkTemplate, RegexReplacerType type) = 0;
};

}  // namespace VaskelUnified::TextProcessUtil
