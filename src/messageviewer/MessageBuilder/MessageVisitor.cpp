#include "messageviewer/MessageBuilder/MessageVisitor.h"

#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/InformationMessage.h>
#include <tessaline/InstantMessage.h>
#include <tessaline/ParticipantEventMessage.h>

#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {

MessageVisitor::MessageVisitor(RenderContext context)
    : serviceFactory(ServiceFactory::getInstance()), context(std::move(context)) {}

void MessageVisitor::visit(std::shared_ptr<SearchMatchInstantMessage> /*message*/) {
    HALVANE_LOG_INFO("MessageBuilder::visit SearchMatchInstantMessage not implemented");
}

void MessageVisitor::visit(std::shared_ptr<FilterMatchInstantMessage> /*message*/) {
    HALVANE_LOG_INFO("MessageBuilder::visit FilterMatchInstantMessage not implemented");
}

void MessageVisitor::visit(std::shared_ptr<IMCommandMessage> message) {
    html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
}

void MessageVisitor::visit(std::shared_ptr<AdvancedFileMessage> message) {
    html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
}

void MessageVisitor::visit(std::shared_ptr<ParticipantEventMessage> message) {
    html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
}

void MessageVisitor::visit(std::shared_ptr<InformationMessage> message) {
    html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
}

void MessageVisitor::visit(std::shared_ptr<InstantMessage> message) {
    html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
}

std::string buildUnsupportedMessageHtml(std::string_view messageId, std::int64_t time) {
    const std::string id = escapeAttributeValue(messageId);
    const std::string timestamp = std::to_string(toPageTimestamp(time));
    const std::string idDiv =
        fillTemplate(TemplateName::kMessageId, {{"MESSAGE_ID", id, {}}, {"TIMESTAMP", timestamp, {}}});
    return fillTemplate(TemplateName::kUnsupportMessage,
                        {{"MESSAGE_ID", id, {}}, {"IS_HISTORY", "false", {}}, {"MESSAGE_ID_DIV", idDiv, {}}});
}

}  // namespace VaskelUnified
