#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"

#include <coreutils/MicrosecondTime.h>

#include "frame/LogHelper.h"
#include "messageviewer/AutoSaveBuilder/AtuoSaveVisitor.h"
#include "messageviewer/AutoSaveBuilder/AutoSaveStyleSheet.h"

namespace VaskelUnified {

AutoSaveBuilder::AutoSaveBuilder(std::shared_ptr<IResourceLoader> resourceLoader,
                                 std::shared_ptr<InstantMessageConversation> conversation)
    : resourceLoader(std::move(resourceLoader)), conversation(std::move(conversation)) {}

std::string AutoSaveBuilder::getMessagesHTML(const MessageList& messages) {
    if (!messages) {
        HALVANE_LOG_ERROR("messages is empty.");
        return {};
    }
    const auto visitor = std::make_shared<AtuoSaveVisitor>(resourceLoader, conversation);
    for (const auto& message : *messages) {
        if (!message || message->isHistory()) {
            continue;
        }
        const std::int64_t time = message->getTime();
        const OstrimCoreUtils::MicrosecondTime midnight =
            OstrimCoreUtils::MicrosecondTime(time, true).GetMidnight();
        if (OstrimCoreUtils::MicrosecondTime(lastDate, true) < midnight) {
            visitor->writeDateRow(time);
            lastDate = time;
        }
        writeSenderRowIfChanged(*message, *visitor);
        message->accept(visitor);
    }
    std::string document = "<!DOCTYPE html>";
    document += R"(<head><meta content="text/html; charset=UTF-8" http-equiv="Content-Type"/><style>)";
    document += transcriptStyleSheet();
    document += "</style></head><body>";
    document += R"(<table id="messageTable" class="messageTable">)";
    document += R"(<colgroup><col/><col id="timeStampCol" width="50px"/></colgroup>)";
    document += visitor->getRows();
    document += "</table></body></html>";
    return document;
}

void AutoSaveBuilder::writeSenderRowIfChanged(const ConversationMessage& message, AtuoSaveVisitor& visitor) {
    auto sender = message.getSender();
    if (!sender) {
        lastSender.reset();
        return;
    }
    const std::string kind = message.getInterfaceName();
    const bool isChat = kind == "AdvancedFileMessage" || kind == "InstantMessage";
    // A notice or event changes the last sender without a row of its own, so the rows below the last
    // sender row are compared with it as well: otherwise the next message of the notice's sender
    // would stand under the name of whoever wrote before.
    if (sender != lastSender || (isChat && sender != lastNamedSender)) {
        if (isChat) {
            visitor.writeSenderRow(*sender);
            lastNamedSender = sender;
        }
        lastSender = std::move(sender);
    }
}

}  // namespace VaskelUnified
