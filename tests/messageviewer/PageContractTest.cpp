/*
 * Holds the written page contract to what the library has and does. The document is read once, and
 * small readers cut its tables, paragraphs and backticked words into strings. The tests compare
 * these with the library's own tables and templates, or with what comes out when they drive the
 * browser wrapper, the request handler and a whole viewer. The comparisons mostly run over
 * complete maps, sets or lists, so an entry too many fails like one that is missing. The
 * document's wording, such as the header of a table or the first words of a paragraph, is what the
 * readers search for, and has to change together with them.
 */
#include <gmock/gmock.h>
#include <halvane/HalvaneFactory.h>
#include <inmemory/Services.h>

#include "frame/StyleHelpers.h"
#include "messageviewer/Browser.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/LocalizedTexts.h"
#include "messageviewer/ParticipantCache/Participant.h"
#include "messageviewer/RequestHandler.h"
#include "support/FakeClient.h"
#include "utils/Json.h"
#include "utils/TextProcess/TextProcessorImpl.h"

#include <algorithm>
#include <fstream>
#include <functional>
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

// Loads the document on the first call and keeps it for the later ones. If the file cannot be
// opened, the failure is reported in the test that asked first; the text is then empty, and the
// table lookups of later tests fail in turn.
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
    // An unknown header yields a failure and no rows, so a caller's loop simply does not run and
    // the message names the table that was looked for.
    if (start == std::string::npos) {
        ADD_FAILURE() << "no table " << header;
        return {};
    }
    std::istringstream lines(contract().substr(start));
    std::vector<Texts> rows;
    std::string line;
    // The table ends at the first line that does not start with a bar, so an empty line or a
    // paragraph closes it.
    for (int skipped = 0; std::getline(lines, line) && line.starts_with('|');) {
        // The first two lines are the header and the rule beneath it.
        if (skipped < 2) {
            ++skipped;
            continue;
        }
        Texts cells;
        // Starts behind the leading bar and takes the text up to each next one, so "| a | b |"
        // gives " a " and " b ". A bar inside a cell would split it in two.
        for (std::size_t from = 1, end = 0; (end = line.find('|', from)) != std::string::npos;
             from = end + 1) {
            const std::string cell = line.substr(from, end - from);
            // Drops one character from each end, so every cell needs a space on both sides. Wider
            // padding would stay in the text and spoil the comparisons.
            cells.push_back(cell.substr(1, cell.size() - 2));
        }
        rows.push_back(cells);
    }
    return rows;
}

/// The paragraph that begins with `start`, up to the next empty line.
std::string paragraphOf(std::string_view start) {
    const std::size_t begin = contract().find(start);
    // Without an empty line behind it, the paragraph runs to the end of the document, because the
    // length is then larger than what is left. A start that is not found gives an empty string.
    return begin == std::string::npos ? "" : contract().substr(begin, contract().find("\n\n", begin) - begin);
}

/// The texts between backticks, in order.
Texts backticked(std::string_view text) {
    Texts words;
    // Pairs each opening backtick with the next one and goes on behind it, so the backticks of a
    // text must come in pairs. Callers that need one word take it with at(0), which throws for a
    // cell that has none.
    for (std::size_t open = 0; (open = text.find('`', open)) != std::string_view::npos;) {
        const std::size_t close = text.find('`', open + 1);
        words.emplace_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return words;
}

// Drops order and repetition, for the parts of the contract that may name a word anywhere and more
// than once.
Words wordsOf(const Texts& texts) {
    return {texts.begin(), texts.end()};
}

/// The pieces of a cell that separates them with "; ", or none for the cell "none".
Texts listOf(const std::string& cell) {
    Texts pieces;
    // For "a; b" the first piece ends at 1 and the second starts at 3 and ends at the cell's end,
    // 4; the next start, 6, is past it and stops the loop. An empty cell gives one empty piece,
    // which is why a call without arguments has to say "none".
    for (std::size_t start = 0; cell != "none" && start <= cell.size();) {
        const std::size_t end = std::min(cell.find("; ", start), cell.size());
        pieces.push_back(cell.substr(start, end - start));
        start = end + 2;
    }
    return pieces;
}

// Calls

/// The form of each argument of each call, as the table of calls gives it.
std::map<std::string, Texts> documentedCalls() {
    Words forms;
    for (const Texts& row : tableOf("| form |")) {
        forms.insert(row[0]);
    }
    std::map<std::string, Texts> calls;
    for (const Texts& row : tableOf("| call |")) {
        // Creates the entry even when the list of arguments is "none", so that a call without
        // arguments takes part in the comparisons too.
        Texts& arguments = calls[backticked(row[0]).at(0)];
        for (const std::string& argument : listOf(row[1])) {
            // The form stands in the last pair of brackets: "id (raw)" has its bracket at 3 and a
            // size of 8, which leaves the three letters of "raw". Searching from the end lets the
            // words before it contain brackets of their own.
            const std::size_t open = argument.rfind('(');
            const std::string form = argument.substr(open + 1, argument.size() - open - 2);
            // The table of forms is the vocabulary for the table of calls. A form that it does not
            // define is reported with its row and still recorded.
            EXPECT_TRUE(forms.contains(form)) << row[0] << ": " << argument;
            arguments.push_back(form);
        }
    }
    return calls;
}

TEST(PageContract, NamesEveryCallWithItsArguments) {
    std::map<std::string, Texts> calls;
    for (const auto& [name, text] : ScriptCallTemplates) {
        Texts& arguments = calls[std::string(text.substr(0, text.find('(')))];
        // Each placeholder is one argument. The character before it tells its kind: an apostrophe
        // means that the script sends a string, anything else a bare flag.
        for (std::size_t at = text.find("{{"); at != std::string_view::npos; at = text.find("{{", at + 1)) {
            arguments.push_back(text[at - 1] == '\'' ? "string" : "bare flag");
        }
    }
    // A template shows only whether an argument is quoted. The documented forms are therefore
    // reduced to the same two kinds, with Base64, numbers, times and the rest all becoming
    // "string".
    std::map<std::string, Texts> documented = documentedCalls();
    for (auto& [name, forms] : documented) {
        for (std::string& form : forms) {
            form = form == "bare flag" ? form : "string";
        }
    }
    EXPECT_EQ(documented, calls);
    // Counts rows, not entries of the map, where two rows for the same call without arguments
    // would merge into one.
    EXPECT_EQ(tableOf("| call |").size(), 36U);
}

/// The name of a call, and its arguments as the script writes them, a string with its quotes.
std::pair<std::string, Texts> parseCall(std::string_view script) {
    const std::size_t open = script.find('(');
    Texts arguments;
    for (std::size_t at = open + 1; at < script.size() && script[at] != ')';) {
        // An argument without quotes ends at the next comma or closing bracket.
        std::size_t end = script.find_first_of(",)", at);
        // A quoted argument may itself contain commas and brackets, as JSON does, so it is
        // followed to its closing apostrophe. A backslash skips the character after it, which
        // keeps an escaped apostrophe from ending the string.
        if (script[at] == '\'') {
            for (end = at + 1; end < script.size() && script[end] != '\'';
                 end += script[end] == '\\' ? 2 : 1) {
            }
            // Takes the closing apostrophe along. The quotes stay part of the argument because
            // they alone tell the flag "'true'" from the bare flag "true".
            ++end;
        }
        arguments.emplace_back(script.substr(at, end - at));
        at = script.find_first_not_of(", ", end);
    }
    return {std::string(script.substr(0, open)), arguments};
}

TEST(PageContract, GivesTheFormInWhichEachArgumentArrives) {
    // Each text is "é'", a raw text that the script escapes and whose Base64 is "w6kn"; each number is
    // 5000, which as a time of microseconds arrives as 5 milliseconds; each flag is true. The one argument
    // that is always the same is the state "copyOrRefresh".
    const std::string text = "é'";
    const std::map<std::string, std::string> forms = {
        {"'w6kn'", "Base64"}, {R"('é\'')", "raw"},   {"'true'", "flag"},         {"'5000'", "number"},
        {"'5'", "time"},      {"true", "bare flag"}, {"'copyOrRefresh'", "raw"},
    };
    // JSON is known by its opening bracket, whatever it contains; every other form must match its
    // sample exactly. An unexpected argument is returned with its text, so that the failed
    // comparison shows what was sent.
    const auto formOf = [&](const std::string& argument) {
        if (argument.starts_with("'{") || argument.starts_with("'[")) {
            return std::string("JSON");
        }
        return forms.contains(argument) ? forms.at(argument) : "unknown: " + argument;
    };
    const std::function<void(Browser&)> calls[] = {
        [&](Browser& page) { page.loadConversation(text, true, text, text, 5000, text, text, true); },
        [&](Browser& page) { page.addMessages(text, text, text); },
        [&](Browser& page) { page.addMessagesAtTime(text, text, 5000); },
        [&](Browser& page) { page.updateMessage(text, text, text); },
        [&](Browser& page) { page.updateMessageId(text, text, text); },
        [&](Browser& page) { page.updateFile(text, text, 5000, text); },
        [&](Browser& page) { page.updateFileProgress(text, text, 5000, 5000); },
        [&](Browser& page) { page.removeMessage(text, text); },
        [&](Browser& page) { page.updateNewMessagesButton(text, text); },
        [&](Browser& page) { page.notifyNewMessagesArrived(); },
        [&](Browser& page) {
            page.updateNewRepliesButton(text, {{true, 5000, text}});
        },
        [&](Browser& page) { page.updateTimestampFormatStyle(text, true); },
        [&](Browser& page) { page.lockToBottom(); },
        [&](Browser& page) { page.scrollToMessage(text, 5000); },
        [&](Browser& page) { page.updateInitialAvatar(text, text, text, text); },
        [&](Browser& page) { page.updateAvatar(text, text); },
        [&](Browser& page) { page.updatePresence(text, text); },
        [&](Browser& page) { page.updateDisplayName(text, text); },
        [&](Browser& page) { page.updateExternalDomain(text, text); },
        [&](Browser& page) { page.removeAvatar(text); },
        [&](Browser& page) { page.updateReaderReceipts(text); },
        [&](Browser& page) { page.updateExtraReaders(text); },
        [&](Browser& page) { page.updateXMPPTypingIndicator(text); },
        [&](Browser& page) { page.setConversationUri(text); },
        [&](Browser& page) { page.setConversationStyle(text); },
        [&](Browser& page) { page.setConversationTheme(text); },
        [&](Browser& page) { page.clearConversationContent(); },
        [&](Browser& page) { page.updateFetchMoreMessageFailed(true); },
        [&](Browser& page) { page.updateLoadingCapability(true, true); },
        [&](Browser& page) { page.updateModeratorState(true); },
        [&](Browser& page) { page.initLocalizedStrings(std::make_shared<Testing::FakeResourceLoader>()); },
        [&](Browser& page) { page.ECMFileRefreshFinished(text); },
        [&](Browser& page) { page.printChats(); },
        [&](Browser& page) { page.triggerGifPlay(text); },
        [&](Browser& page) { page.getMessagesHtml(); },
        [&](Browser& page) { page.focusOnBoundaryMessage(true); },
    };

    const auto adapter = std::make_shared<Testing::RecordingBrowser>();
    Browser browser(adapter);
    std::map<std::string, Texts> sent;
    for (const auto& call : calls) {
        call(browser);
        for (const std::string& script : adapter->take()) {
            const auto [name, arguments] = parseCall(script);
            // The arguments are collected under the name that the script uses, not that of the C++
            // method. The lookup creates the entry also for a script without arguments.
            std::ranges::transform(arguments, std::back_inserter(sent[name]), formOf);
        }
    }
    const std::map<std::string, Texts> documented = documentedCalls();
    for (const auto& [name, argumentForms] : sent) {
        EXPECT_EQ(argumentForms, documented.contains(name) ? documented.at(name) : Texts{"undocumented"})
            << name;
    }
    // The loop above visits only the calls that were sent. With each of those documented, equal
    // sizes mean that no documented call was left out.
    EXPECT_EQ(sent.size(), documented.size());
}

// Requests

TEST(PageContract, NamesEveryRequestWithTheMembersOfItsParamsInOrder) {
    std::vector<std::pair<std::string, Texts>> documented;
    for (const Texts& row : tableOf("| request |")) {
        documented.emplace_back(backticked(row[0]).at(0), backticked(row[1]));
    }
    std::vector<std::pair<std::string, Texts>> kinds;
    for (const auto& [name, serve, members] : JSRequestHandler::kRequestKinds) {
        // The members end at the first null pointer, or at the end of the array when no null is in
        // it.
        kinds.emplace_back(name, Texts(members.begin(), std::ranges::find(members, nullptr)));
    }
    EXPECT_EQ(documented, kinds);
    // Fixes the number as well, so that a request dropped from the document and the library
    // together is still noticed.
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
        // The type starts behind the name, its two backticks and one space: in "`id` string" the
        // name has 2 letters, so the type starts at 5.
        const std::string type = member.substr(name.size() + 3);
        // Names the member before the lookup below throws for a type that has no sample value.
        EXPECT_TRUE(values.contains(type)) << member;
        // The first member opens with a quote and later ones with a comma before it. From "`id`
        // string, `n` integer" the result is {"id": "x", "n": 1}.
        params += (params.empty() ? "\"" : ", \"") + name + "\": " + values.at(type);
        start = end + 2;
    }
    return "{" + params + "}";
}

// Sends each request through a complete viewer and watches a registered client. Here the callback
// column of the table is tested; the names and member order of the requests have a test of their
// own.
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
        // Exactly one callback may arrive. The bracket behind the name keeps a longer name with
        // the same beginning from matching.
        EXPECT_THAT(client->take(), ElementsAre(StartsWith(callbacks[0] + "("))) << request;
        ++forwarded;
    }
    // Rewording a cell could make the condition above skip its row silently; the fixed count turns
    // that into a failure.
    EXPECT_EQ(forwarded, 21);
}

/// Counts the requests that reach it, whichever operation they call.
class CountingHandler final : public JavascriptRequestHandler {
public:
    // Set back to zero by the test before each request. Every operation adds one and ignores its
    // arguments, so the count tells how many operations a request reached, not which.
    int served = 0;

    void requestMoreMessages(const std::string&, bool) override { ++served; }
    void deleteMessage(const std::string&, const std::string&) override { ++served; }
    void resendMessage(const std::string&, const std::string&) override { ++served; }
    void toggleMessageFlag(const std::string&, const std::string&) override { ++served; }
    void quoteMessage(const std::string&, const std::string&) override { ++served; }
    void previewFile(const std::string&, const std::string&) override { ++served; }
    void autoPlayGifFile(const std::string&, std::int64_t, const std::string&, const std::string&) override {
        ++served;
    }
    void subscribeVisibleContacts(std::vector<std::string>) override { ++served; }
    void showContactDetail(const std::string&, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t) override {
        ++served;
    }
    void recordConversationState(const std::string&, const std::string&, std::int64_t) override { ++served; }
    void documentLoaded() override { ++served; }
    void scrollToBottom(const std::string&) override { ++served; }
    void scrollToMessage(const std::string&, const std::string&, std::int32_t) override { ++served; }
    void markReplyAsRead(const std::string&, const std::vector<std::string>&) override { ++served; }
    void linkClicked(const std::string&, const std::string&) override { ++served; }
    void sendConsoleLog(const std::string&, const std::string&) override { ++served; }
    void triggerThumbnails(const std::string&, const std::vector<ThumbnailMap>&) override { ++served; }
    void robotMessage(const std::string&, const std::string&, const std::string&) override { ++served; }
    void callMeMessage(const std::string&) override { ++served; }
    void declineFile(const std::string&, const std::string&) override { ++served; }
    void cancelFile(const std::string&, const std::string&) override { ++served; }
    void downloadFile(const std::string&, const std::string&) override { ++served; }
    void browseFile(const std::string&, const std::string&) override { ++served; }
    void startOneToOneConversation(const std::string&) override { ++served; }
    void dismissContactDetail() override { ++served; }
    void ecmFileAction(const std::string&, const std::string&, const std::string&) override { ++served; }
    void messagesHtml(const std::string&) override { ++served; }
    void webviewChanged() override { ++served; }
    void webviewHeightChanged(std::int64_t) override { ++served; }
    void messageLongPressed(const std::string&) override { ++served; }
    void showReaderReceipts() override { ++served; }
    void showContactProfile(const std::string&) override { ++served; }
};

// Also the requests that the viewer serves itself, which lead to no callback of their own.
TEST(PageContract, EveryRequestWithTheDocumentedTypesIsServed) {
    const auto handler = std::make_shared<CountingHandler>();
    for (const Texts& row : tableOf("| request |")) {
        const std::string request =
            R"({"name": ")" + backticked(row[0]).at(0) + R"(", "params": )" + paramsOf(row[1]) + "}";
        handler->served = 0;
        // Goes straight to the request handler, without a viewer, so that the requests which the
        // viewer answers itself can be observed in the same way as the others.
        JSRequestHandler::handleRequest(request, handler);
        // A count of 0 means that the request led to no operation, 2 that it led to more than its
        // own.
        EXPECT_EQ(handler->served, 1) << request;
    }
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
                // The order matters: "return palvexEventHandle.f(x)" first loses "return " and
                // only then begins with the object's name. What is left up to the bracket is "f".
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
                // A word that begins with a placeholder gets its value only when the template is
                // filled, so the contract cannot name it. The fixed words beside it in the same
                // attribute are still collected.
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
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have for letters outside ASCII.
        return std::isalnum(static_cast<unsigned char>(character)) || character == '-';
    };
    Words attributes;
    for (const auto& [name, text] : getBuiltInTemplates()) {
        for (std::size_t at = text.find('='); at != std::string_view::npos; at = text.find('=', at + 1)) {
            std::size_t end = at;
            // Some markup is written with spaces before the equals sign, as in "class = ", so
            // these are passed over before the name is read backwards.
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

    // Every backticked word of this paragraph is taken for a class. Any other word set in
    // backticks there would fail the comparison.
    EXPECT_EQ(wordsOf(backticked(paragraphOf("Classes."))), templateClasses());

    // The attributes are spread over a paragraph and a table, and only the two together must equal
    // what the templates write.
    Words attributes = wordsOf(backticked(paragraphOf("Attributes.")));
    for (const Texts& row : tableOf("| attribute |")) {
        attributes.insert(backticked(row[0]).at(0));
    }
    EXPECT_EQ(attributes, templateAttributes());
}

TEST(PageContract, NamesEveryPresenceWord) {
    Words words;
    // Tries a whole range of codes, one negative included, and lets the set reduce them to the
    // distinct words. The contract has to list exactly these.
    for (std::int32_t code = -1; code <= 1000; ++code) {
        words.emplace(presenceCssClass(code));
    }
    const std::string sentence = paragraphOf("The classes of a message");
    // The paragraph names other classes before the presence words, so reading starts at the phrase
    // that introduces them. If the phrase is gone, substr throws and the test fails.
    EXPECT_EQ(wordsOf(backticked(sentence.substr(sentence.find("The presence words are")))), words);
}

// Bodies

TEST(PageContract, GivesTheFrameOfPlainTextAndTheEmptyBodyOfTextThatIsNotXml) {
    const Texts quoted = backticked(paragraphOf("Text that holds no markup"));
    // The frame is documented by its opening tag, the first quoted text that begins with "<span".
    // The assertion below must come before the iterator is read, since it may be the end.
    const auto frame =
        std::ranges::find_if(quoted, [](const std::string& text) { return text.starts_with("<span"); });
    ASSERT_NE(frame, quoted.end());

    const InMemory::Services services;
    const auto processor = std::make_shared<TextProcessUtil::TextProcessorImpl>();
    const auto chat = services.conversations->create({.id = "c1"});
    const auto plain = chat->add<InstantMessage>({.id = "plain", .from = "ann@example.com", .text = "nine"});
    // The lone "<" makes this text invalid as XML, so its body is expected to be empty, while the
    // plain text before it is wrapped in the documented frame.
    const auto broken =
        chat->add<InstantMessage>({.id = "broken", .from = "ann@example.com", .text = "a < b"});
    EXPECT_EQ(plain->getBody(), *frame + "nine</span>");
    EXPECT_EQ(broken->getBody(), "");
}

// Texts

TEST(PageContract, NamesThePagesWordsWithTheNumbersThatTheLoaderIsAskedFor) {
    const auto loader = std::make_shared<Testing::FakeResourceLoader>();
    // Gives each number a text that contains it, so that the text found under a member reveals
    // which number the library asked the loader for.
    for (std::int32_t number = 0; number < 200; ++number) {
        loader->strings[number] = "text " + std::to_string(number);
    }
    const auto page = std::make_shared<Testing::RecordingBrowser>();
    Browser(page).initLocalizedStrings(loader);
    const std::string script = page->take().at(0);
    // Cuts the JSON out of the call, from the first opening brace to the last closing one. The
    // sample texts contain no quote or backslash that the script would have to escape.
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
    // With no name of its own, a participant takes text 5 from the loader, or the English default
    // when there is no loader. That default is compared with the contract here.
    EXPECT_EQ(Participant("a@example.com", "", loader).getDisplayName(), "Namenlos");
    EXPECT_EQ(Participant("a@example.com", "", nullptr).getDisplayName(), documented[5]);
    // Text 5 is not among those in Text::kAll, so it has to leave the map once it has been checked
    // and before the comparison below.
    documented.erase(5);

    std::map<std::int32_t, std::string> texts;
    for (const LocalizedText& text : Text::kAll) {
        // A number used twice would be dropped by the map without a sign; the result of emplace
        // makes it a failure.
        EXPECT_TRUE(texts.emplace(text.id, text.english).second) << text.id;
    }
    EXPECT_EQ(documented, texts);
}

}  // namespace
}  // namespace VaskelUnified
