#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

/// \file
/// The engine that fills placeholders, written as a key between "{{" and "}}".
///
/// It knows nothing of HTML or scripts: whoever sets a value escapes it for its place first. A value
/// is never scanned again, and a key without a value becomes the empty text.

namespace VaskelUnified {

/// Computes the text of one key when a template is filled.
class ValueProvider {
public:
    virtual ~ValueProvider() = default;
    virtual std::string getValue() = 0;
};

/// A template and the values of its keys, filled on request.
class TextReplacer {
public:
    virtual ~TextReplacer() = default;

    virtual void setTemplate(std::string_view text) = 0;
    /// The provider is asked only when its key has no value.
    virtual void setProvider(std::string_view key, std::shared_ptr<ValueProvider> provider) = 0;
    virtual void setValue(std::string_view key, std::string value) = 0;
    /// `text` with its placeholders filled.
    virtual std::string replace(std::string_view text) const = 0;
    /// The template with its placeholders filled.
    virtual std::string getResult() const = 0;
};

/// One thread at a time.
class TextReplacerImpl final : public TextReplacer {
public:
    TextReplacerImpl() = default;
    explicit TextReplacerImpl(std::string_view templateText) : templateText(templateText) {}

    void setTemplate(std::string_view text) override;
    void setProvider(std::string_view key, std::shared_ptr<ValueProvider> provider) override;
    void setValue(std::string_view key, std::string value) override;
    std::string replace(std::string_view text) const override;
    std::string getResult() const override;

private:
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, std::shared_ptr<ValueProvider>, std::less<>> providers;
    std::string templateText;
};

/// Where a placeholder stands in a text. By default, nowhere.
struct Placeholder {
    std::string_view key;                        ///< points into the text
    std::size_t start = std::string_view::npos;  ///< of the "{{"
    std::size_t end = std::string_view::npos;    ///< of the "}}"
    std::size_t length = 0;                      ///< with both markers
};

/// The first placeholder at or after `from`.
Placeholder findPlaceholder(std::string_view text, std::size_t from);

/// `text` with `valueOf(placeholder)` in place of each placeholder, in room for `expectedSize` bytes.
template <class ValueOf>
std::string fillPlaceholders(std::string_view text, std::size_t expectedSize, const ValueOf& valueOf) {
    std::string result;
    result.reserve(expectedSize);
    std::size_t copied = 0;
    for (Placeholder found = findPlaceholder(text, 0); found.length > 0;
         found = findPlaceholder(text, copied)) {
        result += text.substr(copied, found.start - copied);
        result += valueOf(found);
        copied = found.start + found.length;
    }
    result += text.substr(copied);
    return result;
}

/// Fills "{{0}}" with the first value, "{{1}}" with the second, and so on.
std::string formatText(std::string_view templateText, std::initializer_list<std::string_view> values);

constexpr std::string_view toBoolText(bool flag) {
    return flag ? "true" : "false";
}

/// The framework counts microseconds, the page milliseconds.
constexpr std::int64_t toPageTimestamp(std::int64_t time) {
    return time / 1000;
}

}  // namespace VaskelUnified
