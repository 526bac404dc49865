#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>

#include "HtmlAsBrowser.h"
#include "RenderFixture.h"

namespace VaskelUnified::Testing {
namespace {

using testing::Each;
using testing::ElementsAre;

/// The string literal that `script` passes after "(event, ", as a script engine reads it.
std::string handlerArgument(std::string_view script) {
    constexpr std::string_view kStart = "(event, '";
    const std::size_t start = script.find(kStart);
    if (start == std::string_view::npos) {
        return "(no argument)";
    }
    return decodeScriptString(script, start + kStart.size() - 1).value_or("(unterminated)");
}

/// What the page reads from the HTML: the value of every attribute named `name`, and the argument of
/// every handler that takes one.
struct ReadBack {
    std::vector<std::string> attributes;
    std::vector<std::string> handlerArguments;
};

void collect(xmlNode* node, std::string_view name, ReadBack& found) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            const std::string_view attributeName = reinterpret_cast<const char*>(attribute->name);
            if (attributeName == name) {
                found.attributes.push_back(attributeText(node, attribute));
            } else if (attributeName.starts_with("on")) {
                if (const std::string script = attributeText(node, attribute);
                    script.find("(event, '") != script.npos) {
                    found.handlerArguments.push_back(handlerArgument(script));
                }
            }
        }
        collect(node->children, name, found);
    }
}

ReadBack readBack(const std::string& html, std::string_view name) {
    const auto document = parseAsBrowser(html);
    ReadBack found;
    collect(xmlDocGetRootElement(document.get()), name, found);
    return found;
}

class IdReadBackTest : public RenderFixture {};

// References, quotes, markup, a backslash, line breaks and a line separator: whatever a page or a
// script might read as something else.
const std::string kAwkward = "&#39;x&amp;'\"<b>\\ \r\n\t\xE2\x80\xA8');f();//";

TEST_F(IdReadBackTest, ThePageReadsBackTheMessageIdEverywhere) {
    const std::string id = "m" + kAwkward;
    // The user's own message in the cloud has every place an id goes: container, id element, quote,
    // flag and delete items, and the resend and delete buttons.
    const ReadBack own = readBack(render({.id = id, .from = "me@example.com", .body = "x"}), "messageid");
    EXPECT_THAT(own.attributes, ElementsAre(id, id));
    EXPECT_THAT(own.handlerArguments, ElementsAre(id, id, id, id, id));

    const ReadBack unsupported =
        readBack(render({.id = id + "c", .kind = MessageKind::Command}), "messageid");
    EXPECT_THAT(unsupported.attributes, ElementsAre(id + "c", id + "c"));
}

TEST_F(IdReadBackTest, ThePageReadsBackTheSendersAndTheMentionedUris) {
    const std::string sender = "s" + kAwkward;
    const std::string mentioned = "t" + kAwkward;
    // As the text pipeline writes an attribute: line breaks and tabs as references too.
    std::string inBody = OstrimCoreUtils::XmlUtils::escapeXmlChars(mentioned);
    for (const auto& [character, reference] : {std::pair{"\r", "&#13;"}, {"\n", "&#10;"}, {"\t", "&#9;"}}) {
        OstrimCoreUtils::replaceAll(inBody, character, reference);
    }
    const ReadBack found =
        readBack(render({.id = "m1",
                         .from = sender,
                         .body = R"(<mention displayType="mention" type="person" uri=")" + inBody +
                                 R"(">T</mention>)"
                                 R"(<mention displayType="contactCard" uri=")" +
                                 inBody + R"(">T</mention>)"}),
                 "contactid");
    // Avatar, its picture and the name; then the mention, the card, the card's avatar and its picture.
    EXPECT_THAT(found.attributes,
                ElementsAre(sender, sender, sender, mentioned, mentioned, mentioned, mentioned));
}

TEST_F(IdReadBackTest, OrdinaryIdsStandAsTheyAre) {
    const std::string id = "Ab9@.:_-+/=";
    const std::string html = render({.id = id, .from = "me@example.com", .body = "x"});
    EXPECT_THAT(html, testing::HasSubstr(R"(messageid="Ab9@.:_-+/=")"));
    EXPECT_THAT(html, testing::HasSubstr(R"~(palvexEventHandle.deleteMessage(event, 'Ab9@.:_-+/=')")~"));
    EXPECT_THAT(readBack(html, "messageid").handlerArguments, Each(id));
}

}  // namespace
}  // namespace VaskelUnified::Testing
