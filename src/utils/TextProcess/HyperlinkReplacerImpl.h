#pragma once

#include "utils/TextProcess/HyperlinkReplacer.h"

#include <memory>
#include <string>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

class RegexReplacer;

/// Offers each word of a text to the eight kinds of link; the first that finds something links it.
/// Must be owned by a shared pointer.
class HyperlinkReplacerImpl : public HyperlinkReplacer,
                              public std::enable_shared_from_this<HyperlinkReplacerImpl> {
public:
    HyperlinkReplacerImpl();

    std::string replaceHyperlinks(const std::string& text) override;
    std::string replaceAnchors(const std::string& richText) override;
    void setUrlTemplate(const std::string& linkTemplate) override;
    void setEmailTemplate(const std::string& linkTemplate) override;
    void setPhoneTemplate(const std::string& linkTemplate) override;
    void setCallTemplate(const std::string& linkTemplate) override;
    void setImTemplate(const std::string& linkTemplate) override;
    void setFileTemplate(const std::string& linkTemplate) override;
    void setHyperlinkOption(bool showLinkText) override;
    std::string replaceHyperlinksWithLinkText(const std::string& text, const std::string& linkText) override;
    void setTemplateForType(const std::string& linkTemplate, RegexReplacerType type) override;

    /// Replaces the leading text of each anchor that has an href by the filled web-address template. The
    /// anchor itself stays, and nothing is filtered. Text that cannot be read comes back unchanged.
    std::string replaceHyperlinksInXhtml(const std::string& text) const;

private:
    std::vector<std::shared_ptr<RegexReplacer>> replacers;
    std::string urlTemplate;
    std::string emailTemplate;
    std::string phoneTemplate;
    bool hyperlinkOption = false;
};

}  // namespace VaskelUnified::TextProcessUtil
