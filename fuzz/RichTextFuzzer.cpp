// Whatever a stranger sends, the result runs no script, fetches nothing and leaves no element open.
//
// The result goes to a browser, so it is judged as HTML, and by rules of this file's own: it must keep to
// a small part of the syntax, which HTML and XML read alike.

#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>
#include <logging/VaskelLog.h>

#include <boost/regex.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace VaskelUnified {
namespace {

using namespace OstrimCoreUtils;

boost::regex pattern(const char* source) {
    return boost::regex(source, boost::regex::icase | boost::regex::no_mod_m);
}

const boost::regex kTag = pattern(R"(<(/?)(\w++)((?: [a-z]++="[^"]*+")*+) ?(/?)>)");
const boost::regex kAttribute = pattern(R"re( ([a-z]++)="([^"]*+)")re");
const boost::regex kInertElement = pattern(
    "span|font|a|br|strong|em|u|div|table|tbody|tr|td|h[1-6]|b|p|i|blockquote|ol|li|ul|pre|code|img|mention");
const boost::regex kVoidElement = pattern("br|img");
const boost::regex kHeading = pattern("h[1-6]");
/// What holds nothing but table parts and white space.
const boost::regex kBetweenTableParts = pattern("table|tbody|tr");
const boost::regex kParagraph = pattern("p");
const boost::regex kListItem = pattern("li");
/// What the HTML parser ends an open paragraph before.
const boost::regex kClosesParagraph = pattern("div|table|h[1-6]|p|blockquote|ol|li|ul|pre");
/// What keeps a paragraph outside it out of that parser's reach.
const boost::regex kBoundsButtonScope = pattern("table|td");
/// What keeps a list item outside it out of that parser's reach for one that starts inside.
const boost::regex kStopsItemSearch = pattern("table|tbody|tr|td|h[1-6]|blockquote|ol|li|ul|pre");
const boost::regex kInertAttribute = pattern("style|href|src|alt|uri");
const boost::regex kScriptAddress = pattern("(javascript|vbscript|data):.*");
const boost::regex kFontDeclaration = pattern(R"(\s*font(-family)?\s*:[^:]*)");
const boost::regex kActiveDeclaration =
    pattern(R"(\\|/\*|(url|src|image|image-set|expression)\(|(^|[\s}])position\s*:)");

bool isInertStyle(const std::string& style) {
    std::vector<std::string> declarations;
    split(style, declarations, ";");
    // No value of a font property fetches anything.
    return std::ranges::all_of(declarations, [](const std::string& declaration) {
        return regex_match(declaration, kFontDeclaration) || !regex_search(declaration, kActiveDeclaration);
    });
}

bool isInert(const std::string& element, const std::string& attribute, std::string value) {
    if (attribute == "href") {
        std::erase_if(value, [](unsigned char character) { return character <= ' '; });  // as a browser does
        return !regex_match(value, kScriptAddress);
    }
    if (attribute == "src") {
        return element == "img" && value == "face.png";
    }
    return attribute == "style" ? isInertStyle(value) : regex_match(attribute, kInertAttribute);
}

/// Where a browser's HTML parser would place an element of that name, or text where the name is empty,
/// otherwise than the XML tree has it: so that a body in a cell of the transcript adds no row or cell to
/// it, and no heading grows inside another.
std::string findMisplaced(const std::vector<std::string>& open, const std::string& name) {
    const std::string parent = open.empty() ? "the body" : open.back();
    const bool fits = name == "tbody" ? parent == "table"
                      : name == "tr"  ? parent == "table" || parent == "tbody"
                      : name == "td"  ? parent == "tr"
                                      : !regex_match(parent, kBetweenTableParts);
    if (!fits) {
        return (name.empty() ? "text" : name) + " in " + parent;
    }
    const auto isHeading = [](const std::string& each) { return regex_match(each, kHeading); };
    if (isHeading(name) && std::ranges::any_of(open, isHeading)) {
        return "a heading in a heading";
    }
    // The HTML parser ends a paragraph at a block inside it, and a list item at the next one in its reach.
    const auto inReach = [&](const boost::regex& wanted, const boost::regex& bound) {
        for (auto each = open.rbegin(); each != open.rend(); ++each) {
            if (regex_match(*each, wanted)) {
                return true;
            }
            if (regex_match(*each, bound)) {
                return false;
            }
        }
        return false;
    };
    if (regex_match(name, kClosesParagraph) && inReach(kParagraph, kBoundsButtonScope)) {
        return name + " in a paragraph";
    }
    return name == "li" && inReach(kListItem, kStopsItemSearch) ? "a list item in a list item" : "";
}

/// What is wrong with the markup, or nothing.
std::string findFault(const std::string& html) {
    std::vector<std::string> open;
    for (auto at = html.begin(), textBegin = html.begin();
         (at = std::find(at, html.end(), '<')) != html.end(); textBegin = at) {
        if (std::string_view(textBegin, at).find_first_not_of(" \t\n\r\f") != std::string_view::npos) {
            if (std::string misplaced = findMisplaced(open, ""); !misplaced.empty()) {
                return misplaced;
            }
        }
        boost::smatch tag;
        if (!regex_search(at, html.end(), tag, kTag, boost::match_continuous)) {
            return "a \"<\" that starts no plain tag";
        }
        at = tag[0].second;
        const std::string name = toAsciiLowercase(tag.str(2));
        if (!regex_match(name, kInertElement)) {
            return "the element " + name;
        }
        if (tag.length(1) == 0) {
            if (std::string misplaced = findMisplaced(open, name); !misplaced.empty()) {
                return misplaced;
            }
            if (name == "pre" && tag.length(4) == 0 && at != html.end() && (*at == '\n' || *at == '\r')) {
                return "a line break that a browser drops after pre";
            }
        }
        for (boost::sregex_iterator each(tag[3].first, tag[3].second, kAttribute), end; each != end; ++each) {
            if (!isInert(name, toAsciiLowercase(each->str(1)), XmlUtils::unescapeXmlChars(each->str(2)))) {
                return "the attribute" + each->str();
            }
        }
        if (regex_match(name, kVoidElement)) {
            continue;
        }
        if (tag.length(1) == 0) {
            open.push_back(name);  // also for <b/>
        } else if (open.empty() || open.back() != name) {
            return "a stray end of " + name;
        } else {
            open.pop_back();
        }
    }
    return open.empty() ? "" : "an open " + open.back();
}

struct Client {
    Client() {
        VaskelLog_setSink([](const VaskelLogRecord&) {});
        services.config->set("ENABLE_REFORMATTING_INCOMING_MESSAGE", "1");
        const std::string link = R"(<a href="$1">$2</a>)";
        processor->setUrlTemplate(link);
        processor->setEmailTemplate(link);
        processor->setPhoneTemplate(link);
        processor->setCallTemplate(link);
        processor->setImTemplate(link);
        processor->setFileLinkTemplate(link);
        processor->setContactMentionTemplate(R"(<mention uri="$1">$3</mention>)");
        processor->setStaticEmoticonTemplate(R"(<img alt="$1" src="$2"/>)");
        processor->setAnimatedEmoticonTemplate(R"(<img alt="$1" src="$2"/>)");
        for (const char* key : {":)", ";)", ":/", "<3", ">:(", ":'(", "(y)"}) {
            processor->addEmoticon(key, "face.png", "");
        }
    }

    InMemory::Services services;
    std::shared_ptr<TextProcessor> processor = HalvaneFactory::getInstance()->getTextProcessor();
    std::shared_ptr<EmoticonRichTextReplaceCallback> pipeline =
        services.conversations->textCallbacks->all().front();
};

void check(const std::string& input, const std::string& output) {
    if (const std::string fault = findFault(output); !fault.empty()) {
        std::cerr << "Found " << fault << "\n in:  " << input << "\n out: " << output << '\n';
        std::abort();
    }
}

void fuzz(const std::string& input) {
    static const Client client;
    // The length picks the settings, so that every seed is just a message.
    client.processor->setHyperlinkOption(input.size() % 2 == 1);
    const std::string output =
        client.pipeline->preprocessRichText(input, false, input.size() % 3 == 0, input.size() % 5 == 0);
    check(input, output);
    check(input, client.processor->removeStyleAttributes(output));

    // These promise only to come back.
    client.pipeline->replaceContactMentions(input);
    client.pipeline->replaceHyperlinksInXhtml(input);
    client.pipeline->replaceEmoticons(input);
    client.pipeline->preprocessRichText(input, true, false, false);
}

}  // namespace
}  // namespace VaskelUnified

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VaskelUnified::fuzz(std::string(data, data + size));
    return 0;
}
