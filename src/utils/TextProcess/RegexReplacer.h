#pragma once

#include "utils/TextProcess/Expression.h"
#include "utils/TextProcess/HyperlinkReplacer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

/// One kind of link. Any number of threads may replace at once, but not while the template is set.
class RegexReplacer {
public:
    virtual ~RegexReplacer() = default;

    /// The unescaped `text` with its first link of this kind as markup and all else XML-escaped. Empty
    /// when there is no template or no such link, or when the search fails.
    virtual std::string replace(std::string_view text, std::string_view linkText) const = 0;

    virtual void setTemplate(const std::string& linkTemplate) = 0;
    virtual RegexReplacerType getType() const = 0;

    /// What `replace` gives once the kind's expression is found.
    virtual std::string doReplace(std::string_view text, const Match& match,
                                  std::string_view linkText) const = 0;
};

/// The eight kinds, in the order in which a word is offered to them.
std::vector<std::shared_ptr<RegexReplacer>> createRegexReplacers();

/// False for most words, and only for those that no kind would link.
bool mayHoldLink(std::string_view text);

}  // namespace VaskelUnified::TextProcessUtil
