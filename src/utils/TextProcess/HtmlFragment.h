#pragma once

#include <coreutils/XmlHandles.h>

#include <string>
#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

/// A piece of UTF-8 markup, read as HTML into a tree that may be edited and written out again.
class HtmlFragment {
public:
    /// With `wrap` the markup is read inside a span of our own, which `serialize` leaves out.
    explicit HtmlFragment(std::string_view markup, bool wrap = true);

    /// The first node of the body, which is the wrapping span if there is one. Null when the parser
    /// made no body.
    xmlNode* firstNode() const;

    /// Every element from `firstNode` on, in document order.
    std::vector<xmlNode*> elements() const;

    /// The content of the body as HTML in UTF-8: `<br>` has no slash, and every element that can have an
    /// end tag has one.
    std::string serialize();

private:
    OstrimCoreUtils::XmlUtils::XmlDoc document;
    bool wrapped;
};

}  // namespace VaskelUnified::TextProcessUtil
