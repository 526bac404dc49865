#pragma once

#include <tessaline/ServiceFactory.h>

#include <sstream>

#include "messageviewer/MessageBuilder/RenderContext.h"

namespace VaskelUnified {

/// Picks the renderer of each message's kind and collects the HTML of all the messages it visits.
///
/// Lives for one build, on the caller's thread.
class MessageVisitor final : public ConversationMessageVisitor {
public:
    explicit MessageVisitor(RenderContext context);

    /// A negative index renders whole messages; any other renders only that file of a file message.
    void setFileIndex(std::int32_t index) { fileIndex = index; }
    void setWithGif(bool gif) { withGif = gif; }
    std::string getHtml() const { return html.str(); }

    void visit(std::shared_ptr<SearchMatchInstantMessage> message) override;
    void visit(std::shared_ptr<FilterMatchInstantMessage> message) override;
    void visit(std::shared_ptr<IMCommandMessage> message) override;
    void visit(std::shared_ptr<AdvancedFileMessage> message) override;
    void visit(std::shared_ptr<ParticipantEventMessage> message) override;
    void visit(std::shared_ptr<InformationMessage> message) override;
    void visit(std::shared_ptr<InstantMessage> message) override;

private:
    std::ostringstream html;
    std::shared_ptr<ServiceFactory> serviceFactory;
    RenderContext context;
    std::int32_t fileIndex = -1;
    bool withGif = false;
};

/// The hidden element that keeps the place of a message the page cannot show.
std::string buildUnsupportedMessageHtml(std::string_view messageId, std::int64_t time);

}  // namespace VaskelUnified
