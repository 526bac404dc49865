/*
 * Turns a participant event into HTML in one of two frames. Outside a thread it becomes a single
 * line, worded by mode: cloud mode can name both actor and subject, the other mode names the actor
 * at most. An event that is a reply or has replies is drawn like an ordinary message with a
 * header, and takes the cloud wording whatever the mode. Both wordings get their people through
 * resolve, and both are empty for an event type they do not handle or a message that is no
 * participant event.
 */
#include "messageviewer/MessageBuilder/Messages/CParticipantEventMessage.h"

#include "frame/Escaping.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;
using Event = ParticipantEventType;

/// The four texts of an addition or a removal, by who did it to whom.
struct MembershipTexts {
    // Gets the actor as "{{0}}", who is the subject too.
    LocalizedText byThemselves;
    // Gets the subject as "{{0}}", since the actor is the user.
    LocalizedText byYou;
    LocalizedText toYou;
    // Gets the actor as "{{0}}" and the subject as "{{1}}"; the numbers let a translation put them
    // in either order.
    LocalizedText byOneToAnother;
};

// The order must follow the members of MembershipTexts: all four have one type, so a swap compiles
// and yields the wrong sentence.
constexpr MembershipTexts kJoinedTexts{Text::kJoinedSpace, Text::kYouAdded, Text::kAddedYou, Text::kAdded};
constexpr MembershipTexts kLeftTexts{Text::kLeftSpace, Text::kYouRemoved, Text::kRemovedYou, Text::kRemoved};

}  // namespace

CParticipantEventMessage::Person CParticipantEventMessage::resolve(
    const std::shared_ptr<InstantMessageParticipant>& participant) const {
    const std::string uri = participant ? participant->getUri() : std::string();
    std::string name = participant ? participant->getDisplayName() : std::string();
    // A known participant supplies only the display name. The URI stays the one that came with the
    // event, because the callers compare it with other URIs.
    if (const auto known = findParticipant(uri, name)) {
        name = known->getDisplayName();
    }
    return {uri, buildContact(uri, name)};
}

std::string CParticipantEventMessage::buildHtml() {
    // The id div is given the raw id; the escaped copy goes straight into the templates below.
    const std::string rawId = message->getMessageId();
    const std::string id = escapeAttributeValue(rawId);
    const std::string idDiv = buildMessageIdDiv(rawId, message->getTimestamp());
    // Having replies counts as much as being one, so the first reply moves an event from the line
    // to the framed form. threadInputsOf reports the same two facts for redrawing, so a change of
    // this condition has to be matched there.
    if (!message->isReply() && !message->hasReplies()) {
        const std::string eventText = isCloudMode() ? buildSpaceEventText() : buildGroupChatEventText();
        // "&nbsp" without its semicolon, as the page has always been given it.
        const std::string text = eventText + "&nbsp" + buildTimestamp(message->getTimestamp());
        return fillTemplate(kEventMessage, {{"MESSAGE_ID", id, {}},
                                            {"IS_HISTORY", toBoolText(message->isHistory()), {}},
                                            {"EVENT_TEXT", text, {}},
                                            {"MESSAGE_ID_DIV", idDiv, {}}});
    }
    const bool isOutgoing = isSenderSelf();
    // The text in this frame carries no timestamp of its own, unlike the line above; the mode
    // decides what the header is told about times.
    const std::string header = buildMessageHeader(isOutgoing, showsTimes(context.mode));
    const std::string text = buildSpaceEventText();
    return fillTemplate(kEventMessageAsNormal,
                        {{"IS_REPLY_MESSAGE", message->isReply() ? "replymessage" : "normalmessage", {}},
                         {"MESSAGE_DIRECTION", isOutgoing ? "outgoing" : "incoming", {}},
                         {"MESSAGE_ID", id, {}},
                         {"MESSAGE_ID_DIV", idDiv, {}},
                         {"MESSAGE_HEADER", header, {}},
                         {"MESSAGE_BACKGROUND", "withbackground", {}},
                         {"MESSAGE", text, {}}});
}

std::string CParticipantEventMessage::buildSpaceEventText() {
    const auto event = std::dynamic_pointer_cast<ParticipantEventMessage>(message);
    if (!event) {
        return {};
    }
    const Person actor = resolve(message->getSender());
    const Person subject = resolve(event->getParticipant());
    // People are told apart by URI, so two with the same display name are not confused.
    const bool byThemselves = actor.uri == subject.uri;
    const bool byUser = actor.uri == selfUri;
    const bool reply = message->isReply();
    // The order of the tests matters. When the user joins unaided, actor, subject and selfUri are
    // all equal and all three conditions hold; the first has to win, or the text would say that
    // the user added somebody.
    const auto membership = [&](const MembershipTexts& texts) {
        if (byThemselves) {
            return formatText(localized(texts.byThemselves), {actor.contact});
        }
        if (byUser) {
            return formatText(localized(texts.byYou), {subject.contact});
        }
        if (subject.uri == selfUri) {
            return formatText(localized(texts.toYou), {actor.contact});
        }
        return formatText(localized(texts.byOneToAnother), {actor.contact, subject.contact});
    };
    switch (event->getEventType()) {
    case Event::Joined:
        return membership(kJoinedTexts);
    case Event::Left:
        return membership(kLeftTexts);
    case Event::DeclinedShare:
        return formatText(localized(Text::kDeclinedShare), {actor.contact});
    case Event::MessageDeleted:
        // For a deletion the subject is the one whose message or reply was deleted. If the user
        // deleted their own, the text names nobody and needs no formatting.
        if (byThemselves) {
            return byUser ? localized(reply ? Text::kYouDeletedYourReply : Text::kYouDeletedYourMessage)
                          : formatText(localized(reply ? Text::kDeletedOwnReply : Text::kDeletedOwnMessage),
                                       {actor.contact});
        }
        return byUser ? formatText(localized(reply ? Text::kYouDeletedReplyOf : Text::kYouDeletedMessageOf),
                                   {subject.contact})
                      : formatText(localized(reply ? Text::kDeletedReplyOf : Text::kDeletedMessageOf),
                                   {actor.contact, subject.contact});
    default:
        return {};
    }
}

std::string CParticipantEventMessage::buildGroupChatEventText() {
    const auto event = std::dynamic_pointer_cast<ParticipantEventMessage>(message);
    if (!event) {
        return {};
    }
    const auto sender = message->getSender();
    const std::string uri = sender ? sender->getUri() : std::string();
    // Without a URI the actor stays empty, so the sentence gets no contact element at all instead
    // of one for nobody.
    const std::string actor = uri.empty() ? std::string() : resolve(sender).contact;
    switch (event->getEventType()) {
    case Event::Joined:
        // The emptiness test keeps an event without a sender from matching an empty selfUri.
        // Joining alone has a wording for the user; leaving and the share events name the user
        // like anybody else.
        return !uri.empty() && uri == selfUri ? localized(Text::kYouJoinedGroupChat)
                                              : formatText(localized(Text::kJoined), {actor});
    case Event::Left:
        return formatText(localized(Text::kLeft), {actor});
    case Event::JoinedShare:
        return formatText(localized(Text::kJoinedShare), {actor});
    case Event::LeftShare:
        return formatText(localized(Text::kLeftShare), {actor});
    case Event::DeclinedShare:
        return formatText(localized(Text::kDeclinedShare), {actor});
    case Event::ShareInviteSent:
        return localized(Text::kShareInviteSent);
    default:
        return {};
    }
}

}  // namespace VaskelUnified
