#pragma once

#include <halvane/IResourceLoader.h>
#include <tessaline/InformationMessage.h>
#include <tessaline/InstantMessageConversation.h>

#include <sstream>

#include "messageviewer/MessageBuilder/LocalizedTexts.h"

namespace VaskelUnified {

/// Writes the rows of a saved conversation: one per text, file and notice, and the date and sender
/// rows that `AutoSaveBuilder` asks for. Its name keeps the spelling that it has always had.
///
/// Lives for one document, on the caller's thread.
class AtuoSaveVisitor final : public ConversationMessageVisitor {
public:
    AtuoSaveVisitor(std::shared_ptr<IResourceLoader> resourceLoader,
                    std::shared_ptr<InstantMessageConversation> conversation);

    void visit(std::shared_ptr<SearchMatchInstantMessage> /*message*/) override {}
    void visit(std::shared_ptr<FilterMatchInstantMessage> /*message*/) override {}
    void visit(std::shared_ptr<IMCommandMessage> /*message*/) override {}
    /// The first file, as a file or a screen capture; nothing without files.
    void visit(std::shared_ptr<AdvancedFileMessage> message) override;
    void visit(std::shared_ptr<ParticipantEventMessage> /*message*/) override {}
    /// A warning row for the notices of failures, policies and logging; nothing for the others.
    void visit(std::shared_ptr<InformationMessage> message) override;
    void visit(std::shared_ptr<InstantMessage> message) override;

    /// Nothing when the day cannot be written.
    void writeDateRow(std::int64_t time);
    void writeSenderRow(const InstantMessageParticipant& sender);

    std::string getRows() const { return rows.str(); }

private:
    std::string getLocalizedString(const LocalizedText& text) const;
    std::string getInformationText(const InformationMessage& message) const;
    void writeRowStart();
    void writeRowTail(std::int64_t time);

    std::ostringstream rows;
    std::shared_ptr<IResourceLoader> resourceLoader;
    std::shared_ptr<InstantMessageConversation> conversation;
    std::string selfUri;
};

/// The time cell: "09:05PM".
std::string formatMessageTime(std::int64_t time);

}  // namespace VaskelUnified
