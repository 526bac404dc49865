#pragma once

#include <halvane/TextProcessor.h>
#include <tessaline/InstantMessage.h>

#include <optional>

#include "messageviewer/MessageBuilder/Messages/CConversationMessage.h"

namespace VaskelUnified {

/// A text that somebody wrote: the common container with the body, a security label and, in the
/// header, when it was last edited.
class CNormalMessage final : public CConversationMessage {
public:
    using CConversationMessage::CConversationMessage;

    std::string buildHtml() override;

private:
    std::string getMessageType() override { return {}; }
    std::string buildMessageContentDiv(bool isOutgoing) override;
    bool hasStatusButtons() override { return isCloudMode(); }
    std::string buildEditedLabel() override;
    /// Whether anything is left to quote outside the body's own quotes; worked out once per build.
    bool hasQuotableText() override;

    std::string buildSecurityLabel() const;
    /// The body without the sender's styling, made only where it is shown.
    std::string bodyWithoutStyles();

    std::shared_ptr<InstantMessage> instantMessage;
    std::string body;
    std::shared_ptr<TextProcessor> textProcessor;
    std::optional<bool> quotable;
};

/// The word by which the page's style knows a label colour; empty for a number outside the table.
std::string_view labelColorName(LabelColor color);

}  // namespace VaskelUnified
