/*
 * Renders chat messages held in memory and checks the HTML that reaches the page: the frame around
 * a message, its sender, flags and actions, and its body with mentions, quotes and styles. A test
 * sets up the fixture's chat, loader or contact first and then calls render, since the result
 * reflects their state at that moment. Many checks look for exact fragments. Where the question is
 * which words a style or mention covers, the HTML is parsed as a browser would and the covered
 * words are put in brackets. The last test checks the escaping that names and uris go through.
 */
#include <coreutils/StringUtils.h>

#include <functional>

#include "HtmlAsBrowser.h"
#include "RenderFixture.h"
#include "frame/Escaping.h"
#include "messageviewer/MessageBuilder/Messages/CNormalMessage.h"
#include "utils/TextProcess/TextProcessorImpl.h"

namespace VaskelUnified::Testing {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// In microseconds. The page shows milliseconds, so the last three digits are dropped:
// 1700000000123456 appears as 1700000000123.
constexpr std::int64_t kTime = 1'700'000'000'123'456;

/// The hidden time stamp and the header of Ann's message "m1" at `kTime`, in every mode.
const std::string kHeaderOfAnnsM1 =
    R"(<span messageid="m1" timestamp="1700000000123" style="display:none"></span>)"
    R"(<div class="messageHeader" style="display:block;">)"
    R"(<div class="avatarContainer incoming" contactid="ann@example.com" contactpresence="unknown" )"
    R"(contacttype="person" onclick="return palvexEventHandle.handleAvatarClickEvent(event);" )"
    R"(onmouseenter="return palvexEventHandle.handleAvatarMouseEvent(event);" )"
    R"(onmouseleave="return palvexEventHandle.handleAvatarMouseEvent(event);" )"
    R"(aria-label="Ann&#x20;Lee" role="button" tabindex="0"><div class="initialAvatar" value="AL" )"
    R"(style="color: #123456; background: #E8EAED;"></div><img class="avatar" draggable="false" )"
    R"(contactid="ann@example.com" contacttype="person"></div>)"
    R"(<div class="actorTimeContainer incoming"><span class="actor" contactid="ann@example.com">)"
    R"(<span>Ann&#x20;Lee</span><span class="externalDomain" ></span></span>)"
    R"(<span class="time sendTime" visibility="">1700000000123</span></div></div>)";

// Google Test builds a new fixture object for each test, so a test sets up what it needs itself
// and does not build on the one before.
class TextMessageTest : public RenderFixture {};

TEST_F(TextMessageTest, AnIncomingMessageInTheCloudHasTheWholeFrame) {
    // The message calls its sender "Ann", but the expected header says "Ann Lee": the header's
    // name does not come from the message. The action bar offers quoting and flagging but no
    // deletion, because the message is someone else's.
    EXPECT_EQ(
        render({.id = "m1", .from = "ann@example.com", .name = "Ann", .time = kTime, .body = "<p>hi</p>"}),
        R"(<div class="messageContainer normalmessage incoming " messageid="m1" background="incoming" )"
        R"(tabindex="0" aria-label="" aria-describedby="useUpAndDownToNavigate" role="listitem" )"
        R"(ishistory="false"  canQuote="true">)" +
            kHeaderOfAnnsM1 +
            R"(<div class="messages"><div class="flagContainer" state="unflagged"></div>)"
            R"(<div class="message" background="withbackground"><div class="text"><p>hi</p></div></div>)"
            R"(<div class="actionContainer" ><span class="actionTTHolder actionTT-medium"  actiontt="quote" )"
            R"(tooltip="Quote message" aria-label="Quote message" role="button" tabindex="0">)"
            R"~(<span class="actionIcon" onclick="palvexEventHandle.quoteMessage(event, 'm1')"></span></span>)~"
            R"(<span class="actionTTHolder actionTT-medium"  actiontt="unflagged" tooltip="Flag for follow-up" )"
            R"(aria-label="Flag for follow-up" role="button" tabindex="0"><span class="actionIcon" )"
            R"~(onclick="palvexEventHandle.toggleMessageFlag(event, 'm1')"></span></span></div></div>)~"
            R"(<div class="statusContainer" tabindex="0" aria-label="" state="none"><span class="statusText">)"
            R"(</span><span class="statusButtonContainer"><span class="statusButton resend" tooltip="Resend" )"
            R"~(onclick="palvexEventHandle.resendMessage(event, 'm1')"></span><span class="statusButton delete" )~"
            R"~(tooltip="Delete message" onclick="palvexEventHandle.deleteMessage(event, 'm1')"></span></span>)~"
            R"(</div></div>)");
}

TEST_F(TextMessageTest, OutsideTheCloudThereIsNoFlagActionBarOrStatus) {
    // The same sender and a quotable text as in the cloud, yet canQuote is false here: the mode
    // decides it, not the body alone.
    EXPECT_EQ(
        render({.id = "m1", .from = "ann@example.com", .time = kTime, .body = "hi"}, BuilderMode::Xmpp),
        R"(<div class="messageContainer normalmessage incoming " messageid="m1" background="incoming" )"
        R"(tabindex="0" aria-label="" aria-describedby="useUpAndDownToNavigate" role="listitem" )"
        R"(ishistory="false"  canQuote="false">)" +
            kHeaderOfAnnsM1 +
            R"(<div class="messages"><div class="message" background="withbackground"><div class="text">hi)"
            R"(</div></div></div></div>)");
}

TEST_F(TextMessageTest, TheUsersOwnMessageIsOutgoingUnderTheirLocalizedName) {
    // The string must be replaced before rendering. It changes the name shown in the header, while
    // the avatar's aria-label stays "Me", so the two do not share a source.
    loader->strings[4] = "Ich";
    const std::string html = render({.id = "m1", .from = "me@example.com", .body = "hi"});
    EXPECT_THAT(html, AllOf(HasSubstr(R"(class="messageContainer normalmessage outgoing ")"),
                            HasSubstr(R"(<div class="avatarContainer outgoing" contactid="me@example.com")"),
                            HasSubstr(R"(aria-label="Me" role="img")"), HasSubstr("<span>Ich</span>")));
    // The uri must match byte for byte.
    EXPECT_THAT(render({.id = "m2", .from = "Me@example.com", .body = "hi"}),
                HasSubstr(R"(class="messageContainer normalmessage incoming ")"));
}

TEST_F(TextMessageTest, ASendingMessageHidesItsActionsAndSaysSo) {
    struct Case {
        InMemory::Message message;
        std::string_view actionBar;
        std::string_view status;
    };
    // Both unfinished states hide the action bar with a style instead of leaving it out, so the
    // element is in the page in all three cases. Only the status text and the state tell sending
    // from failed.
    const Case cases[] = {
        {{.id = "a", .from = "me@example.com", .body = "x", .sending = true},
         R"(<div class="actionContainer" style = "display:none;">)",
         R"(aria-label="Sending..." state="sending"><span class="statusText">Sending...</span>)"},
        {{.id = "b", .from = "me@example.com", .body = "x", .sendFailed = true},
         R"(<div class="actionContainer" style = "display:none;">)",
         R"(aria-label="Unable to send your message." state="sendfailed">)"},
        {{.id = "c", .from = "me@example.com", .body = "x"},
         R"(<div class="actionContainer" >)",
         R"(aria-label="" state="none">)"},
    };
    for (const Case& each : cases) {
        const std::string html = render(each.message);
        EXPECT_THAT(html, AllOf(HasSubstr(each.actionBar), HasSubstr(each.status))) << each.message.id;
    }
}

TEST_F(TextMessageTest, TheFlagItemNamesTheStateAndTheTooltipTheAction) {
    // The item's actiontt and the flag container give the present state, while the tooltip says
    // what a click would do. A flagged message therefore pairs "flagged" with "Unflag".
    const std::string flagged = render({.id = "f", .from = "ann@example.com", .body = "x", .flagged = true});
    EXPECT_THAT(flagged, AllOf(HasSubstr(R"(<div class="flagContainer" state="flagged">)"),
                               HasSubstr(R"(actiontt="flagged" tooltip="Unflag")")));
    EXPECT_THAT(render({.id = "u", .from = "ann@example.com", .body = "x"}),
                HasSubstr(R"(actiontt="unflagged" tooltip="Flag for follow-up")"));
}

TEST_F(TextMessageTest, OwnMessagesCanBeDeletedUnlessActionsAreDisabled) {
    // Both tooltips still read "Delete message" with this entry empty: an empty string from the
    // loader does not leave a button without its label.
    loader->strings[55] = "";
    const std::string own = render({.id = "m1", .from = "me@example.com", .body = "x"});
    EXPECT_THAT(own,
                AllOf(HasSubstr(R"(actiontt="delete" tooltip="Delete message")"),
                      HasSubstr(R"(tooltip="Delete message" onclick="palvexEventHandle.deleteMessage)")));
    // The setting is read while rendering, so changing it between two messages is enough. It takes
    // away quoting as well as deletion, and canQuote follows.
    chat->settings.actionsDisabled = true;
    const std::string disabled = render({.id = "m2", .from = "me@example.com", .body = "x"});
    EXPECT_THAT(disabled, AllOf(Not(HasSubstr(R"(actiontt="delete")")), Not(HasSubstr(R"(actiontt="quote")")),
                                HasSubstr(R"(canQuote="false")")));
}

TEST_F(TextMessageTest, OnlyTextOutsideQuotesCanBeQuoted) {
    struct Case {
        std::string body;
        bool quotable;
    };
    // What counts is text left once the quotes are taken out. "old" alone in a quote leaves
    // nothing, while "new" after it does. A single space in a paragraph is text; an empty
    // paragraph is not.
    const Case cases[] = {
        {"<blockquote>old</blockquote>", false},
        {"<blockquote>old</blockquote>new", true},
        {"<p> </p>", true},
        {"<p></p>", false},
        {"<blockquote>old\n</blockquote>", true},
    };
    int id = 0;
    for (const Case& each : cases) {
        const std::string html =
            render({.id = std::to_string(++id), .from = "ann@example.com", .body = each.body});
        // The container's canQuote and the quote button in the action bar must agree, so both are
        // compared with the same expectation.
        EXPECT_EQ(html.find(R"(canQuote="true")") != std::string::npos, each.quotable) << each.body;
        EXPECT_EQ(html.find(R"(actiontt="quote")") != std::string::npos, each.quotable) << each.body;
    }
}

TEST_F(TextMessageTest, AnEditedMessageShowsWhenAndAnAnimatedOneHasNoBackground) {
    // The message is kept from add, so that the edit made through the chat by its id shows when
    // this same message is rendered. The edit time 1999 is in microseconds and becomes the tooltip
    // "1".
    const auto edited = chat->add({.id = "m1", .from = "ann@example.com", .body = "x"});
    chat->edit("m1", "y", 1999);
    EXPECT_THAT(render(edited),
                HasSubstr(R"(<span class="editedMessage" tooltip="1">Edited</span></div></div>)"));
    // The class of the animated image in the body is enough to drop the background. This message
    // was not edited, so it also shows that the label is absent by default.
    EXPECT_THAT(render({.id = "m2", .from = "ann@example.com", .body = R"(<img class="emoticonAnimated"/>)"}),
                AllOf(HasSubstr(R"(background="nobackground")"), Not(HasSubstr("editedMessage"))));
}

TEST_F(TextMessageTest, ASecurityLabelShowsItsColoursAndEscapedText) {
    EXPECT_THAT(
        render({.id = "m1",
                .from = "ann@example.com",
                .body = "x",
                .label = InMemory::Label{"A<B", LabelColor::Fuschia, LabelColor::Orange}}),
        HasSubstr(R"(<div class="message" background="withbackground"><div class="securityLabel" )"
                  R"(style="color: Fuschia; background-color: Orange;">A&#x3c;B</div><div class="text">x)"));
    // A value without a colour name gives an empty string, so the caller gets text it can still
    // put into a style.
    EXPECT_EQ(labelColorName(LabelColor{18}), "");
}

TEST_F(TextMessageTest, AnExternalContactShowsItsDomain) {
    // Set before rendering, because the header reads the domain from the contact. Without one the
    // same span is there but empty, as in the expected header above.
    ann->externalDomain.set("example");
    EXPECT_THAT(render({.id = "m1", .from = "ann@example.com", .body = "x"}),
                HasSubstr(R"(<span class="externalDomain" >(@example)</span>)"));
}

TEST_F(TextMessageTest, MentionsBecomeCardsAndClickableContacts) {
    // The attribute's name may be spelled displaytype, but its value must match in case: "Mention"
    // is left as it came. The user's own uri and the group get the class mentionMe and no
    // handlers, while Bob's contact can be clicked. Uris and names are encoded on the way, so "@"
    // becomes "&#x40;" and "." becomes "&#x2e;".
    const std::string html = render(
        {.id = "m1",
         .from = "ann@example.com",
         .body = R"(<mention displayType="mention" type="person" uri="me@example.com">Me</mention> )"
                 R"(<mention displaytype="mention" type="groupMention">all</mention> )"
                 R"(<mention displayType="mention" type="person" uri="bob@example.com">Bob B</mention> )"
                 R"(<mention displayType="contactCard" uri="bob@example.com">Bob B</mention> )"
                 R"(<mention displayType="Mention" type="person" uri="x">x</mention>)"});
    EXPECT_THAT(
        html,
        HasSubstr(R"(<div class="text"><contact id="mention" class="mentionMe" contacttype="person" )"
                  R"(contactid="me&#x40;example&#x2e;com">Me</contact> )"
                  R"(<contact id="mention" class="mentionMe" contacttype="groupMention" )"
                  R"(grouptype="all">all</contact> )"
                  R"(<contact id="mention" onmouseenter="palvexEventHandle.handleMentionMouseEvent)"
                  R"~((event)" onmouseleave="palvexEventHandle.handleMentionMouseEvent(event)" )~"
                  R"~(onclick="palvexEventHandle.handleMentionClickEvent(event)" contacttype="person" )~"
                  R"(contactid="bob&#x40;example&#x2e;com" aria-label="Bob&#x20;B" role="button" )"
                  R"(tabindex="0">Bob&#x20;B</contact> )"
                  R"(<contact class="contactCard" contactid="bob&#x40;example&#x2e;com" )"));
    // The card holds an avatar of its own, built from the card's encoded uri. In the message
    // header the sender's contactid stands unencoded.
    EXPECT_THAT(html,
                HasSubstr(R"(<span class="contactCardActor">Bob&#x20;B</span><div class="avatarContainer )"
                          R"(incoming" contactid="bob&#x40;example&#x2e;com" contactpresence="unknown")"));
    EXPECT_THAT(html, HasSubstr(R"(<mention displayType="Mention" type="person" uri="x">x</mention></div>)"));
    // A card without a uri has no participant behind its avatar, which the cache reports.
    EXPECT_THAT(render({.id = "m3",
                        .from = "ann@example.com",
                        .body = R"(<mention displayType="contactCard">N</mention>)"}),
                HasSubstr(R"(<contact class="contactCard" contactid="" )"));
    // The render still succeeds with an empty contactid; the missing uri shows up only as this
    // error in the log.
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                testing::Contains("uri is empty, failed to findOrCreateParticipantByUri"));
    // The body's references stand for the user's own uri as well.
    EXPECT_THAT(
        render({.id = "m2",
                .from = "ann@example.com",
                .body =
                    R"(<mention displayType="mention" type="person" uri="me&#64;example.com">Me</mention>)"}),
        HasSubstr(R"(<contact id="mention" class="mentionMe" contacttype="person" )"
                  R"(contactid="me&#x40;example&#x2e;com">Me</contact>)"));
    // The card put a participant for Bob into the cache.
    EXPECT_NE(participants->findParticipantByUri("bob@example.com"), nullptr);
}

// The cards of a message are its sender's to write, and so are their uris.
TEST_F(TextMessageTest, TheContactCardsOfAMessageShareAFewLinesOfTheLogForTheirUris) {
    // Builds twenty cards whose uris have 103 bytes: 100 times the letter, one letter from 'a' to
    // 't', and "@x". They differ only at byte 101, so they are different people who look alike in
    // their first 64 bytes.
    const auto cards = [](char letter) {
        std::string body;
        for (int card = 0; card < 20; ++card) {
            body += R"(<mention displayType="contactCard" uri=")" + std::string(100, letter) +
                    static_cast<char>('a' + card) + R"(@x">N</mention>)";
        }
        return body;
    };
    const std::string created = "creating participant with uri = ";
    // The second message must get its detailed lines as well, which shows that the allowance
    // belongs to a message and is not used up by the first one.
    for (const char letter : {'p', 'q'}) {
        // Without this, the short lines logged for the first message would satisfy the second
        // check for the next one.
        log.clear();
        render({.id = std::string(1, letter), .from = "ann@example.com", .body = cards(letter)});
        // The log keeps the first 64 bytes of a long uri and gives its full size, and of the name
        // only the first letter. Once the message's allowance is spent, the uri's text is left out
        // and just the size remains, as the next check expects.
        EXPECT_THAT(log.messages(), testing::Contains(created + std::string(64, letter) +
                                                      "... (103 bytes) name = N********"));
        EXPECT_THAT(log.messages(), testing::Contains(created + "... (103 bytes) name = N********"));
    }
}

TEST_F(TextMessageTest, AMentionMetFirstIsReplacedWhereverItStandsAgain) {
    // Mentions are replaced by their source text, in the order in which they are first met. When
    // one holds another, the order decides which survives: a replacement inside the outer one
    // changes its text, so it no longer matches. In the second message the outer one wins, and the
    // inner markup becomes part of its name, encoded as "&#x3c;mention".
    const std::string all = R"(<mention displayType="mention" type="groupMention">all</mention>)";
    const std::string bob = R"(<mention displayType="mention" type="person" uri="bob@example.com">)";
    const std::string group =
        R"(<contact id="mention" class="mentionMe" contacttype="groupMention" grouptype="all">all</contact>)";
    // The group mention comes first, so it is replaced inside Bob's too, and Bob's is then gone.
    EXPECT_THAT(
        render({.id = "m1", .from = "ann@example.com", .body = all + " " + bob + "to " + all + "</mention>"}),
        HasSubstr(R"(<div class="text">)" + group + " " + bob + "to " + group + "</mention></div>"));
    // Bob's comes first and takes the group mention inside it along.
    EXPECT_THAT(
        render({.id = "m2", .from = "ann@example.com", .body = bob + "to " + all + "</mention> " + all}),
        HasSubstr(R"(aria-label="to&#x20;&#x3c;mention)"));
}

TEST_F(TextMessageTest, EachOfManyDifferentMentionsIsReplacedWhereverItStands) {
    // Pads to four digits, so 7 becomes "0007". The number must stay below 10000, as the count of
    // zeros is an unsigned difference that would wrap around. The lambda returns a copy, not the
    // reference that insert gives.
    const auto digits = [](int number) {
        std::string text = std::to_string(number);
        return text.insert(0, 4 - text.size(), '0');
    };
    // All of one length, so that only their texts tell them apart.
    const auto mention = [&](int number) {
        return R"(<mention displayType="mention" type="person" uri="u)" + digits(number) +
               R"(@example.com">User )" + digits(number) + "</mention>";
    };
    const auto contact = [&](int number) {
        // The expected contact for the same number. The raw strings need the "~" in their
        // delimiters because the handlers contain a bracket followed by a quote, which would end a
        // plain raw string.
        return R"~(<contact id="mention" onmouseenter="palvexEventHandle.handleMentionMouseEvent(event)" )~"
               R"~(onmouseleave="palvexEventHandle.handleMentionMouseEvent(event)" )~"
               R"~(onclick="palvexEventHandle.handleMentionClickEvent(event)" contacttype="person" contactid="u)~" +
               digits(number) + R"(&#x40;example&#x2e;com" aria-label="User&#x20;)" + digits(number) +
               R"(" role="button" tabindex="0">User&#x20;)" + digits(number) + "</contact>";
    };
    const std::string self =
        R"(<mention displayType="mention" type="person" uri="me@example.com">Me</mention>)";
    const std::string selfContact = R"(<contact id="mention" class="mentionMe" contacttype="person" )"
                                    R"(contactid="me&#x40;example&#x2e;com">Me</contact>)";
    const std::string unchanged = R"(<mention displayType="Mention" type="person" uri="x">x</mention>)";
    const std::string group = R"(<mention displayType="mention" type="groupMention">to )";

    // 3,000 people; after each tenth an earlier one again, the user and a mention left as it is; and
    // after each five hundredth a group mention whose text holds the mention of an earlier person,
    // which, met first, is replaced inside it, so that the group mention is no longer found.
    std::string body;
    // Grows in step with the body, piece by piece, so that the two stay aligned.
    std::string expected;
    for (int number = 0; number < 3000; ++number) {
        body += mention(number) + " ";
        expected += contact(number) + " ";
        if (number % 10 == 9) {
            // Dividing by ten picks someone already met: 9 repeats person 0 and 2999 repeats
            // person 299. A replacement made only at the first place would leave the second as a
            // mention.
            body += mention(number / 10) + self + unchanged;
            expected += contact(number / 10) + selfContact + unchanged;
        }
        if (number % 500 == 499) {
            // Person 249 stands inside the group mention after 499, for example. The group mention
            // gets no closing tag of its own here; the first one after its start is the inner
            // mention's.
            body += group + mention(number / 2);
            expected += group + contact(number / 2);
        }
    }
    // The closing tag ties the comparison to the whole body, so one missed or misplaced
    // replacement among the thousands fails the test.
    EXPECT_THAT(render({.id = "m1", .from = "ann@example.com", .body = body}),
                HasSubstr(R"(<div class="text">)" + expected + "</div>"));
}

TEST_F(TextMessageTest, InTheCloudTheQuoteNamesItsSenderAsAContact) {
    // The same span stands inside the quote and after it. Only the one in the quote turns into a
    // contact, and only in the cloud; the other mode passes the body through as it is.
    const std::string body = R"(<blockquote><span class="tolda-contact">Ann</span> wrote</blockquote>)"
                             R"(<span class="tolda-contact">Ann</span>)";
    EXPECT_THAT(
        render({.id = "m1", .from = "ann@example.com", .body = body}),
        HasSubstr(R"(<blockquote><contact contacttype="QUOTE_SENDER">Ann</contact> wrote</blockquote>)"
                  R"(<span class="tolda-contact">Ann</span>)"));
    EXPECT_THAT(render({.id = "m2", .from = "ann@example.com", .body = body}, BuilderMode::Xmpp),
                HasSubstr(body));
}

TEST_F(TextMessageTest, AHugeBodyOfUnclosedTagsAndMentionsRenders) {
    // Some 21,700 copies of a 46-byte piece in which no tag is ever closed. A search that ran from
    // each opening to the end of the body would go over a million bytes that many times, so this
    // also guards the running time.
    std::string body;
    while (body.size() < 1'000'000) {
        body += "<mention displayType=\"mention\" <blockquote <b ";
    }
    const std::string html = render({.id = "m1", .from = "ann@example.com", .body = body});
    // Nothing is a complete mention or quote, so the body comes out unchanged and counts as text
    // that can be quoted.
    EXPECT_THAT(html, AllOf(HasSubstr(body), HasSubstr(R"(canQuote="true")")));
}

TEST_F(TextMessageTest, OnlyTheBasicPageTakesTheSendersStylingAway) {
    const std::string body = R"(<span style="color:red">x</span>)";
    EXPECT_THAT(
        render({.id = "m1", .from = "ann@example.com", .body = body}, BuilderMode::Basic),
        AllOf(HasSubstr(R"(<div class="text"><span>x</span></div>)"), HasSubstr(R"(visibility="hidden")")));
    // The other modes keep the style attribute. The mode's number serves as the message id, so the
    // three messages do not share one.
    for (const BuilderMode mode : {BuilderMode::BasicCloud, BuilderMode::Xmpp, BuilderMode::Cloud}) {
        EXPECT_THAT(
            render({.id = std::to_string(static_cast<int>(mode)), .from = "ann@example.com", .body = body},
                   mode),
            HasSubstr(R"(<div class="text"><span style="color:red">x</span></div>)"));
    }
    // The text that goes along with a file takes another template, but the styling must be removed
    // there too.
    EXPECT_THAT(
        render({.id = "f", .from = "ann@example.com", .text = "x", .body = body, .files = {{.id = "f"}}},
               BuilderMode::Basic),
        HasSubstr(R"(<div class="message inlineTextMessage"><div class="text"><span>x</span></div></div>)"));
}

/// Appends the text below `node`, with each run that stands inside an element that `marks` in brackets.
void markText(const xmlNode* node, const std::function<bool(const xmlNode*)>& marks, bool inside,
              std::string& marked) {
    // Walks the siblings in a loop and the children by recursion, so the text comes out in
    // document order. Nodes that are neither text nor elements are passed over.
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE) {
            const std::string_view text = OstrimCoreUtils::XmlUtils::asStringView(node->content);
            marked.append(inside ? "[" : "").append(text).append(inside ? "]" : "");
        } else if (node->type == XML_ELEMENT_NODE) {
            // Once inside a marked element, everything below it stays marked, whatever the inner
            // elements are. The flag is passed by value, so it does not leak to the siblings that
            // follow.
            markText(node->children, marks, inside || marks(node), marked);
        }
    }
}

// Gives the first match in document order, or null. The whole attribute must equal the name: an
// element of class "message inlineTextMessage" is not found by "message". The result points into
// the parsed document and is valid only as long as that is.
const xmlNode* findElementOfClass(const xmlNode* node, std::string_view name) {
    for (; node != nullptr; node = node->next) {
        const xmlAttr* const classAttribute = xmlHasProp(node, reinterpret_cast<const xmlChar*>("class"));
        if (node->type == XML_ELEMENT_NODE && classAttribute && attributeText(node, classAttribute) == name) {
            return node;
        }
        // An element's descendants are searched before its next sibling, which keeps the document
        // order.
        if (const xmlNode* const found = findElementOfClass(node->children, name)) {
            return found;
        }
    }
    return nullptr;
}

/// The text of the message's body as a browser shows it, with the words inside what `marks` in brackets.
std::string bodyMarked(const std::string& html, const std::function<bool(const xmlNode*)>& marks) {
    // Owns the nodes used below, so it has to live until the marked text has been copied out of
    // them.
    const auto document = parseAsBrowser(html);
    const xmlNode* const body = findElementOfClass(xmlDocGetRootElement(document.get()), "text");
    std::string marked;
    // Starts below the body element, so its own attributes mark nothing. If there is no such
    // element the result is empty, and the comparison fails with the HTML printed.
    markText(body ? body->children : nullptr, marks, false, marked);
    // Joins marked runs that touch: "[a][b]" becomes "[ab]". The expectations then do not depend
    // on how the parser or the page splits a marked phrase into elements.
    OstrimCoreUtils::replaceAll(marked, "][", "");
    return marked;
}

/// The body's text with the words that carry `declaration` in brackets.
std::string bodyMarkedFor(const std::string& html, std::string_view declaration) {
    // Looks for the declaration as a piece of the style attribute, so its spelling must match,
    // including the missing space after the colon. Other declarations may stand beside it.
    return bodyMarked(html, [&](const xmlNode* node) {
        const xmlAttr* const style = xmlHasProp(node, reinterpret_cast<const xmlChar*>("style"));
        return style && attributeText(node, style).find(declaration) != std::string::npos;
    });
}

/// The body's text with the words of the page's mentions in brackets.
std::string bodyMarkedForMentions(const std::string& html) {
    // The id separates mentions from the page's other contact elements, such as the one for a
    // quote's sender.
    return bodyMarked(html, [](const xmlNode* node) {
        const xmlAttr* const id = xmlHasProp(node, reinterpret_cast<const xmlChar*>("id"));
        return OstrimCoreUtils::XmlUtils::asStringView(node->name) == "contact" && id &&
               attributeText(node, id) == "mention";
    });
}

// What peers send for bold, colour and underline, through the text pipeline to the page.
TEST_F(TextMessageTest, AStyleReachesThePageOnTheWordsItWasPutOnOnly) {
    const auto processor = std::make_shared<TextProcessUtil::TextProcessorImpl>();
    processor->setContactMentionTemplate(R"(<mention displayType="mention" type="$2" uri="$1">$3</mention>)");
    struct Case {
        std::string text;
        std::string declaration;
        std::string shown;
    };
    // The text with two styles appears twice, once for each declaration, to show that neither
    // spreads to the other's words. In the last two cases a span holds just a space: the space
    // must stay in the text and must not be drawn into the bold before it.
    const Case cases[] = {
        {R"(I <span style="font-weight:bold">really</span> mean it)", "font-weight:bold",
         "I [really] mean it"},
        {R"(see <span style="color:#ff0000">red</span> and <span style="text-decoration:underline">under</span> done)",
         "color:#ff0000", "see [red] and under done"},
        {R"(see <span style="color:#ff0000">red</span> and <span style="text-decoration:underline">under</span> done)",
         "text-decoration:underline", "see red and [under] done"},
        {R"(<span href="xmpp:bob@example.com">Bob</span> <span style="font-weight:bold">now</span> please)",
         "font-weight:bold", "Bob [now] please"},
        {"x<span> </span>z", "font-weight:bold", "x z"},
        {R"(<span style="font-weight:bold">x</span><span style="color:red"> </span>z)", "font-weight:bold",
         "[x] z"},
    };
    int count = 0;
    for (const auto& [text, declaration, shown] : cases) {
        for (const BuilderMode mode : {BuilderMode::Xmpp, BuilderMode::Cloud}) {
            // Only the text is given and no HTML body, so the spans have to come through the
            // conversion of the text. The running count gives each of the twelve renders its own
            // id.
            const std::string html =
                render({.id = "m" + std::to_string(++count), .from = "ann@example.com", .text = text}, mode);
            EXPECT_EQ(bodyMarkedFor(html, declaration), shown) << html;
        }
    }
}

// The page's contacts for a quote's sender and its mentions take the place of those elements alone.
TEST_F(TextMessageTest, AQuoteLeavesTheSendersStylesAndMentionsOnTheirWordsInEveryMode) {
    struct Case {
        std::string body;
        std::string styled;
        std::string mentioned;
    };
    // Each body is read twice, once for its style and once for its mentions, and both readings
    // must give the same words with only the brackets differing. The quotes stand after, around or
    // between the marked words, where replacing a quote's sender could disturb them.
    const Case cases[] = {
        {R"(<span style="color:#c02020">Red</span> plain words <blockquote>quoted words</blockquote> after words)",
         "[Red] plain words quoted words after words", "Red plain words quoted words after words"},
        {R"(<blockquote><span class="tolda-contact">Ann</span> said <span style="color:#c02020">red</span> )"
         R"(words</blockquote> after)",
         "Ann said [red] words after", "Ann said red words after"},
        {R"(<mention displayType="mention" type="person" uri="bob@example.com">Bob</mention> hi )"
         R"(<blockquote>quoted</blockquote> after)",
         "Bob hi quoted after", "[Bob] hi quoted after"},
        {R"(<blockquote>Ann: <mention displayType="mention" type="person" uri="bob@example.com">Bob</mention> )"
         R"(<span style="color:#c02020">come</span></blockquote> after)",
         "Ann: Bob [come] after", "Ann: [Bob] come after"},
    };
    int count = 0;
    for (const auto& [body, styled, mentioned] : cases) {
        for (const BuilderMode mode : {BuilderMode::Xmpp, BuilderMode::Cloud}) {
            // Here the HTML body is given directly, unlike in the test before, so the text
            // conversion plays no part in the outcome.
            const std::string html =
                render({.id = "m" + std::to_string(++count), .from = "ann@example.com", .body = body}, mode);
            EXPECT_EQ(bodyMarkedFor(html, "color:#c02020"), styled) << html;
            // In the cloud "Ann" in the second case becomes a contact for the quote's sender, but
            // it must not count as a mention, so her name has no brackets in either mode.
            EXPECT_EQ(bodyMarkedForMentions(html), mentioned) << html;
        }
    }
}

TEST(EncodeHtml, LeavesOnlyLettersDigitsC1ControlsAndWideCharactersAsTheyAre) {
    // References are decoded before encoding, so "&lt;" becomes "&#x3c;" and is not escaped twice.
    // The reference is the character's code in hex: a space is 0x20 and "é" is 0xe9, while the
    // Chinese characters stay as they are.
    EXPECT_EQ(encodeHtml("Ann & Bob"), "Ann&#x20;&#x26;&#x20;Bob");
    EXPECT_EQ(encodeHtml("a&lt;b"), "a&#x3c;b");
    EXPECT_EQ(encodeHtml("café"), "caf&#xe9;");
    EXPECT_EQ(encodeHtml("中文"), "中文");
    EXPECT_EQ(encodeHtml(""), "");
    // HTML would read a reference to a C1 control as a Windows-1252 character: "&#x80;" as "€".
    EXPECT_EQ(encodeHtml("Ann\u0080\u0085\u0099"), "Ann\u0080\u0085\u0099");
    // Both forms of reference are decoded, and decimal 133 is 0x85. The resulting controls are
    // then left raw, like those given directly.
    EXPECT_EQ(encodeHtml("Ann&#x80;&#133;"), "Ann\u0080\u0085");
    // A C0 control stays a reference; a reference to one is no XML, so it is text as it stands.
    EXPECT_EQ(encodeHtml("a\x01&#x1f;b"), "a&#x1;&#x26;&#x23;x1f&#x3b;b");
}

}  // namespace
}  // namespace VaskelUnified::Testing
