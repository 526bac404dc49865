#include <gmock/gmock.h>
#include <halvane/HalvaneFactory.h>

#include "frame/StyleHelpers.h"
#include "messageviewer/Browser.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/LocalizedTexts.h"
#include "messageviewer/ParticipantCache/Participant.h"
#include "messageviewer/RequestHandler.h"
#include "support/FakeClient.h"
#include "utils/Json.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

// The page's contract is a document for the people who write a client's page. These tests hold it to
// the library's tables, and to what the library does where it keeps no table.

namespace VaskelUnified {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Texts = std::vector<std::string>;
using Words = std::set<std::string>;

const std::string& contract() {
    static const std::string text = [] {
        std::ifstream file(HALVANE_PAGE_CONTRACT);
        EXPECT_TRUE(file) << "cannot read " << HALVANE_PAGE_CONTRACT;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    return text;
}

/// The cells of each row of the table whose first line begins with `header`, below its rule.
std::vector<Texts> tableOf(std::string_view header) {
    const std::size_t start = contract().find(header);
    if (start == std::string::npos) {
        ADD_FAILURE() << "no table " << header;
        return {};
    }
    std::istringstream lines(contract().substr(start));
    std::vector<Texts> rows;
    std::string line;
    for (int skipped = 0; std::getline(lines, line) && line.starts_with('|');) {
        if (skipped < 2) {
            ++skipped;
            continue;
        }
        Texts cells;
        for (std::size_t from = 1, end = 0; (end = line.find('|', from)) != std::string::npos;
             from = end + 1) {
            const std::string cell = line.substr(from, end - from);
            cells.push_back(cell.substr(1, cell.size() - 2));
        }
        rows.push_back(cells);
    }
    return rows;
}

/// The paragraph that begins with `start`, up to the next empty line.
std::string paragraphOf(std::string_view start) {
    const std::size_t begin = contract().find(start);
    return begin == std::string::npos ? "" : contract().substr(begin, contract().find("\n\n", begin) - begin);
}

/// The texts between backticks, in order.
Texts backticked(std::string_view text) {
    Texts words;
    for (std::size_t open = 0; (open = text.find('`', open)) != std::string_view::npos;) {
        const std::size_t close = text.find('`', open + 1);
        words.emplace_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return words;
}

Words wordsOf(const Texts& texts) {
    return {texts.begin(), texts.end()};
}

/// The pieces of a cell that separates them with "; ", or none for the cell "none".
Texts listOf(const std::string& cell) {
    Texts pieces;
    for (std::size_t start = 0; cell != "none" && start <= cell.size();) {
        const std::size_t end = std::min(cell.find("; ", start), cell.size());
        pieces.push_back(cell.substr(start, end - start));
        start = end + 2;
    }
    return pieces;
}

// Calls

/// How each argument arrives: "string", or "bare flag" for a word of the script.
std::map<std::string, Texts> documentedCalls() {
    const Words forms = {"Base64", "raw", "flag", "number", "time", "JSON"};
    std::map<std::string, Texts> calls;
    for (const Texts& row : tableOf("| call |")) {
        Texts& arguments = calls[backticked(row[0]).at(0)];
        for (const std::string& argument : listOf(row[1])) {
            const std::string form =
                argument.substr(argument.rfind('(') + 1, argument.size() - argument.rfind('(') - 2);
            EXPECT_TRUE(forms.contains(form) || form == "bare flag") << row[0] << ": " << argument;
            arguments.push_back(form == "bare flag" ? form : "string");
        }
    }
    return calls;
}

TEST(PageContract, NamesEveryCallWithItsArguments) {
    std::map<std::string, Texts> calls;
    for (const auto& [name, text] : ScriptCallTemplates) {
        Texts& arguments = calls[std::string(text.substr(0, text.find('(')))];
        for (std::size_t at = text.find("{{"); at != std::string_view::npos; at = text.find("{{", at + 1)) {
            arguments.push_back(text[at - 1] == '\'' ? "string" : "bare flag");
        }
    }
    EXPECT_EQ(documentedCalls(), calls);
    EXPECT_EQ(tableOf("| call |").size(), 36U);
}

// Requests

TEST(PageContract, NamesEveryRequestWithTheMembersOfItsParamsInOrder) {
    std::vector<std::pair<std::string, Texts>> documented;
    for (const Texts& row : tableOf("| request |")) {
        documented.emplace_back(backticked(row[0]).at(0), backticked(row[1]));
    }
    std::vector<std::pair<std::string, Texts>> kinds;
    for (const auto& [name, serve, members] : JSRequestHandler::kRequestKinds) {
        kinds.emplace_back(name, Texts(members.begin(), std::ranges::find(members, nullptr)));
    }
    EXPECT_EQ(documented, kinds);
    EXPECT_EQ(documented.size(), 32U);
}

/// A "params" object with a value of each member's documented type.
std::string paramsOf(const std::string& cell) {
    const std::map<std::string, std::string> values = {
        {"string", R"("x")"},
        {"integer", "1"},
        {"boolean", "true"},
        {"array of strings", R"(["x"])"},
        {"array of objects", R"([{"fileid": "f", "messageid": "m", "fileidx": "0"}])"},
    };
    std::string params;
    for (std::size_t start = 0; cell != "none" && start < cell.size();) {
        const std::size_t end = std::min(cell.find(", ", start), cell.size());
        const std::string member = cell.substr(start, end - start);
        const std::string name = backticked(member).at(0);
        const std::string type = member.substr(name.size() + 3);
        EXPECT_TRUE(values.contains(type)) << member;
        params += (params.empty() ? "\"" : ", \"") + name + "\": " + values.at(type);
        start = end + 2;
    }
    return "{" + params + "}";
}

TEST(PageContract, RequestsWithTheDocumentedTypesLeadToTheCallbacksThatItNames) {
    const auto viewer = HalvaneFactory::getInstance()->createMessageViewer();
    const auto client = std::make_shared<Testing::RecordingCallback>();
    viewer->addMessageViewerCallback(client);
    viewer->setBrowserAdapter(std::make_shared<Testing::RecordingBrowser>());
    viewer->initialize();

    int forwarded = 0;
    for (const Texts& row : tableOf("| request |")) {
        const Texts callbacks = backticked(row[2]);
        // Rows that say more than the name of one callback are served by the viewer itself.
        if (callbacks.size() != 1 || row[2] != "`" + callbacks[0] + "`" || !callbacks[0].starts_with("on")) {
            continue;
        }
        const std::string request =
            R"({"name": ")" + backticked(row[0]).at(0) + R"(", "params": )" + paramsOf(row[1]) + "}";
        viewer->handleJavascriptRequest(request);
        EXPECT_THAT(client->take(), ElementsAre(StartsWith(callbacks[0] + "("))) << request;
        ++forwarded;
    }
    EXPECT_EQ(forwarded, 21);
}

// Markup

/// The functions that the templates' event handlers call, less the object `palvexEventHandle`.
Words templateHandlers() {
    Words handlers;
    for (const auto& [name, text] : getBuiltInTemplates()) {
        for (const std::string_view event : {"onclick=\"", "onmouseenter=\"", "onmouseleave=\""}) {
            for (std::size_t at = text.find(event); at != std::string_view::npos;
                 at = text.find(event, at + 1)) {
                std::string_view call = text.substr(at + event.size());
                for (const std::string_view prefix : {"return ", "palvexEventHandle."}) {
                    if (call.starts_with(prefix)) {
                        call.remove_prefix(prefix.size());
                    }
                }
                handlers.emplace(call.substr(0, call.find('(')));
            }
        }
    }
    return handlers;
}

Words templateClasses() {
    Words classes;
    for (const auto& [name, text] : getBuiltInTemplates()) {
        for (std::size_t at = text.find("class=\""); at != std::string_view::npos;
             at = text.find("class=\"", at + 1)) {
            const std::size_t begin = at + std::string_view("class=\"").size();
            std::istringstream words(std::string(text.substr(begin, text.find('"', begin) - begin)));
            for (std::string word; words >> word;) {
                if (!word.starts_with("{{")) {
                    classes.insert(word);
                }
            }
        }
    }
    return classes;
}

/// The name before each "=" of the templates, which write no other.
Words templateAttributes() {
    const auto isNamePart = [](char character) {
        return std::isalnum(static_cast<unsigned char>(character)) || character == '-';
    };
    Words attributes;
    for (const auto& [name, text] : getBuiltInTemplates()) {
        for (std::size_t at = text.find('='); at != std::string_view::npos; at = text.find('=', at + 1)) {
            std::size_t end = at;
            while (end > 0 && text[end - 1] == ' ') {
                --end;
            }
            std::size_t begin = end;
            while (begin > 0 && isNamePart(text[begin - 1])) {
                --begin;
            }
            attributes.emplace(text.substr(begin, end - begin));
        }
    }
    return attributes;
}

TEST(PageContract, NamesTheHandlersClassesAndAttributesOfTheMarkup) {
    Words handlers;
    for (const Texts& row : tableOf("| handler |")) {
        handlers.insert(backticked(row[0]).at(0));
    }
    EXPECT_EQ(handlers, templateHandlers());

    EXPECT_EQ(wordsOf(backticked(paragraphOf("Classes."))), templateClasses());

    Words attributes = wordsOf(backticked(paragraphOf("Attributes.")));
    for (const Texts& row : tableOf("| attribute |")) {
        attributes.insert(backticked(row[0]).at(0));
    }
    EXPECT_EQ(attributes, templateAttributes());
}

TEST(PageContract, NamesEveryPresenceWord) {
    Words words;
    for (std::int32_t code = -1; code <= 1000; ++code) {
        words.emplace(presenceCssClass(code));
    }
    const std::string sentence = paragraphOf("The classes of a message");
    EXPECT_EQ(wordsOf(backticked(sentence.substr(sentence.find("The presence words are")))), words);
}

// Texts

TEST(PageContract, NamesThePagesWordsWithTheNumbersThatTheLoaderIsAskedFor) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    for (std::int32_t number = 0; number < 200; ++number) {
        loader->strings[number] = "text " + std::to_string(number);
    }
    const auto page = std::make_shared<Testing::RecordingBrowser>();
    Browser(page).initLocalizedStrings(loader);
    const std::string script = page->take().at(0);
    const std::string text = script.substr(script.find('{'), script.rfind('}') - script.find('{') + 1);
    const Json words(json_loads(text.c_str(), 0, nullptr));
    ASSERT_TRUE(words) << script;

    std::map<std::string, std::string> sent;
    const char* member = nullptr;
    json_t* value = nullptr;
    json_object_foreach(words.get(), member, value) {
        sent[member] = json_string_value(value);
    }
    std::map<std::string, std::string> documented;
    for (const Texts& row : tableOf("| member | number |")) {
        documented[backticked(row[0]).at(0)] = "text " + row[1];
    }
    EXPECT_EQ(documented, sent);
}

TEST(PageContract, NamesEveryOtherTextWithItsEnglishDefault) {
    std::map<std::int32_t, std::string> documented;
    for (const Texts& row : tableOf("| number | English |")) {
        documented[std::stoi(row[0])] = row[1];
    }
    // A person's name is the one text that is not rendering's own.
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    loader->strings[5] = "Namenlos";
    EXPECT_EQ(Participant("a@example.com", "", loader).getDisplayName(), "Namenlos");
    EXPECT_EQ(Participant("a@example.com", "", nullptr).getDisplayName(), documented[5]);
    documented.erase(5);

    std::map<std::int32_t, std::string> texts;
    for (const LocalizedText& text : Text::kAll) {
        EXPECT_TRUE(texts.emplace(text.id, text.english).second) << text.id;
    }
    EXPECT_EQ(documented, texts);
}

}  // namespace
}  // namespace VaskelUnified
