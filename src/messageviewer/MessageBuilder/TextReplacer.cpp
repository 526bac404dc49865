/*
 * Fills "{{key}}" placeholders from values set beforehand or from providers asked while filling.
 * The scan itself is fillPlaceholders, which finds each placeholder through findPlaceholder and
 * here looks its key up in the two maps. formatText is the short form, with positions as keys.
 */
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {

void TextReplacerImpl::setTemplate(std::string_view text) {
    templateText = text;
}

void TextReplacerImpl::setProvider(std::string_view key, std::shared_ptr<ValueProvider> provider) {
    providers.insert_or_assign(std::string(key), std::move(provider));
}

void TextReplacerImpl::setValue(std::string_view key, std::string value) {
    values.insert_or_assign(std::string(key), std::move(value));
}

std::string TextReplacerImpl::replace(std::string_view text) const {
    return fillPlaceholders(text, text.size(), [this](const Placeholder& placeholder) {
        // A set value wins, even an empty one, and its provider is then not asked.
        if (const auto value = values.find(placeholder.key); value != values.end()) {
            return value->second;
        }
        const auto provider = providers.find(placeholder.key);
        return provider != providers.end() && provider->second ? provider->second->getValue() : std::string();
    });
}

std::string TextReplacerImpl::getResult() const {
    return replace(templateText);
}

Placeholder findPlaceholder(std::string_view text, std::size_t from) {
    const std::size_t start = text.find("{{", from);
    // If no "{{" was found, start is npos and this search fails too, so one test covers both
    // missing markers.
    const std::size_t end = text.find("}}", start);
    if (end == std::string_view::npos) {
        return {};
    }
    // In "Hi {{0}}!" start is 3 and end is 6, which gives the key "0" and the length 5.
    return {text.substr(start + 2, end - start - 2), start, end, end - start + 2};
}

std::string formatText(std::string_view templateText, std::initializer_list<std::string_view> values) {
    TextReplacerImpl replacer;
    std::size_t index = 0;
    for (const std::string_view value : values) {
        // Keys count from "0"; a value whose number the text does not mention is ignored.
        replacer.setValue(std::to_string(index++), std::string(value));
    }
    return replacer.replace(templateText);
}

}  // namespace VaskelUnified
