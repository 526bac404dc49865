/*
 * Fills numbered placeholders in one pass over the template, never searching the inserted values
 * again.
 */
#include "utils/TextProcess/TemplateFiller.h"

namespace VaskelUnified::TextProcessUtil {

std::string fillTemplate(std::string_view markupTemplate, std::initializer_list<std::string_view> values) {
    std::size_t usualSize = markupTemplate.size();
    for (const std::string_view value : values) {
        usualSize += value.size();
    }
    std::string filled;
    filled.reserve(usualSize);

    std::size_t copied = 0;
    // Stops at a "$" in last place, which has no digit after it.
    for (std::size_t dollar = markupTemplate.find('$'); dollar < markupTemplate.size() - 1;
         dollar = markupTemplate.find('$', dollar + 1)) {
        const int index = markupTemplate[dollar + 1] - '1';
        // Otherwise `copied` stays put and the "$" goes out with the next piece: "$$1" with "x"
        // gives "$x".
        if (index >= 0 && index < std::ssize(values)) {
            filled += markupTemplate.substr(copied, dollar - copied);
            filled += std::data(values)[index];
            copied = dollar + 2;
        }
    }
    filled += markupTemplate.substr(copied);
    return filled;
}

}  // namespace VaskelUnified::TextProcessUtil
