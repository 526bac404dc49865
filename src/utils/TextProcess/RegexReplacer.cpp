#include "utils/TextProcess/RegexReplacer.h"

#include "utils/TextProcess/LinkExpressions.h"
#include "utils/TextProcess/TemplateFiller.h"
#include "utils/TextProcess/TextHelpers.h"

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace VaskelUnified::TextProcessUtil {
namespace {

using OstrimCoreUtils::XmlUtils::escapeXmlChars;

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view meetingHostSuffixes[] = {".meetings.example.com", "meet.example.net"};

bool isMeetingAddress(std::string_view text) {
    return std::ranges::any_of(meetingHostSuffixes,
                               [&](auto suffix) { return OstrimCoreUtils::endsWith(text, suffix); });
}

std::string_view matchedText(std::string_view text, const std::optional<ByteRange>& group) {
    return group ? group->in(text) : std::string_view();
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Whether the byte may belong to "[a-z]", which, ignoring case, also takes the long s and the Kelvin
/// sign.
constexpr bool mayBeLetter(char c) {
    constexpr std::string_view kFoldToAscii = "\xC5\xBF\xE2\x84\xAA";
    const char lower = OstrimCoreUtils::toAsciiLowercase(c);
    return (lower >= 'a' && lower <= 'z') || kFoldToAscii.find(c) != npos;
}

/// Whether `ending` and a colon stand anywhere in the text. For the reason above it holds no s and no k.
bool hasSchemeEndingIn(std::string_view text, std::string_view ending) {
    for (std::size_t colon = text.find(':', ending.size()); colon != npos;
         colon = text.find(':', colon + 1)) {
        if (OstrimCoreUtils::equalsIgnoringAsciiCase(text.substr(colon - ending.size(), ending.size()),
                                                     ending)) {
            return true;
        }
    }
    return false;
}

/// The first dot that the two first letters of a domain's ending may follow.
std::size_t findDomainDot(std::string_view text) {
    std::size_t dot = text.find('.');
    while (dot != npos &&
           !(dot + 2 < text.size() && mayBeLetter(text[dot + 1]) && mayBeLetter(text[dot + 2]))) {
        dot = text.find('.', dot + 1);
    }
    return dot;
}

bool mayHoldEmailAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    return at != npos && findDomainDot(text.substr(at)) != npos;
}

constexpr std::size_t anywhereIf(bool condition) {
    return condition ? 0 : npos;
}

/// Where a web scheme that ends at `colon` may begin, with a quote before it.
constexpr std::size_t earliestSchemeStart(std::size_t colon) {
    return colon - std::min(colon, std::string_view("'https").size() + 1);  // a long s has two bytes
}

/// The e-mail expression looks ahead for a colon from every position it tries, which is quadratic in a
/// sentence without spaces. So begin at the name before the first "@", unless a name has a prefix.
std::size_t earliestEmailStart(std::string_view text) {
    if (!mayHoldEmailAddress(text)) {
        return npos;
    }
    const auto mayBeInName = [](char c) {
        return mayBeLetter(c) || isDigit(c) || std::string_view(R"(._%+-\)").find(c) != npos;
    };
    std::size_t earliest = npos;
    for (std::size_t at = text.find('@'); at != npos; at = text.find('@', at + 1)) {
        std::size_t name = at;
        while (name > 0 && mayBeInName(text[name - 1])) {
            --name;
        }
        if (name == at) {
            continue;
        }
        if (text.substr(0, name).ends_with(':')) {
            return 0;
        }
        const std::size_t quote = name > 0 ? name - 1 : 0;
        earliest =
            std::min(earliest, text.substr(0, name).ends_with("://") ? earliestSchemeStart(name - 3) : quote);
    }
    return earliest;
}

/// The last punctuation before `end` that cannot be part of a host name, or else the start of the text.
std::size_t boundaryBefore(std::string_view text, std::size_t end) {
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto position = static_cast<std::int32_t>(end);
    while (position > 0) {
        UChar32 character = 0;
        U8_PREV(bytes, 0, position, character);
        if (u_ispunct(character) && character != '.' && character != '-' && character != '_') {
            break;
        }
    }
    return position;
}

/// The web expression too is quadratic in a sentence without spaces. So begin at the first scheme or
/// domain name, or at the quote before it; with three dots there may be an IPv4 address anywhere.
std::size_t earliestUrlStart(std::string_view text) {
    const auto dotBeforeDigit = [](char c, char next) { return c == '.' && isDigit(next); };
    if (std::ranges::count(text, '.') >= 3 &&
        std::ranges::adjacent_find(text, dotBeforeDigit) != text.end()) {
        return 0;
    }
    const std::size_t dot = findDomainDot(text);
    const std::size_t schemeEnd = text.find("://");
    return std::min(dot == npos ? npos : boundaryBefore(text, dot),
                    schemeEnd == npos ? npos : earliestSchemeStart(schemeEnd));
}

class RegexReplacerBaseImpl : public RegexReplacer {
public:
    std::string replace(std::string_view text, std::string_view linkText) const override {
        const std::size_t start = linkTemplate.empty() ? npos : earliestStart(text);
        if (start == npos) {
            return {};
        }
        const Match match = linkExpression.search(text, start);
        // No kind's expression can match nothing, but a link made of nothing would be a stray template.
        const bool isLink = match.found() && match.whole().begin != match.whole().end;
        return isLink ? doReplace(text, match, linkText) : std::string();
    }

    void setTemplate(const std::string& newTemplate) override { linkTemplate = newTemplate; }

protected:
    explicit RegexReplacerBaseImpl(const Expression& expression) : linkExpression(expression) {}

    /// A search costs far more than a glance. No link of this kind starts before the byte returned, and
    /// with `npos` there is none.
    virtual std::size_t earliestStart(std::string_view text) const = 0;

    /// The text with a link in place of `range`. Quotes, prefixes and punctuation stay where they are.
    std::string withLink(std::string_view text, ByteRange range, std::string_view target,
                         std::string_view shown) const {
        return escapeXmlChars(text.substr(0, range.begin)) + formatLink(target, shown) +
               escapeXmlChars(text.substr(range.end));
    }

    std::string withLink(std::string_view text, ByteRange range, std::string_view target) const {
        return withLink(text, range, target, range.in(text));
    }

private:
    std::string formatLink(std::string_view target, std::string_view shown) const {
        return fillTemplate(linkTemplate, {escapeXmlChars(target), escapeXmlChars(shown)});
    }

    const Expression& linkExpression;
    std::string linkTemplate;
};

/// A URI that starts a call.
class CallProtocolRegexReplacer : public RegexReplacerBaseImpl {
public:
    CallProtocolRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().callExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::CallProtocol; }

    std::size_t earliestStart(std::string_view text) const override {
        return anywhereIf(hasSchemeEndingIn(text, "tel") || hasSchemeEndingIn(text, "ip") ||
                          hasSchemeEndingIn(text, "tocall"));
    }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        return withLink(text, match.whole(), match.whole().in(text));
    }
};

/// A URI that starts a chat.
class ImProtocolRegexReplacer : public RegexReplacerBaseImpl {
public:
    ImProtocolRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().imExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::ImProtocol; }

    std::size_t earliestStart(std::string_view text) const override {
        return anywhereIf(mayHoldEmailAddress(text) &&
                          (hasSchemeEndingIn(text, "im") || hasSchemeEndingIn(text, "xmpp") ||
                           hasSchemeEndingIn(text, "imgroup")));
    }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        return withLink(text, match.whole(), percentEncodeUrl(unescapeJid(match.whole().in(text))));
    }
};

/// "tel:" with a number or an address.
class PhoneProtRegexReplacer : public RegexReplacerBaseImpl {
public:
    PhoneProtRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().phoneProtExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::PhoneProt; }

    std::size_t earliestStart(std::string_view text) const override {
        return anywhereIf(hasSchemeEndingIn(text, "tel"));
    }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        const auto& address = match.groups[1];
        const auto& number = match.groups[3];
        return withLink(text, match.whole(), matchedText(text, address ? address : number));
    }
};

/// A phone number by itself.
class PhoneNoProtRegexReplacer : public RegexReplacerBaseImpl {
public:
    PhoneNoProtRegexReplacer()
        : RegexReplacerBaseImpl(LinkExpressions::getInstance().phoneNoProtExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::PhoneNoProt; }

    std::size_t earliestStart(std::string_view text) const override {
        return anywhereIf(std::ranges::count_if(text, isDigit) >= 4);
    }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        const ByteRange number = *match.groups[2];
        return withLink(text, number, number.in(text));
    }
};

/// A path on a file server.
class UncLinkProtocolRegexReplacer : public RegexReplacerBaseImpl {
public:
    UncLinkProtocolRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().uncExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::UncLinkProtocol; }

    std::size_t earliestStart(std::string_view text) const override {
        return anywhereIf(text.find(R"(\\)") != npos || hasSchemeEndingIn(text, "file"));
    }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        constexpr std::string_view kScheme = "file:";
        const ByteRange path = match.groups[2] ? *match.groups[2] : *match.groups[3];
        std::string target(path.in(text));
        if (target.starts_with(kScheme)) {
            target.erase(0, kScheme.size());
        }
        std::ranges::replace(target, '\\', '/');
        return withLink(text, path, percentEncodeUrl(target));
    }
};

/// An e-mail address at the meeting service, which is called rather than written to.
class EmailYoralRegexReplacer : public RegexReplacerBaseImpl {
public:
    EmailYoralRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().emailExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::EmailYoral; }

    std::size_t earliestStart(std::string_view text) const override {
        return isMeetingAddress(text) ? earliestEmailStart(text) : npos;
    }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        if (match.groups[2] || !isMeetingAddress(text)) {
            return {};
        }
        return withLink(text, match.whole(), "dudozade://" + std::string(match.whole().in(text)));
    }
};

/// Any other e-mail address. After a web scheme it is a user and a host, and left to the next kind.
class EmailRegexReplacer : public RegexReplacerBaseImpl {
public:
    EmailRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().emailExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::Email; }

    std::size_t earliestStart(std::string_view text) const override { return earliestEmailStart(text); }

    std::string doReplace(std::string_view text, const Match& match, std::string_view) const override {
        if (match.groups[2] || isMeetingAddress(text)) {
            return {};
        }
        const ByteRange address = *match.groups[4];
        return withLink(text, address, address.in(text));
    }
};

/// A web address.
class UrlRegexReplacer : public RegexReplacerBaseImpl {
public:
    UrlRegexReplacer() : RegexReplacerBaseImpl(LinkExpressions::getInstance().urlExpression) {}
    RegexReplacerType getType() const override { return RegexReplacerType::Url; }

    std::size_t earliestStart(std::string_view text) const override { return earliestUrlStart(text); }

    std::string doReplace(std::string_view text, const Match& match,
                          std::string_view linkText) const override {
        const ByteRange range = *match.groups[2];
        const std::string_view address = range.in(text);
        const bool lacksScheme = match.groups[3] && !match.groups[4];
        const std::string target = (lacksScheme ? "http://" : "") + percentEncodeUrl(address);
        return withLink(text, range, target, linkText.empty() ? address : linkText);
    }
};

}  // namespace

std::vector<std::shared_ptr<RegexReplacer>> createRegexReplacers() {
    return {
        std::make_shared<CallProtocolRegexReplacer>(),    std::make_shared<ImProtocolRegexReplacer>(),
        std::make_shared<PhoneProtRegexReplacer>(),       std::make_shared<PhoneNoProtRegexReplacer>(),
        std::make_shared<UncLinkProtocolRegexReplacer>(), std::make_shared<EmailYoralRegexReplacer>(),
        std::make_shared<EmailRegexReplacer>(),           std::make_shared<UrlRegexReplacer>(),
    };
}

bool mayHoldLink(std::string_view text) {
    // A host has a dot, a scheme a colon, a path a backslash, and a phone number digits.
    return std::ranges::any_of(text, [](char c) { return c == '.' || c == ':' || c == '\\' || isDigit(c); });
}

}  // namespace VaskelUnified::TextProcessUtil
