#include "messageviewer/AutoSaveBuilder/AtuoSaveVisitor.h"

#include <coreutils/MicrosecondTime.h>
#include <coreutils/StringUtils.h>
#include <coreutils/XmlUtils.h>
#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/ContactService.h>
#include <tessaline/InstantMessage.h>

#include "frame/Escaping.h"
#include "frame/FileHelpers.h"
#include "frame/ServiceLookup.h"
#include "messageviewer/MessageBuilder/Messages/CFileMessageBase.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using OstrimCoreUtils::XmlUtils::escapeXmlChars;
using Type = InformationType;

/// The user's own colour first; the others are picked by the sender's colour number.
constexpr std::string_view transcriptSenderColors[] = {
    "#14a792", "#1ba0d7", "#23a692", "#f3a536", "#47a848", "#e7692c",
    "#2c6496", "#64962c", "#5d2c96", "#922c96", "#962c64", "#2c9692",
};
constexpr std::int32_t kOtherColorCount = 11;

// Fixed by the transcripts that clients have saved so far, odd blanks included.
constexpr std::string_view kScreenCaptureStart =
    R"(<span style="font-family: &quot; Segoe UI&quot;; color: rgb(26, 26, 26); font-size: 15.9996px; )"
    R"(font-weight: normal; font-style: normal; text-decoration: none; ">)"
    R"(<div><div style="overflow-x:auto; overflow-y:hidden; padding-bottom:1.3em">)"
    R"(<img alt = "Screen capture"  src = ")";
constexpr std::string_view kWarningStart =
    R"(<table class="FT FT-warning"><tbody><tr><td align = "center" class = "FT-large-fileicon">)"
    R"(<div class = "FT-white-alert"></div></td><td class = "FT-warning-text"><div class = "FT-warningdetails">)"
    R"(<span>)";
constexpr std::string_view kWarningEnd = "</span></div></td></tr></tbody></table></td>";

bool isGroupChat(const InstantMessageConversation* conversation) {
    const ConversationType type =
        conversation ? conversation->getConversationType() : ConversationType::OneToOne;
    return type == ConversationType::GroupChat || type == ConversationType::PersistentRoom;
}

}  // namespace

std::string formatMessageTime(std::int64_t time) {
    return OstrimCoreUtils::MicrosecondTime(time, true).strftime("%I:%M%p", true);
}

AtuoSaveVisitor::AtuoSaveVisitor(std::shared_ptr<IResourceLoader> resourceLoader,
                                 std::shared_ptr<InstantMessageConversation> conversation)
    : resourceLoader(std::move(resourceLoader)), conversation(std::move(conversation)) {
    if (const auto contacts = getService<ContactService>()) {
        if (const auto self = contacts->getSelfContact()) {
            selfUri = self->getUri();
        }
    }
}

std::string AtuoSaveVisitor::getLocalizedString(const LocalizedText& text) const {
    return VaskelUnified::getLocalizedString(resourceLoader, text);
}

void AtuoSaveVisitor::writeDateRow(std::int64_t time) {
    const std::string day = OstrimCoreUtils::MicrosecondTime(time, true).strftime("%d %B %Y", true);
    if (!day.empty()) {
        rows << R"(<tr class="groupName"><td class="dateRollover" colspan="2">)" << day << "</td></tr>";
    }
}

void AtuoSaveVisitor::writeSenderRow(const InstantMessageParticipant& sender) {
    const auto contact = sender.getContact();
    const std::string name = contact ? contact->getDisplayName() : std::string();
    std::string_view color = transcriptSenderColors[0];
    if (!OstrimCoreUtils::caseInsensitiveStringEquals(sender.getUri(), selfUri)) {
        const std::int32_t pick =
            ((sender.getColorIndex() % kOtherColorCount) + kOtherColorCount) % kOtherColorCount;
        color = transcriptSenderColors[1 + pick];
    }
    rows << R"(<tr class="groupName"><td class="buddyName" style="color:)" << color << R"(">)"
         << escapeXmlChars(nameAsShown(name)) << "</td></tr>";
}

void AtuoSaveVisitor::writeRowStart() {
    rows << R"(<tr class="msg"><td class="msgText normalMsgText">)";
}

void AtuoSaveVisitor::writeRowTail(std::int64_t time) {
    rows << R"(</td><td class="timeStamp">)" << formatMessageTime(time) << "</td></tr>";
}

void AtuoSaveVisitor::visit(std::shared_ptr<InstantMessage> message) {
    writeRowStart();
    rows << message->getBody();
    writeRowTail(message->getTime());
}

void AtuoSaveVisitor::visit(std::shared_ptr<AdvancedFileMessage> message) {
    const FileList files = message->getFileList();
    if (!files || files->empty() || !files->front()) {
        return;
    }
    const auto& file = files->front();
    writeRowStart();
    if (file->getFileType() == FileType::ScreenCapture) {
        // The text is written once, inside the capture's block.
        // The browser reads the source as a URL, in which a "#" or "?" would end the path.
        rows << kScreenCaptureStart << escapeAttributeValue(fileUrlOfPath(file->getLocalPath())) << R"(">)"
             << "</div>" << message->getBody() << "</div>";
    } else {
        rows << R"(<div class="FT"><div class="FT-details"><div class="FT-fileicon"> </div>)"
             << R"(<div class="FT-filedetails"><span class = "FT-filename">)"
             << escapeXmlChars(fileNameAsShown(file->getFileName()))
             << R"(</span><p><span class="FT-filesize">)"
             << CFileMessageBase::formatFileSize(file->getFileSize()) << "</span></p></div></div></div>"
             << message->getBody();
    }
    writeRowTail(message->getTime());
}

void AtuoSaveVisitor::visit(std::shared_ptr<InformationMessage> message) {
    if (message->getInformationType() > Type::IMServerLoggingEnabled) {
        return;
    }
    writeRowStart();
    rows << kWarningStart << getInformationText(*message) << kWarningEnd;
    rows << R"(<td class="timeStamp">)" << formatMessageTime(message->getTime()) << "</td></tr>";
}

std::string AtuoSaveVisitor::getInformationText(const InformationMessage& message) const {
    const Type type = message.getInformationType();
    const std::string parameter = message.getParameter();
    std::string name;
    if (const auto sender = message.getSender()) {
        if (isGroupChat(conversation.get()) && type != Type::GroupChatInviteDeclined) {
            name = !parameter.empty() ? parameter
                   : conversation     ? conversation->getConversationId()
                                      : std::string();
        } else {
            name = sender->getDisplayName();
        }
    }
    // Each argument names somebody or a chat, as the page's notice does.
    const auto filled = [&](const LocalizedText& text, std::string_view argument) {
        return formatText(getLocalizedString(text), {escapeXmlChars(nameAsShown(argument))});
    };
    switch (type) {
    case Type::SendingFailure:
    case Type::SendingGroupChatFailure:
        return filled(Text::kCannotBeDelivered, parameter.empty() ? name : parameter);
    case Type::SendIMPolicyFailure:
        return getLocalizedString(Text::kPolicyProhibits);
    case Type::RemotePolicyFailure:
    case Type::RemotePolicyFailureForDomain:
    case Type::RemotePolicyFailureForSecuritySelf:
    case Type::RemotePolicyFailureForSecurityPeer:
        return filled(Text::kCannotChatByPolicy, name);
    case Type::GroupChatInviteDeclined:
        return filled(Text::kDeclinedInvitation, name);
    case Type::IMToBlockedUser:
        return getLocalizedString(Text::kYouBlocked);
    case Type::SendingFailure_InvalidContent:
        return getLocalizedString(Text::kCannotSend);
    case Type::GroupChatRoomExpired:
        return getLocalizedString(Text::kGroupChatEnded);
    case Type::IMServerLoggingEnabled:
        return parameter.empty() ? getLocalizedString(Text::kServerLogging) : escapeXmlChars(parameter);
    default:
        return {};
    }
}

}  // namespace VaskelUnified
