#include "messageviewer/MessageBuilder/MessageVisitor.h"

#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/InformationMessage.h>
#include <tessaline/InstantMessage.h>
#include <tessaline/ParticipantEventMessage.h>

#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/Messages/CFileTransferMessage.h"
#include "messageviewer/MessageBuilder/Messages/CInformationMessage.h"
#include "messageviewer/MessageBuilder/Messages/CNormalMessage.h"
#include "messageviewer/MessageBuilder/Messages/CParticipantEventMessage.h"
#include "messageviewer/MessageBuilder/Messages/CScreenCaptureMessage.h"
#include "messageviewer/MessageBuilder/Messages/CWendelFileMessage.h"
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
    const FileList files = message->getFileList();
    if (!files) {
        HALVANE_LOG_ERROR("AdvancedFileMessage::getFileList return nullptr!");
        html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
        return;
    }
    if (files->empty()) {
        HALVANE_LOG_ERROR("AdvancedFileMessage::getFileList is empty file list!");
        html << buildUnsupportedMessageHtml(message->getMessageId(), message->getTimestamp());
        return;
    }
    // The first file decides the kind of the whole message.
    const auto& first = files->front();
    std::unique_ptr<CFileMessageBase> renderer;
    if (first && first->getStorageKind() == FileStorageKind::Cloud) {
        renderer = std::make_unique<CWendelFileMessage>(message, serviceFactory.get(), context);
    } else if (first && first->getFileType() == FileType::ScreenCapture) {
        renderer = std::make_unique<CScreenCaptureMessage>(message, serviceFactory.get(), context);
    } else {
        renderer = std::make_unique<CFileTransferMessage>(message, serviceFactory.get(), context);
    }
    html << (fileIndex < 0 ? renderer->buildHtml() : renderer->buildOneFileHtml(fileIndex, withGif));
}

void MessageVisitor::visit(std::shared_ptr<ParticipantEventMessage> message) {
    html << CParticipantEventMessage(std::move(message), serviceFactory.get(), context).buildHtml();
}

void MessageVisitor::visit(std::shared_ptr<InformationMessage> message) {
    html << CInformationMessage(std::move(message), serviceFactory.get(), context).buildHtml();
}

void MessageVisitor::visit(std::shared_ptr<InstantMessage> message) {
    html << CNormalMessage(std::move(message), serviceFactory.get(), context).buildHtml();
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
