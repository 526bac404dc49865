#include "messageviewer/MessageBuilder/Messages/CConversationMessage.h"

#include <coreutils/XmlUtils.h>
#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/ContactService.h>
#include <tessaline/InstantMessage.h>

#include "frame/Escaping.h"
#include "frame/ServiceLookup.h"
#include "frame/StyleHelpers.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;

constexpr std::string_view direction(bool isOutgoing) {
    return isOutgoing ? "outgoing" : "incoming";
}

constexpr std::string_view replyClass(bool isReply) {
    return isReply ? "replymessage" : "normalmessage";
}

enum class SendState { Settled, Sending, Failed };

SendState sendStateOf(const ConversationMessage& message) {
    if (message.isSendFailed()) {
        return SendState::Failed;
    }
    return message.isSending() ? SendState::Sending : SendState::Settled;
}

bool isChatMessage(const ConversationMessage& message) {
    return dynamic_cast<const InstantMessage*>(&message) != nullptr ||
           dynamic_cast<const AdvancedFileMessage*>(&message) != nullptr;
}

}  // namespace

CConversationMessage::CConversationMessage(std::shared_ptr<ConversationMessage> message,
                                           const ServiceFactory* serviceFactory, RenderContext context)
    : message(std::move(message)), serviceFactory(serviceFactory), context(std::move(context)) {
    if (const auto contacts = getService<ContactService>(serviceFactory)) {
        if (const auto self = contacts->getSelfContact()) {
            selfUri = self->getUri();
        }
    }
}

std::string CConversationMessage::buildMessageContentDiv(bool /*isOutgoing*/) {
    return {};
}

bool CConversationMessage::hasQuotableText() {
    return isCloudMode() && context.conversation && !context.conversation->isActionsDisabled();
}

bool CConversationMessage::isSenderSelf() const {
    const auto sender = message->getSender();
    return sender && sender->getUri() == selfUri;
}

std::string CConversationMessage::localized(const LocalizedText& text) const {
    return getLocalizedString(context.resourceLoader, text);
}

std::shared_ptr<IParticipant> CConversationMessage::findParticipant(const std::string& uri,
                                                                    const std::string& name) const {
    if (!context.participantCache) {
        return nullptr;
    }
    return context.participantCache->findOrCreateParticipantByUri(uri, name);
}

std::string CConversationMessage::buildMessageContainer() {
    if (!isChatMessage(*message)) {
        return {};
    }
    const bool showTime = showsTimes(context.mode);
    const bool isOutgoing = isSenderSelf();
    const std::string id = message->getMessageId();
    const std::string idInAttribute = escapeAttributeValue(id);
    const std::string type = getMessageType();
    const bool quotable = hasQuotableText();
    const std::string idDiv = buildMessageIdDiv(id, message->getTimestamp());
    const std::string header = buildMessageHeader(isOutgoing, showTime);
    const std::string content = buildMessageContentDiv(isOutgoing);
    const std::string flag =
        isCloudMode() ? fillTemplate(kFlagContainer,
                                     {{"FLAG_STATE", message->isFlagged() ? "flagged" : "unflagged", {}}})
                      : std::string();
    const std::string actions = buildActionContainer();
    const std::string status = buildStatusContainer();
    return fillTemplate(kMessageContainer, {
                                               {"IS_REPLY_MESSAGE", replyClass(message->isReply()), {}},
                                               {"MESSAGE_DIRECTION", direction(isOutgoing), {}},
                                               {"MESSAGE_TYPE", type, {}},
                                               {"MESSAGE_ID", idInAttribute, {}},
                                               {"IS_HISTORY", toBoolText(message->isHistory()), {}},
                                               {"CAN_QUTOE", toBoolText(quotable), {}},
                                               {"MESSAGE_ID_DIV", idDiv, {}},
                                               {"MESSAGE_HEADER", header, {}},
                                               {"MESSAGE_DIV", content, {}},
                                               {"MESSAGE_FLAG", flag, {}},
                                               {"ACTION_CONTAINER", actions, {}},
                                               {"STATUS_CONTAINER", status, {}},
                                           });
}

std::string CConversationMessage::buildMessageIdDiv(std::string_view messageId, std::int64_t time) {
    const std::string id = escapeAttributeValue(messageId);
    const std::string timestamp = std::to_string(toPageTimestamp(time));
    return fillTemplate(kMessageId, {{"MESSAGE_ID", id, {}}, {"TIMESTAMP", timestamp, {}}});
}

std::string CConversationMessage::buildTimestamp(std::int64_t time) {
    const std::string timestamp = std::to_string(toPageTimestamp(time));
    return fillTemplate(kTimeStamp, {{"TIMESTAMP", timestamp, {}}});
}

std::string CConversationMessage::buildMessageHeader(bool isOutgoing, bool showTime) {
    const auto sender = message->getSender();
    const std::string uri = sender ? sender->getUri() : std::string();
    const std::string senderName = sender ? sender->getDisplayName() : std::string();
    const auto participant = findParticipant(uri, senderName);
    const std::string name = participant ? encodeHtml(participant->getDisplayName()) : std::string();
    const std::string uriInMarkup = escapeAttributeValue(uri);
    const std::string avatar = buildAvatar(isOutgoing, uri, senderName, uriInMarkup, name);
    const std::string shownName = isOutgoing ? localized(Text::kYou) : name;
    const std::string domain = participant ? participant->getExternalDomain() : std::string();
    const std::string domainText =
        domain.empty() ? std::string() : "(@" + OstrimCoreUtils::XmlUtils::escapeXmlChars(domain) + ")";
    const std::string time = std::to_string(toPageTimestamp(message->getTimestamp()));
    const std::string editedLabel = buildEditedLabel();
    return fillTemplate(kMessageHeader, {
                                            {"MESSAGE_AVATAR", avatar, {}},
                                            {"CONTACT_ID", uriInMarkup, {}},
                                            {"CONTACT_DISPLAY_NAME", shownName, {}},
                                            {"EXTERNAL_DOMAIN_TEXT", domainText, {}},
                                            {"TIME", time, {}},
                                            {"TIME_VISIBLE_STATE", showTime ? "" : "hidden", {}},
                                            {"MESSAGE_DIRECTION", direction(isOutgoing), {}},
                                            {"EDITED_LABEL_DIV", editedLabel, {}},
                                        });
}

std::string CConversationMessage::buildAvatar(bool isOutgoing, const std::string& uri,
                                              const std::string& name, std::string_view uriInMarkup,
                                              std::string_view nameInMarkup) {
    const auto participant = findParticipant(uri, name);
    const std::string_view presence = presenceCssClass(participant ? participant->getPresence() : 0);
    const std::string initials =
        participant ? escapeAttributeValue(participant->getNameInitials()) : std::string();
    const std::string color =
        participant ? formatHtmlColor(participant->getInitialAvatarColor()) : std::string();
    const std::string background =
        participant ? formatHtmlColor(participant->getInitialAvatarBackgroundColor()) : std::string();
    const bool bot = participant && participant->isBot();
    return fillTemplate(isOutgoing ? kOutgoingMessageAvatar : kIncomingMessageAvatar,
                        {
                            {"MESSAGE_DIRECTION", direction(isOutgoing), {}},
                            {"CONTACT_ID", uriInMarkup, {}},
                            {"CONTACT_PRESENCE", presence, {}},
                            {"INITIAL_AVATAR_CONTENT", initials, {}},
                            {"INITIAL_AVATAR_COLOR", color, {}},
                            {"INITIAL_AVATAR_BACKGROUND_COLOR", background, {}},
                            {"CONTACT_TYPE", bot ? "robot" : "person", {}},
                            {"AVATAR_ARIA", nameInMarkup, {}},
                        });
}

std::string CConversationMessage::buildContact(std::string_view uri, std::string_view displayName) {
    const std::string id = escapeAttributeValue(uri);
    const std::string name = encodeHtml(displayName);
    return fillTemplate(kContact, {{"CONTACT_ID", id, {}}, {"CONTACT_DISPLAY_NAME", name, {}}});
}

std::string CConversationMessage::buildActionContainer() {
    if (context.mode != BuilderMode::Cloud || !isChatMessage(*message)) {
        return {};
    }
    const std::string id = message->getMessageId();
    const auto& conversation = context.conversation;
    const bool canDelete =
        conversation && conversation->canDeleteMessage(id) && !conversation->isActionsDisabled();
    const std::string items = buildActionItems(id, message->isFlagged(), canDelete);
    const bool settled = sendStateOf(*message) == SendState::Settled;
    return fillTemplate(kActionContainer, {{"MESSAGE_ACTIONS", items, {}},
                                           {"ACTION_DISPLAY_STATE", settled ? "" : kHiddenAttribute, {}}});
}

std::string CConversationMessage::buildActionItems(std::string_view messageId, bool flagged, bool canDelete) {
    std::string items;
    if (hasQuotableText()) {
        items += buildActionItem(kActionItemQuoteMessage, true, messageId, localized(Text::kQuoteMessage));
    }
    items += buildActionItem(kActionItemToggleMessageFlag, flagged, messageId,
                             localized(flagged ? Text::kUnflag : Text::kFlagForFollowUp));
    if (canDelete) {
        items += buildActionItem(kActionItemDeleteMessage, true, messageId, localized(Text::kDeleteMessage));
    }
    return items;
}

std::string CConversationMessage::buildActionItem(std::string_view templateName, bool flagged,
                                                  std::string_view messageId, std::string_view tooltip) {
    // The flag action names the state that the message is in; the tooltip, what a click does.
    const std::string id = escapeAttributeValue(messageId);
    const std::string idInHandler = escapeHandlerArgument(messageId);
    return fillTemplate(templateName, {
                                          {"BUTTON_TOOLTIP", tooltip, {}},
                                          {"BUTTON_DISPLAY_STATE", "", {}},
                                          {"MESSAGE_ID", id, idInHandler},
                                          {"FLAG_ACTION", flagged ? "flagged" : "unflagged", {}},
                                      });
}

std::string CConversationMessage::buildStatusContainer() {
    if (!isCloudMode()) {
        return {};
    }
    std::string_view status = "none";
    std::string text;
    switch (sendStateOf(*message)) {
    case SendState::Failed:
        status = "sendfailed";
        text = localized(Text::kUnableToSend);
        break;
    case SendState::Sending:
        status = "sending";
        text = localized(Text::kSending);
        break;
    case SendState::Settled:
        break;
    }
    const std::string buttons =
        hasStatusButtons() ? buildStatusButtons(message->getMessageId()) : std::string();
    return fillTemplate(
        kMessageStatusContainer,
        {{"MESSAGE_STATUS", status, {}}, {"STATUS_TEXT", text, {}}, {"STATUS_BUTTONS", buttons, {}}});
}

std::string CConversationMessage::buildStatusButtons(std::string_view messageId) const {
    const std::string idInHandler = escapeHandlerArgument(messageId);
    const std::string resend = localized(Text::kResend);
    const std::string remove = localized(Text::kDeleteMessage);
    return fillTemplate(kStatusButtonContainer,
                        {
                            {"MESSAGE_ID", escapeAttributeValue(messageId), idInHandler},
                            {"RESEND_TOOLTIP", resend, {}},
                            {"DELETE_TOOLTIP", remove, {}},
                        });
}

bool CConversationMessage::keepsBodyStyles() const {
    if (const auto sender = message->getSender()) {
        const auto participant = findParticipant(sender->getUri(), sender->getDisplayName());
        if (participant && participant->isBot()) {
            return true;
        }
    }
    return context.mode != BuilderMode::Basic;
}

}  // namespace VaskelUnified
