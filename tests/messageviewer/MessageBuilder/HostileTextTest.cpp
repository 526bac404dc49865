/*
 * Puts awkward text into the fields a sender controls, renders messages, the readers row and the
 * saved transcript, and parses the HTML back to check what a browser would find in it. Three
 * recursive walks over the parsed tree serve the three tests: one reduces a page to its structure,
 * one gathers ids and handler arguments, and one gathers texts with their places. The tests
 * compare these with harmless pages, with the ids put in and with the display texts put in. Every
 * round adds messages to the fixture's chat, renders them and removes them before the next text.
 * The last two tests also record the places they met, so a place that is no longer rendered fails
 * them.
 */
#include <coreutils/XmlUtils.h>

#include <map>
#include <set>

#include "HtmlAsBrowser.h"
#include "RenderFixture.h"
#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"
#include "messageviewer/ReadersBuilder/ReadersBuilder.h"

namespace VaskelUnified::Testing {
namespace {

using OstrimCoreUtils::XmlUtils::escapeXmlChars;
using State = FileTransferState;
using testing::HasSubstr;
using namespace std::string_literals;

/// A handler with the contents of its string literals left out: what the script does, not what it
/// is given.
std::string scriptSkeleton(std::string_view script) {
    std::string skeleton;
    bool inString = false;
    for (std::size_t at = 0; at < script.size(); ++at) {
        const char c = script[at];
        // An escape takes the next character with it, so an escaped quote does not end the
        // literal: f('a\'b', 1) becomes f('', 1).
        if (inString && c == '\\') {
            ++at;
        } else if (c == '\'') {
            // The quotes themselves stay in the skeleton. A text that closed its literal early
            // would therefore show as extra quotes and as code after them.
            inString = !inString;
            skeleton += c;
        } else if (!inString) {
            skeleton += c;
        }
    }
    return skeleton;
}

// Walks a list of siblings and, through the recursion, their children; a null node adds nothing.
// Text nodes and plain attribute values are passed over, since those may differ between two pages.
// Only names, nesting, order and the skeletons of "on" handlers count.
void describe(xmlNode* node, std::string& outline) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        outline += "<" + std::string(reinterpret_cast<const char*>(node->name));
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            const std::string name = reinterpret_cast<const char*>(attribute->name);
            outline += " " + name;
            if (name.starts_with("on")) {
                outline += "=" + scriptSkeleton(attributeText(node, attribute));
            }
        }
        outline += ">";
        describe(node->children, outline);
        // The closing mark keeps nesting apart from sequence: an i inside a b gives <b><i></></>,
        // while an i after a b gives <b></><i></>.
        outline += "</>";
    }
}

/// The elements, their attributes and what their handlers do, as a browser's parser sees them.
std::string outlineOf(const std::string& html) {
    const auto document = parseAsBrowser(html);
    std::string outline;
    describe(xmlDocGetRootElement(document.get()), outline);
    return outline;
}

/// A file URL's text as the browser takes its path from it, each percent escape read as its byte.
std::string percentDecoded(std::string_view url) {
    std::string text;
    for (std::size_t at = 0; at < url.size(); ++at) {
        // An escape needs two characters after the percent sign, so "a%20b" gives "a b" and a
        // percent sign too near the end stays as it is. std::stoi throws if those characters do
        // not start with a number in hex.
        if (url[at] == '%' && at + 2 < url.size()) {
            text += static_cast<char>(std::stoi(std::string(url.substr(at + 1, 2)), nullptr, 16));
            at += 2;
        } else {
            text += url[at];
        }
    }
    return text;
}

/// What the page reads back, as a browser decodes it: every value of the id attributes, and the
/// first string argument of every handler, by the handler's name.
void readIds(xmlNode* node, std::multimap<std::string, std::string>& ids) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            const std::string name = reinterpret_cast<const char*>(attribute->name);
            const std::string value = attributeText(node, attribute);
            if (name == "src" && std::string_view(reinterpret_cast<const char*>(node->name)) == "img") {
                ids.emplace(name, value.starts_with("file://") ? percentDecoded(value.substr(7)) : value);
            } else if (name == "messageid" || name == "fileid" || name == "contactid") {
                ids.emplace(name, value);
            } else if (name.starts_with("on") && value.find('\'') != std::string::npos) {
                // The handler's name lies between the last dot before the first parenthesis and
                // that parenthesis. For a.fileClicked('x') the parenthesis is at 13 and the dot at
                // 1, which gives the 11 characters from 2 on. Without a dot, rfind returns npos,
                // the unsigned sums wrap round, and the name starts at 0.
                const std::size_t call = value.find('(');
                const std::string handler =
                    value.substr(value.rfind('.', call) + 1, call - value.rfind('.', call) - 1);
                // A literal that never closes still gets an entry, with a value that matches none
                // of the ids, so the comparison fails instead of being skipped.
                ids.emplace(handler, decodeScriptString(value, value.find('\'')).value_or("(unterminated)"));
            }
        }
        readIds(node->children, ids);
    }
}

// The map holds copies of the strings, so it stays valid after the parsed document is gone.
std::multimap<std::string, std::string> idsOf(const std::string& html) {
    const auto document = parseAsBrowser(html);
    std::multimap<std::string, std::string> ids;
    readIds(xmlDocGetRootElement(document.get()), ids);
    return ids;
}

/// A text as a browser reads it from the page, and where it stands: the class of the nearest element
/// that has one, and for the value of an attribute "@" and the attribute's name after it.
struct ShownText {
    std::string place;
    std::string text;
};

// Appends in document order, an element's attributes before its children. For a div of class "a"
// that holds <p title="t">x</p>, the result is "a@class" with "a", "a@title" with "t", then "a"
// with "x".
void readTexts(xmlNode* node, const std::string& place, std::vector<ShownText>& texts) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE) {
            texts.push_back({place, reinterpret_cast<const char*>(node->content)});
        }
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        const xmlAttr* const classAttribute = xmlHasProp(node, reinterpret_cast<const xmlChar*>("class"));
        // An element without a class passes on the place it was given. The class attribute is
        // taken whole, so an element with two classes has both names in its place.
        const std::string inner = classAttribute ? attributeText(node, classAttribute) : place;
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            const std::string name = reinterpret_cast<const char*>(attribute->name);
            const std::string value = attributeText(node, attribute);
            // File URLs are decoded so that a file name inside one can be compared with the text
            // as it was put in.
            texts.push_back({inner + "@" + name,
                             name == "src" && value.starts_with("file:") ? percentDecoded(value) : value});
        }
        readTexts(node->children, inner, texts);
    }
}

std::vector<ShownText> textsOf(const std::string& html) {
    const auto document = parseAsBrowser(html);
    std::vector<ShownText> texts;
    readTexts(xmlDocGetRootElement(document.get()), "", texts);
    return texts;
}

/// `text` as the text pipeline leaves it in a body: with U+FFFD for each control that XML forbids.
std::string asXmlText(std::string_view text) {
    // The loop has no step of its own: readUtf8 moves the position past each character it reads.
    // "a", U+0001, tab, "b" becomes "a", U+FFFD, tab, "b". U+007F and the C1 controls pass
    // unchanged.
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = OstrimCoreUtils::readUtf8(text, at);
        const bool allowed = c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        OstrimCoreUtils::appendUtf8(result, allowed ? c : OstrimCoreUtils::kReplacementCharacter);
    }
    return result;
}

/// Each kind of message, the readers and the transcript, with `text` in every field that a sender
/// chooses.
class HostileTextTest : public RenderFixture {
protected:
    // Returns the pages in a fixed order that callers compare by index: for each of the four modes
    // the nine messages and then the readers row, and the transcript last, 41 pages in all.
    std::vector<std::string> pages(const std::string& text) {
        const std::string uri = text + "@example.com";
        const std::string other = text + "@other.example";
        auto contact = services.contacts->contact(uri, text);
        contact->initials = text;
        contact->externalDomain.set(text);
        services.contacts->contact(other, text);
        chat->settings.space = true;
        // The body is itself markup, so here the text must be made valid XML first: controls
        // replaced, then special characters escaped. The other fields take it raw.
        const std::string mention = escapeXmlChars(asXmlText(text));
        const std::string body = R"(<p>hi <mention displayType="mention" type="person" uri=")" + mention +
                                 R"(">)" + mention + R"(</mention><mention displayType="contactCard" uri=")" +
                                 mention + R"(">)" + mention + "</mention></p>";
        const std::vector<InMemory::Message> messages = {
            {.id = text + "1", .from = uri, .name = text, .body = body, .label = InMemory::Label{text}},
            {.id = text + "2", .from = uri, .name = text, .body = "x", .sendFailed = true},
            {.id = text + "3",
             .from = uri,
             .information = InformationType::SendingFailure,
             .parameter = text},
            {.id = text + "4",
             .from = uri,
             .information = InformationType::ConversationTitleUpdatedMessage,
             .parameter = text},
            {.id = text + "5",
             .from = uri,
             .event = ParticipantEventType::Joined,
             .subject = other,
             .subjectName = text},
            {.id = text + "6",
             .parent = text + "1",
             .from = uri,
             .event = ParticipantEventType::Left,
             .subject = other},
            {.id = text + "7",
             .from = uri,
             .text = text,
             .body = body,
             .files = {{.id = text,
                        .name = text,
                        .localPath = text,
                        .state = State::UploadFailed,
                        .error = FileTransferError::ServiceUnavailable},
                       {.id = text + "b", .name = text + ".png", .thumbnail = InMemory::Thumbnail{1, 1}}}},
            {.id = text + "8",
             .from = uri,
             .files = {{.id = text, .name = text, .localPath = text, .type = FileType::ScreenCapture}}},
            {.id = text + "9",
             .from = uri,
             .files = {{.id = text,
                        .name = text,
                        .type = FileType::SharePoint,
                        .storage = FileStorageKind::Cloud}}},
        };
        // The list is kept because the same messages are rendered in every mode, then in the
        // transcript, and are finally removed by their ids.
        const MessageList added = chat->addAll(messages);
        chat->setReaders({uri, other});
        std::vector<std::string> htmls;
        for (const BuilderMode mode :
             {BuilderMode::Xmpp, BuilderMode::Cloud, BuilderMode::Basic, BuilderMode::BasicCloud}) {
            for (const auto& message : *added) {
                // Each message is rendered in a list of its own, so that one page stands for one
                // message and a failure points to it.
                htmls.push_back(builder(mode).buildMessages(
                    std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(1, message)));
            }
            ReadersBuilder readers(mode);
            readers.setParticipantCache(participants);
            htmls.push_back(readers.getVisibleReadersHTML(chat->getReaders()));
        }
        htmls.push_back(AutoSaveBuilder(loader, chat).getMessagesHTML(added));
        // A test calls this method several times on one chat, so the messages leave it only after
        // the last page is built and before the next text comes.
        for (const auto& message : *added) {
            chat->remove(message->getMessageId());
        }
        return htmls;
    }
};

TEST_F(HostileTextTest, SendersCannotAddElementsAttributesOrScript) {
    const std::vector<std::string> harmless = pages("ann");
    // The second text needs its s suffix: it has a NUL after its first character, where a plain
    // literal converted to a string would end.
    const std::string texts[] = {
        R"("x'><img src=x onerror=f()> ');f();//\&lt;b&gt; "y)",
        // Controls, which XML does not allow and HTML reads in its own ways.
        "a\0\x01\x08\x0B\x0C\x1B\x1F\x7F\r\n\t&#x1;&#0;\u0080\u009F<b>"s,
    };
    for (const std::string& text : texts) {
        const std::vector<std::string> hostile = pages(text);
        // This must hold before the loop, which uses the harmless pages' count to index both
        // lists.
        ASSERT_EQ(harmless.size(), hostile.size());
        for (std::size_t page = 0; page < harmless.size(); ++page) {
            // Only the readers rows, at 9, 19, 29 and 39, may be empty. Two empty pages would have
            // equal outlines and prove nothing. Adding a message to pages() changes the ten in
            // this check.
            EXPECT_FALSE(harmless[page].empty() && page % 10 != 9) << page;
            EXPECT_EQ(outlineOf(hostile[page]), outlineOf(harmless[page])) << hostile[page];
        }
    }
}

TEST_F(HostileTextTest, ThePageReadsBackEveryIdExactlyAsTheFrameworkGaveIt) {
    // Some ids already look like escaped text: "&#39;x" must come back as those six characters,
    // not as a quote and an x. The last one holds U+0085, line breaks and U+2028, which can change
    // on their way through HTML or a script string.
    const std::string ids[] = {
        "plain-1.2@x/y:z=+_",
        "&#39;x",
        "a&amp;b&lt;c&#x41;",
        R"(');f();//\"q")",
        "\xC3\xA9\xC2\x85\xE2\x82\xAC \r\n\t\xE2\x80\xA8!",
    };
    // Gathered over all ids and modes, for the check after the loop.
    std::set<std::string> places;
    for (const std::string& id : ids) {
        const std::string uri = id + "@example.com";
        const std::string other = id + "@other.example";
        services.contacts->contact(uri, "Bob");
        chat->settings.space = true;
        const std::vector<InMemory::Message> messages = {
            {.id = id + "1", .from = uri, .body = "x", .sendFailed = true},
            {.id = id + "2", .from = uri, .information = InformationType::SendingFailure},
            {.id = id + "3", .from = uri, .information = InformationType::RoomCreated},
            {.id = id + "4", .from = uri, .information = InformationType::NoMoreMessages},
            {.id = id + "5", .from = uri, .event = ParticipantEventType::Joined, .subject = other},
            {.id = id + "6", .parent = id + "1", .from = uri, .event = ParticipantEventType::Left},
            {.id = id + "7", .from = uri, .files = {{.id = id, .name = "a.txt"}}},
            {.id = id + "8",
             .from = uri,
             .files = {{.id = id, .localPath = "/" + id, .type = FileType::ScreenCapture}}},
            {.id = id + "9", .from = uri, .files = {{.id = id, .storage = FileStorageKind::Cloud}}},
        };
        const MessageList added = chat->addAll(messages);
        chat->setReaders({uri, other});
        for (const BuilderMode mode : {BuilderMode::Xmpp, BuilderMode::Cloud, BuilderMode::BasicCloud}) {
            for (const auto& message : *added) {
                const std::string html = builder(mode).buildMessages(
                    std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(1, message));
                const auto found = idsOf(html);
                EXPECT_TRUE(found.contains("messageid")) << html;
                for (const auto& [place, value] : found) {
                    places.insert(place);
                    // Messages carry the id with a digit added and files carry it bare, so a
                    // handler that was given the wrong one of the two fails here. The suffix
                    // "Message" covers resendMessage and deleteMessage.
                    if (place == "messageid" || place.ends_with("Message")) {
                        EXPECT_EQ(value, message->getMessageId()) << place << " in " << html;
                    } else if (place == "contactid") {
                        EXPECT_THAT(value, testing::AnyOf(uri, other, "")) << html;
                    } else if (place == "fileid" || place == "fileAction" || place.ends_with("Clicked")) {
                        EXPECT_EQ(value, id) << place << " in " << html;
                    }
                }
            }
        }
        ReadersBuilder readers(BuilderMode::Cloud);
        readers.setParticipantCache(participants);
        const std::string row = readers.getVisibleReadersHTML(chat->getReaders());
        EXPECT_THAT(idsOf(row), testing::Contains(testing::Pair("contactid", other))) << row;
        const auto transcript = idsOf(AutoSaveBuilder(loader, chat).getMessagesHTML(added));
        // ElementsAre allows no other entry: the transcript's one image comes from the screen
        // capture, the only file here with a local path, and no id or quoted handler argument may
        // appear.
        EXPECT_THAT(transcript, testing::ElementsAre(testing::Pair("src", "/" + id)));
        for (const auto& message : *added) {
            chat->remove(message->getMessageId());
        }
    }
    // The branches above compare only what they find. This makes sure that each of these places
    // was found at least once.
    EXPECT_THAT(places,
                testing::IsSupersetOf({"messageid", "contactid", "fileid", "fileClicked", "fileAction",
                                       "onShareFileClicked", "resendMessage", "deleteMessage"}));
}

TEST_F(HostileTextTest, DisplayTextsShowTheirC1ControlsAsTheVeryCharacters) {
    // What a browser reads for references to C1 controls: the fault that this test would catch.
    const std::vector<ShownText> read = textsOf(R"(<p title="&#x80;&#X85;">&#153;&#x81;&#x99</p>)");
    // One entry for the title and one for the text, the attribute first. The references cover both
    // cases of x, decimal 153, which is 0x99, and a last one without a semicolon.
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].text, "\u20AC\u2026");
    EXPECT_EQ(read[1].text, "\u2122\u0081\u2122");

    // Builds one name with all 32 C1 controls between "Ann" and "Lee", so that losing or changing
    // a single one breaks the match.
    std::string everyControl = "Ann";
    for (char32_t control = 0x80; control <= 0x9F; ++control) {
        OstrimCoreUtils::appendUtf8(everyControl, control);
    }
    const std::string texts[] = {
        "Ann\u0080\u0085\u0099",
        everyControl + "Lee",
        "Ann \u00E9\u009F<\u0081 \u4E2D",
    };
    for (const std::string& text : texts) {
        std::set<std::string> places;
        for (const std::string& page : pages(text)) {
            for (const auto& [place, shown] : textsOf(page)) {
                // "Ann" holds no control, so it is still found where the rest was changed, and the
                // check below then fails. Every text in the list has to start with it.
                if (shown.find("Ann") == std::string::npos) {
                    continue;
                }
                // Wherever the text begins, all of it stands, its controls as they were.
                EXPECT_THAT(shown, HasSubstr(text)) << place << " in " << page;
                places.insert(place);
            }
        }
        // Names, the label, mentions, file names, notices, the readers row and the transcript.
        EXPECT_THAT(places, testing::IsSupersetOf(
                                {"actor", "avatarContainer incoming@aria-label", "externalDomain",
                                 "securityLabel", "text", "text@aria-label", "contactCardActor", "fileName",
                                 "fileName@tooltip", "fileErrorText", "statusText", "message eventMessage",
                                 "avatarContainer reader@tooltip", "avatarContainer reader@aria-label",
                                 "buddyName", "FT-filename", "FT-warningdetails", "msgText normalMsgText"}))
            << text;
    }
}

}  // namespace
}  // namespace VaskelUnified::Testing
