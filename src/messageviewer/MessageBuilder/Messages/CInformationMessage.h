#pragma once

#include <tessaline/InformationMessage.h>

#include "messageviewer/MessageBuilder/Messages/CConversationMessage.h"

namespace VaskelUnified {

/// A notice of the conversation itself: a failure, a policy, an event of a space, the hidden marker
/// of the start of history, or the place of content that cannot be shown.
class CInformationMessage final : public CConversationMessage {
public:
    using CConversationMessage::CConversationMessage;

    /// Empty, and logged, for a type that the table does not know.
    std::string buildHtml() override;

    /// The notice of a failure or warning; empty for other types.
    std::string buildStatusText();
    /// The line of an event of a space; empty for other types.
    std::string buildEventText();

private:
    /// The sender's contact element, under the name that the participant cache knows.
    std::string buildActor() const;
};

/// The name of an information type, for the log; empty for a number outside the table.
std::string_view informationTypeName(InformationType type);

}  // namespace VaskelUnified
