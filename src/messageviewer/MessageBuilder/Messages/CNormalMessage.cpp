/*
 * Builds the HTML of an ordinary text message: its body, its security label and the mark of an
 * edited message. buildHtml has to run first, since it loads the message and the body that the
 * other methods read, and then hands over to buildMessageContainer. The text processor is kept
 * from one build to the next, while the message, the body and the answer about quotable text are
 * renewed.
 */
#include "messageviewer/MessageBuilder/Messages/CNormalMessage.h"

#include <halvane/HalvaneFactory.h>

#include "frame/Escaping.h"
#include "frame/Table.h"
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/MessageBody.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;

// "Fuschia" is how the page's style sheet spells it.
// clang-format off
constexpr Row<LabelColor, std::string_view> kLabelColorNames[] = {
    {LabelColor::Unknown, "Unknown"}, {LabelColor::Aqua, "Aqua"},     {LabelColor::Black, "Black"},
    {LabelColor::Blue, "Blue"},       {LabelColor::Fuschia, "Fuschia"}, {LabelColor::Gray, "Gray"},
    {LabelColor::Green, "Green"},     {LabelColor::Lime, "Lime"},     {LabelColor::Maroon, "Maroon"},
    {LabelColor::Navy, "Navy"},       {LabelColor::Olive, "Olive"},   {LabelColor::Purple, "Purple"},
    {LabelColor::Red, "Red"},         {LabelColor::Silver, "Silver"}, {LabelColor::Teal, "Teal"},
    {LabelColor::White, "White"},     {LabelColor::Yellow, "Yellow"}, {LabelColor::Orange, "Orange"},
};
// clang-format on

}  // namespace

std::string_view labelColorName(LabelColor color) {
    return lookUp(kLabelColorNames, color).value_or("");
}

std::string CNormalMessage::buildHtml() {
    // Cleared before the new body is loaded; otherwise a message built again after an edit would
    // keep the answer worked out from its old text.
    quotable.reset();
    // For a message of another kind this is null and the body empty, which is why the label
    // methods test it.
    instantMessage = std::dynamic_pointer_cast<InstantMessage>(message);
    body = instantMessage ? instantMessage->getBody() : std::string();
    // Fetched once and then kept. If the factory has none to give, the next build asks again.
    if (!textProcessor) {
        if (const auto factory = HalvaneFactory::getInstance()) {
            textProcessor = factory->getTextProcessor();
        }
    }
    return buildMessageContainer();
}

std::string CNormalMessage::bodyWithoutStyles() {
    return textProcessor ? textProcessor->removeStyleAttributes(body) : body;
}

std::string CNormalMessage::buildMessageContentDiv(bool /*isOutgoing*/) {
    // Looked for in the body as it was received, before any styles are removed from it.
    const bool animated = body.find("emoticonAnimated") != std::string::npos;
    const std::string label = buildSecurityLabel();
    const std::string shown = formatMessageBody(keepsBodyStyles() ? body : bodyWithoutStyles());
    return fillTemplate(kNormalMessage,
                        {{"MESSAGE_BACKGROUND", animated ? "nobackground" : "withbackground", {}},
                         {"MESSAGE_LABEL", label, {}},
                         {"MESSAGE", shown, {}}});
}

// An edit time of 0 counts as unknown and leaves the label out, even for a message marked as
// edited.
std::string CNormalMessage::buildEditedLabel() {
    if (!instantMessage || !instantMessage->isEdited() || instantMessage->getEditedTime() == 0) {
        return {};
    }
    const std::string label = localized(Text::kEdited);
    const std::string timestamp = std::to_string(toPageTimestamp(instantMessage->getEditedTime()));
    return fillTemplate(kMessageHeaderEditedLabel,
                        {{"EDITED_LABEL", label, {}}, {"EDITED_TIMESTAMP", timestamp, {}}});
}

std::string CNormalMessage::buildSecurityLabel() const {
    const auto label = instantMessage ? instantMessage->getLabel() : nullptr;
    if (!label) {
        return {};
    }
    // The label's text is encoded because it comes with the message; the colours are names from
    // the table above.
    const std::string text = encodeHtml(label->getText());
    return fillTemplate(kMessageLabel, {{"LABEL_FG_COLOR", labelColorName(label->getForegroundColor()), {}},
                                        {"LABEL_BG_COLOR", labelColorName(label->getBackgroundColor()), {}},
                                        {"LABEL_TEXT", text, {}}});
}

// The base is asked every time; only the search of the body is remembered. The optional tells "not
// searched yet" from a stored false.
bool CNormalMessage::hasQuotableText() {
    if (!CConversationMessage::hasQuotableText()) {
        return false;
    }
    if (!quotable) {
        quotable = hasTextOutsideQuotes(body);
    }
    return *quotable;
}

}  // namespace VaskelUnified
