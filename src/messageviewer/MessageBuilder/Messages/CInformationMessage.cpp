/*
 * Builds the HTML of a notice in the conversation by sorting its information type into one of five
 * templates. buildHtml chooses the template and takes the sentence from buildStatusText for
 * failures and warnings or from buildEventText for events of a space. Both of these read the type
 * from the message again, so they can also be called on their own, and both name the sender
 * through buildActor. A type that fits no template gives an empty string and a line in the log.
 */
#include "messageviewer/MessageBuilder/Messages/CInformationMessage.h"

#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "frame/Table.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;
using Type = InformationType;

// clang-format off
constexpr Row<InformationType, std::string_view> kInformationTypeNames[] = {
    {Type::SendingFailure, "SendingFailure"},
    {Type::SendingGroupChatFailure, "SendingGroupChatFailure"},
    {Type::SendIMPolicyFailure, "SendIMPolicyFailure"},
    {Type::RemotePolicyFailure, "RemotePolicyFailure"},
    {Type::RemotePolicyFailureForDomain, "RemotePolicyFailureForDomain"},
    {Type::RemotePolicyFailureForSecuritySelf, "RemotePolicyFailureForSecuritySelf"},
    {Type::RemotePolicyFailureForSecurityPeer, "RemotePolicyFailureForSecurityPeer"},
    {Type::GroupChatInviteDeclined, "GroupChatInviteDeclined"},
    {Type::IMToBlockedUser, "IMToBlockedUser"},
    {Type::SendingFailure_InvalidContent, "SendingFailure_InvalidContent"},
    {Type::GroupChatSessionConflict, "GroupChatSessionConflict"},
    {Type::GroupChatRoomExpired, "GroupChatRoomExpired"},
    {Type::IMServerLoggingEnabled, "IMServerLoggingEnabled"},
    {Type::RoomCreated, "RoomCreated"},
    {Type::NoMoreMessages, "NoMoreMessages"},
    {Type::RoomAvatarUpdated, "RoomAvatarUpdated"},
    {Type::AnnouncementSet, "AnnouncementSet"},
    {Type::AnnouncementUnset, "AnnouncementUnset"},
    {Type::ConversationTitleUpdatedMessage, "ConversationTitleUpdatedMessage"},
    {Type::Unsupported, "Unsupported"},
};
// clang-format on

/// The types that render as a failure or warning: the last of them is the one warning.
constexpr bool isStatusType(Type type) {
    return type >= Type::SendingFailure && type <= Type::IMServerLoggingEnabled;
}

// A persistent room counts as a group chat. Without a conversation the answer is that of a
// one-to-one chat, so callers may pass null.
bool isGroupChat(const InstantMessageConversation* conversation) {
    const ConversationType type =
        conversation ? conversation->getConversationType() : ConversationType::OneToOne;
    return type == ConversationType::GroupChat || type == ConversationType::PersistentRoom;
}

}  // namespace

std::string_view informationTypeName(InformationType type) {
    return lookUp(kInformationTypeNames, type).value_or("");
}

std::string CInformationMessage::buildHtml() {
    const auto information = std::dynamic_pointer_cast<InformationMessage>(message);
    // A message that is not an InformationMessage gets the number -1 in place of a type, so that
    // the code below needs no null test of its own.
    const Type type = information ? information->getInformationType() : Type{-1};
    const std::string rawId = message->getMessageId();
    // The id is kept in two forms: the escaped one goes into the template fields, the raw one to
    // buildMessageIdDiv and to the log.
    const std::string id = escapeAttributeValue(rawId);
    const std::string_view history = toBoolText(message->isHistory());
    const std::string idDiv = buildMessageIdDiv(rawId, message->getTimestamp());
    const bool space = context.conversation && context.conversation->isSpace();
    // Tested ahead of the switch, so the status types need no cases there. They share one template
    // and differ in the type word: SendingFailure gives "error", IMServerLoggingEnabled gives
    // "warning".
    if (isStatusType(type)) {
        const std::string text = buildStatusText();
        return fillTemplate(kStatusMessage,
                            {{"MESSAGE_ID", id, {}},
                             {"IS_HISTORY", history, {}},
                             {"MESSAGE_ID_DIV", idDiv, {}},
                             {"STATUS_TYPE", type == Type::IMServerLoggingEnabled ? "warning" : "error", {}},
                             {"STATUS_TEXT", text, {}}});
    }
    switch (type) {
    // Outside a space, or without a conversation, the creation of a room has a template of its own
    // that takes no text. In a space it falls through and is shown as an event like the others.
    case Type::RoomCreated:
        if (!space) {
            return fillTemplate(kOneOneRoomCreated, {{"MESSAGE_ID", id, {}}, {"MESSAGE_ID_DIV", idDiv, {}}});
        }
        [[fallthrough]];
    case Type::RoomAvatarUpdated:
    case Type::AnnouncementSet:
    case Type::AnnouncementUnset:
    case Type::ConversationTitleUpdatedMessage: {
        // "&nbsp" without its semicolon, as the page has always been given it.
        const std::string text = buildEventText() + "&nbsp" + buildTimestamp(message->getTimestamp());
        return fillTemplate(kEventMessage, {{"IS_HISTORY", history, {}},
                                            {"MESSAGE_ID", id, {}},
                                            {"EVENT_TEXT", text, {}},
                                            {"MESSAGE_ID_DIV", idDiv, {}}});
    }
    // Takes nothing but the ids: this marker has neither a text nor a history flag.
    case Type::NoMoreMessages:
        return fillTemplate(kNoMoreMessages, {{"MESSAGE_ID_DIV", idDiv, {}}, {"MESSAGE_ID", id, {}}});
    // The only notice that tells the page whether the message was a reply.
    case Type::Unsupported:
        return fillTemplate(kUnsupportMessage,
                            {{"IS_REPLY_MESSAGE", message->isReply() ? "replymessage" : "normalmessage", {}},
                             {"MESSAGE_ID", id, {}},
                             {"IS_HISTORY", history, {}},
                             {"MESSAGE_ID_DIV", idDiv, {}}});
    default:
        // For a number outside the table the logged name is empty, and the message id is then what
        // leads back to the message.
        HALVANE_LOG_INFO("Unknown information type: " << informationTypeName(type)
                                                      << ", message id: " << bounded(rawId));
        return {};
    }
}

// The name that came with the message is only the starting point; a participant found for the URI
// replaces it. Without a sender both strings are empty and the contact is still built from them.
std::string CInformationMessage::buildActor() const {
    const auto sender = message->getSender();
    const std::string uri = sender ? sender->getUri() : std::string();
    std::string name = sender ? sender->getDisplayName() : std::string();
    if (const auto participant = findParticipant(uri, name)) {
        name = participant->getDisplayName();
    }
    return buildContact(uri, name);
}

// The target is whom or what the notice is about: the sender's contact element, or in a group chat
// the chat itself. It stays empty when the message has no sender, even in a group chat.
std::string CInformationMessage::buildStatusText() {
    const auto information = std::dynamic_pointer_cast<InformationMessage>(message);
    if (!information) {
        return {};
    }
    const Type type = information->getInformationType();
    const bool groupChat = isGroupChat(context.conversation.get());
    // Encoded once here, since it may go straight into a sentence or become the target. Encoding
    // it again further down would make the entities themselves visible.
    const std::string parameter = encodeHtml(information->getParameter());
    std::string target;
    if (message->getSender()) {
        // The sender is looked up even where the group chat's name stands in for it, so that the
        // cache knows every sender on the page.
        target = buildActor();
        // A declined invitation keeps the person, because its sentence tells who declined. Other
        // types in a group chat name the chat: with the parameter "Team A" the target is "Team A",
        // with an empty one it is the conversation's id.
        if (groupChat && type != Type::GroupChatInviteDeclined) {
            target = !parameter.empty()     ? parameter
                     : context.conversation ? encodeHtml(context.conversation->getConversationId())
                                            : std::string();
        }
    }
    switch (type) {
    case Type::SendingFailure:
    case Type::SendingGroupChatFailure:
        // The parameter wins over the target in one-to-one chats as well, so the sender's contact
        // element appears only when the parameter is empty.
        return formatText(localized(Text::kCannotBeDelivered), {parameter.empty() ? target : parameter});
    case Type::SendIMPolicyFailure:
        return localized(Text::kPolicyProhibits);
    // The four policy failures differ in type only; the reader gets one sentence for all of them.
    case Type::RemotePolicyFailure:
    case Type::RemotePolicyFailureForDomain:
    case Type::RemotePolicyFailureForSecuritySelf:
    case Type::RemotePolicyFailureForSecurityPeer:
        return formatText(localized(Text::kCannotChatByPolicy), {target});
    case Type::GroupChatInviteDeclined:
        return formatText(localized(Text::kDeclinedInvitation), {target});
    case Type::IMToBlockedUser:
        return localized(Text::kYouBlocked);
    case Type::SendingFailure_InvalidContent:
        return localized(Text::kCannotSend);
    case Type::GroupChatRoomExpired:
        return localized(Text::kGroupChatEnded);
    case Type::IMServerLoggingEnabled:
        return localized(Text::kServerLogging);
    default:
        return {};
    }
}

// Each event has two sentences: one that addresses the user and one that names the actor.
std::string CInformationMessage::buildEventText() {
    const auto information = std::dynamic_pointer_cast<InformationMessage>(message);
    if (!information) {
        return {};
    }
    // Built before it is known whether the sentence needs it, so the participant lookup also runs
    // for the user's own events.
    const std::string actor = buildActor();
    const auto sender = message->getSender();
    // An exact comparison of the two URIs. Without a sender it is false, and the sentence with the
    // actor is used.
    const bool byUser = sender && sender->getUri() == selfUri;
    const std::string parameter = encodeHtml(information->getParameter());
    switch (information->getInformationType()) {
    case Type::RoomCreated: {
        // buildHtml asks for this text only in a space, but the method is public and so checks for
        // itself.
        if (!context.conversation || !context.conversation->isSpace()) {
            return {};
        }
        // The quotation marks are added here and not left to the sentence, so that a space without
        // a name does not show an empty pair of them.
        const std::string spaceName = parameter.empty() ? std::string() : "\"" + parameter + "\"";
        // The order of the arguments has to match the places in the localized text: here the
        // space's name comes first and the actor second.
        return byUser ? formatText(localized(Text::kSpaceStartedByYou), {spaceName})
                      : formatText(localized(Text::kSpaceStarted), {spaceName, actor});
    }
    case Type::RoomAvatarUpdated:
        return byUser ? localized(Text::kYouChangedAvatar)
                      : formatText(localized(Text::kChangedAvatar), {actor});
    case Type::AnnouncementSet:
        return byUser ? localized(Text::kYouTurnedOnAnnouncements)
                      : formatText(localized(Text::kTurnedOnAnnouncements), {actor});
    case Type::AnnouncementUnset:
        return byUser ? localized(Text::kYouTurnedOffAnnouncements)
                      : formatText(localized(Text::kTurnedOffAnnouncements), {actor});
    case Type::ConversationTitleUpdatedMessage:
        // Here the actor comes first and the new title second, the reverse of the order used for a
        // created space.
        return byUser ? formatText(localized(Text::kYouRenamedSpace), {parameter})
                      : formatText(localized(Text::kRenamedSpace), {actor, parameter});
    default:
        return {};
    }
}

}  // namespace VaskelUnified
