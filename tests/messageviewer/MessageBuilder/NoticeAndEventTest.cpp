/*
 * Renders notices and participant events and compares the resulting HTML, mostly character by
 * character, with strings put together by statusHtml and eventHtml. The helpers notice and event
 * add a message with the id n1 to the fixture's chat and render it, so a test that renders several
 * removes n1 in between. What a type turns into depends on more than the type: on the chat's
 * settings, which a test changes before rendering, on the builder mode, on whether the user is the
 * sender or the subject, and on whether the message is a reply.
 */
#include "RenderFixture.h"

namespace VaskelUnified::Testing {
namespace {

using testing::HasSubstr;
using Info = InformationType;
using Event = ParticipantEventType;

// A thousand times the timestamp found in the HTML: 1700000000000000 here is written as
// 1700000000000, so the builder divides by 1000.
constexpr std::int64_t kTime = 1'700'000'000'000'000;
// Display names are escaped down to the blank, which becomes &#x20;, while the address in the
// attribute stands as it is. Expected texts use this constant wherever Ann is named.
constexpr std::string_view kAnn =
    R"(<contact contacttype="USER" contactid="ann@example.com">Ann&#x20;Lee</contact>)";
constexpr std::string_view kBob = R"(<contact contacttype="USER" contactid="bob@example.com">Bob</contact>)";
// Closes the two div elements that eventHtml opens, the message and its container. The time is the
// same plain number as in the timestamp attribute.
constexpr std::string_view kEventEnd = R"(&nbsp<span class="time">1700000000000</span></div> </div>)";

// The text is inserted as it is, so callers pass it already escaped. The id and the time are fixed
// and fit only messages made with the id n1 and kTime.
std::string statusHtml(std::string_view type, std::string_view text) {
    return R"(<div class="statusMessageContainer" messageid="n1" aria-label="" tabindex="0" role="alert" )"
           R"(ishistory="false"><span messageid="n1" timestamp="1700000000000" style="display:none"></span>)"
           R"(<div class="message statusMessage" type=")" +
           std::string(type) +
           R"("> <div class="statusIconContainer"> <div class="statusIcon"></div> </div> )"
           R"(<div class="statusText">)" +
           std::string(text) + "</div> </div> </div>";
}

// The doubled blank before messageid belongs to the expected output, as the comparison is exact.
// As in statusHtml, the text must come escaped.
std::string eventHtml(std::string_view text) {
    return R"(<div class="eventMessageContainer normalmessage"  messageid="n1" aria-label="" tabindex="0" )"
           R"(role="banner" ishistory="false"> <span messageid="n1" timestamp="1700000000000" )"
           R"(style="display:none"></span><div class="message eventMessage"> )" +
           std::string(text) + std::string(kEventEnd);
}

class NoticeAndEventTest : public RenderFixture {
protected:
    // The fixture knows only the user and Ann. Bob joins here because kBob expects his display
    // name when he is the subject of an event.
    NoticeAndEventTest() { chat->participant("bob@example.com", "Bob"); }

    std::string notice(Info type, const std::string& from = "ann@example.com",
                       const std::string& parameter = {}) {
        return render({.id = "n1", .from = from, .time = kTime, .information = type, .parameter = parameter});
    }

    std::string event(Event type, const std::string& from, const std::string& subject, BuilderMode mode,
                      bool reply = false) {
        // With reply set, the parent is added to the chat before the event that refers to it, and
        // one unit of time earlier, so that the thread is in order.
        InMemory::Message message{.id = "n1", .from = from, .time = kTime, .event = type, .subject = subject};
        if (reply) {
            chat->add({.id = "root", .from = "ann@example.com", .time = kTime - 1, .body = "x"});
            message.parent = "root";
        }
        return render(message, mode);
    }
};

TEST_F(NoticeAndEventTest, FailuresAndPoliciesAreErrorsAndLoggingAWarning) {
    struct Case {
        Info type;
        std::string parameter;
        std::string_view statusType;
        std::string text;
    };
    // A name passed as parameter is escaped like a display name: "Bob & co" becomes
    // Bob&#x20;&#x26;&#x20;co. GroupChatSessionConflict has no wording, yet its error box is still
    // drawn with an empty text.
    const Case cases[] = {
        {Info::SendingFailure, "", "error", "Message to " + std::string(kAnn) + " cannot be delivered."},
        {Info::SendingGroupChatFailure, "Bob & co", "error",
         "Message to Bob&#x20;&#x26;&#x20;co cannot be delivered."},
        {Info::SendIMPolicyFailure, "", "error",
         "Your organization uses a policy that prohibits this action."},
        {Info::RemotePolicyFailureForDomain, "", "error",
         std::string(kAnn) + " cannot chat due to the organization's policy."},
        {Info::GroupChatInviteDeclined, "", "error", std::string(kAnn) + " declined the invitation."},
        {Info::IMToBlockedUser, "", "error",
         "You have blocked this person or their domain. You cannot send messages to blocked users or domains."},
        {Info::SendingFailure_InvalidContent, "", "error", "Cannot send your message."},
        {Info::GroupChatSessionConflict, "", "error", ""},
        {Info::GroupChatRoomExpired, "", "error",
         "Cannot join this group chat because the conversation ended."},
        {Info::IMServerLoggingEnabled, "", "warning",
         "All instant messages sent in this session to and from this account, as well as the initiation and "
         "termination of any other communication modes (e.g. voice call, video call) "
         "will be logged and are subject to archival, monitoring, or review and/or "
         "disclosure to someone other than the recipient."},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(notice(each.type, "ann@example.com", each.parameter),
                  statusHtml(each.statusType, each.text))
            << static_cast<int>(each.type);
        // The rounds share the id n1, so the message just rendered leaves the chat before the next
        // one is added.
        chat->remove("n1");
    }
}

TEST_F(NoticeAndEventTest, AGroupChatNamesTheParameterOrItsIdExceptForADeclinedInvitation) {
    chat->settings.type = ConversationType::GroupChat;
    // Without a parameter the text falls back to the id of the conversation, c1 in the fixture.
    EXPECT_EQ(notice(Info::SendingFailure), statusHtml("error", "Message to c1 cannot be delivered."));
    chat->remove("n1");
    // A parameter takes precedence over the id and is escaped, so room<1> cannot open a tag in the
    // page.
    EXPECT_EQ(notice(Info::RemotePolicyFailure, "ann@example.com", "room<1>"),
              statusHtml("error", "room&#x3c;1&#x3e; cannot chat due to the organization's policy."));
    chat->remove("n1");
    // Here the parameter "room" is ignored, because the text is about the person who declined.
    EXPECT_EQ(notice(Info::GroupChatInviteDeclined, "ann@example.com", "room"),
              statusHtml("error", std::string(kAnn) + " declined the invitation."));
}

TEST_F(NoticeAndEventTest, EventsOfASpaceSayWhoDidWhat) {
    chat->settings.space = true;
    // Replaces one resource string to show that the wording comes from the loader. The contact
    // element takes the place of {{0}}, and the accented letter and the apostrophe reach the page
    // unchanged.
    loader->strings[19] = "{{0}} a changé l'avatar.";
    struct Case {
        Info type;
        std::string from;
        std::string parameter;
        std::string text;
    };
    // An empty title drops its quotation marks as well, which leaves two blanks in "the  space".
    // The creator is named only if it is someone else, and for the user's own actions the sentence
    // starts with "You" or, for a new space, names nobody.
    const Case cases[] = {
        {Info::RoomCreated, "me@example.com", "", "This starts the  space."},
        {Info::RoomCreated, "me@example.com", "Q&A", "This starts the \"Q&#x26;A\" space."},
        {Info::RoomCreated, "ann@example.com", "Q",
         "This starts the \"Q\" space, created by " + std::string(kAnn) + "."},
        {Info::RoomAvatarUpdated, "me@example.com", "", "You changed the space avatar."},
        {Info::RoomAvatarUpdated, "ann@example.com", "", std::string(kAnn) + " a changé l'avatar."},
        {Info::AnnouncementSet, "ann@example.com", "", std::string(kAnn) + " turned on announcement mode."},
        {Info::AnnouncementUnset, "me@example.com", "", "You turned off announcement mode."},
        {Info::ConversationTitleUpdatedMessage, "me@example.com", "New",
         "You renamed this space to \"New\"."},
        {Info::ConversationTitleUpdatedMessage, "ann@example.com", "N",
         std::string(kAnn) + " renamed this space to \"N\"."},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(notice(each.type, each.from, each.parameter), eventHtml(each.text)) << each.text;
        chat->remove("n1");
    }
}

TEST_F(NoticeAndEventTest, MarkersAreHiddenAndUnknownTypesLeaveNothing) {
    // The chat is not a space here, so the type that gives a visible sentence in the test above
    // leaves just a hidden element.
    EXPECT_EQ(
        notice(Info::RoomCreated),
        R"(<div class="oneOneRoomCreatedMessageContainer" messageid="n1" tabindex="-1"  style="display:none">)"
        R"(<span messageid="n1" timestamp="1700000000000" style="display:none"></span></div>)");
    chat->remove("n1");
    EXPECT_EQ(notice(Info::NoMoreMessages),
              R"(<div class="noMoreMessages" messageid="n1" tabindex="-1" style="display:none">)"
              R"(<span messageid="n1" timestamp="1700000000000" style="display:none"></span></div>)");
    chat->remove("n1");
    EXPECT_EQ(notice(Info::Unsupported),
              R"(<div class="unsupportMessageContainer normalmessage" messageid="n1" tabindex="-1" )"
              R"(ishistory="false" style="display:none"><span messageid="n1" timestamp="1700000000000" )"
              R"(style="display:none"></span></div>)");
    chat->remove("n1");
    // A value the builder does not know gives an empty string and a log entry with the message id,
    // so one odd message does not spoil the rest of the page.
    EXPECT_EQ(notice(Info{25}), "");
    EXPECT_THAT(log.messages(), testing::Contains("Unknown information type: , message id: n1"));
}

TEST_F(NoticeAndEventTest, TheBuilderJoinsWhatItRendersAndSkipsMatchesOfSearches) {
    const MessageList messages = chat->addAll({
        {.id = "t", .from = "ann@example.com", .time = kTime, .body = "x"},
        {.id = "s", .from = "ann@example.com", .time = kTime, .body = "x", .kind = MessageKind::SearchMatch},
        {.id = "f", .from = "ann@example.com", .time = kTime, .body = "x", .kind = MessageKind::FilterMatch},
        {.id = "n1", .time = kTime, .information = Info::NoMoreMessages},
        {.id = "c", .time = kTime, .kind = MessageKind::Command},
    });
    // These three calls take messages that are already in the chat and so do not add them again.
    // Positions 1 and 2 are the matches of searches, which the joined result must leave out.
    const std::string text = render(messages->at(0));
    const std::string noMore = render(messages->at(3));
    const std::string command = render(messages->at(4));
    // The comparison holds only as long as the HTML of a message does not depend on its neighbours
    // in the list.
    EXPECT_EQ(builder(BuilderMode::Cloud).buildMessages(messages), text + noMore + command);
    EXPECT_THAT(command, testing::StartsWith(R"(<div class="unsupportMessageContainer " messageid="c")"));
    // Rendering may log other things too, so the two lines need only be among the entries, in
    // whatever order.
    EXPECT_THAT(log.messages(VaskelLogLevel::Info),
                testing::IsSupersetOf({"MessageBuilder::visit SearchMatchInstantMessage not implemented",
                                       "MessageBuilder::visit FilterMatchInstantMessage not implemented"}));
    // The text names MessageBuilder, but the entry has to come from the visit function of
    // MessageVisitor.
    EXPECT_THAT(log.records(),
                testing::Contains(testing::AllOf(
                    testing::Field(&LogCapture::Record::function, "VaskelUnified::MessageVisitor::visit"),
                    testing::Field(&LogCapture::Record::message,
                                   "MessageBuilder::visit SearchMatchInstantMessage not implemented"))));
    // A null list and a null message both give an empty string.
    EXPECT_EQ(builder(BuilderMode::Cloud).buildMessages(nullptr), "");
    EXPECT_EQ(builder(BuilderMode::Cloud).buildFileOfMessage(nullptr, 0, false), "");
}

TEST_F(NoticeAndEventTest, ParticipantEventsInTheCloudNameActorAndSubject) {
    struct Case {
        Event type;
        std::string from;
        std::string subject;
        std::string text;
    };
    // When sender and subject are the same, the person acted alone: the user "joined the space"
    // under the name Me, while with Bob as the subject it reads "You added". ShareInviteSent has
    // no wording in this mode, and its container stays with an empty text.
    const Case cases[] = {
        {Event::Joined, "me@example.com", "me@example.com",
         R"(<contact contacttype="USER" contactid="me@example.com">Me</contact> joined the space.)"},
        {Event::Joined, "me@example.com", "bob@example.com",
         "You added " + std::string(kBob) + " to this space."},
        {Event::Joined, "ann@example.com", "me@example.com", std::string(kAnn) + " added you to this space."},
        {Event::Joined, "ann@example.com", "bob@example.com",
         std::string(kAnn) + " added " + std::string(kBob) + " to this space."},
        {Event::Left, "ann@example.com", "ann@example.com", std::string(kAnn) + " left the space."},
        {Event::Left, "me@example.com", "bob@example.com",
         "You removed " + std::string(kBob) + " from this space."},
        {Event::DeclinedShare, "ann@example.com", "", std::string(kAnn) + " declined the share request."},
        {Event::MessageDeleted, "me@example.com", "me@example.com", "You deleted your message."},
        {Event::MessageDeleted, "ann@example.com", "ann@example.com",
         std::string(kAnn) + " deleted their own message."},
        {Event::MessageDeleted, "me@example.com", "bob@example.com",
         "You deleted " + std::string(kBob) + "'s message."},
        {Event::ShareInviteSent, "ann@example.com", "", ""},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(event(each.type, each.from, each.subject, BuilderMode::Cloud), eventHtml(each.text))
            << each.text;
        chat->remove("n1");
    }
}

TEST_F(NoticeAndEventTest, ParticipantEventsOfAGroupChatNameOnlyTheActor) {
    struct Case {
        Event type;
        std::string from;
        std::string text;
    };
    // The words differ from those of the cloud: ShareInviteSent has a text here, and
    // MessageDeleted has none. An empty sender leaves out the name but keeps the blank after it,
    // hence " joined.".
    const Case cases[] = {
        {Event::Joined, "me@example.com", "You joined the group chat."},
        {Event::Joined, "ann@example.com", std::string(kAnn) + " joined."},
        {Event::Joined, "", " joined."},
        {Event::Left, "ann@example.com", std::string(kAnn) + " left."},
        {Event::JoinedShare, "ann@example.com", std::string(kAnn) + " joined the share."},
        {Event::LeftShare, "ann@example.com", std::string(kAnn) + " left the share."},
        {Event::ShareInviteSent, "ann@example.com", "Share invite sent."},
        {Event::MessageDeleted, "ann@example.com", ""},
    };
    for (const Case& each : cases) {
        // Bob is passed as the subject in every round although no expected text mentions him,
        // which shows that this mode ignores the subject.
        EXPECT_EQ(event(each.type, each.from, "bob@example.com", BuilderMode::Xmpp), eventHtml(each.text))
            << each.text;
        chat->remove("n1");
    }
}

TEST_F(NoticeAndEventTest, AnEventInAThreadStandsInAMessageWithTheSpaceText) {
    // The mode is Xmpp, whose table above gives a deletion no text. As a reply the event gets a
    // sentence all the same, and it speaks of "your reply" instead of "your message".
    const std::string html =
        event(Event::MessageDeleted, "me@example.com", "me@example.com", BuilderMode::Xmpp, true);
    EXPECT_THAT(html,
                testing::StartsWith(R"(<div class="messageContainer replymessage eventMessage outgoing " )"
                                    R"(messageid="n1" background="outgoing" tabindex="0" aria-label="" )"
                                    R"(aria-describedby="useUpAndDownToNavigate" role="listitem" >)"
                                    R"(<span messageid="n1" timestamp="1700000000000" style="display:none">)"
                                    R"(</span><div class="messageHeader" style="display:block;">)"));
    // Only the start and the end are compared, so what the message header contains may change
    // without breaking this test.
    EXPECT_THAT(html,
                testing::EndsWith(R"(<div class="messages"><div class="message" background="withbackground">)"
                                  R"(<div class="text">You deleted your reply.</div></div></div></div>)"));
}

}  // namespace
}  // namespace VaskelUnified::Testing
