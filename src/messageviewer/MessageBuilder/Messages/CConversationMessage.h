#pragma once

#include <tessaline/ServiceFactory.h>

#include "messageviewer/MessageBuilder/LocalizedTexts.h"
#include "messageviewer/MessageBuilder/RenderContext.h"

namespace VaskelUnified {

/// The base of every message renderer: the container, header, action bar and send status that chat
/// messages share, and the rewriting of mentions and quotes in bodies.
///
/// A renderer is made for one message, asked once for its HTML on the caller's thread, and dropped.
/// What it writes is escaped for its place here: names and labels with `encodeHtml`, ids, uris,
/// initials and domains for their attribute, element text or handler. Bodies have been through the
/// text pipeline and go in as they are.
class CConversationMessage {
public:
    /// Reads the user's own uri once; it is empty without a contact service or a self contact.
    CConversationMessage(std::shared_ptr<ConversationMessage> message, const ServiceFactory* serviceFactory,
                         RenderContext context);
    virtual ~CConversationMessage() = default;
    CConversationMessage(const CConversationMessage&) = delete;
    CConversationMessage& operator=(const CConversationMessage&) = delete;

    virtual std::string buildHtml() = 0;

protected:
    /// The word that ends the container's class list.
    virtual std::string getMessageType() { return {}; }
    virtual std::string buildMessageContentDiv(bool isOutgoing);
    virtual bool hasStatusButtons() { return false; }
    /// What the header shows after the time.
    virtual std::string buildEditedLabel() { return {}; }
    virtual bool hasQuotableText();

    bool isSenderSelf() const;
    bool isCloudMode() const { return VaskelUnified::isCloudMode(context.mode); }
    std::string localized(const LocalizedText& text) const;
    /// Empty without a cache; the cache finds none for an empty uri, and logs it.
    std::shared_ptr<IParticipant> findParticipant(const std::string& uri, const std::string& name) const;

    /// The whole container of a text or file message; empty for other kinds.
    std::string buildMessageContainer();
    static std::string buildMessageIdDiv(std::string_view messageId, std::int64_t time);
    std::string buildMessageHeader(bool isOutgoing, bool showTime);
    /// `name` finds or creates the participant; the two texts after it are written as they are.
    std::string buildAvatar(bool isOutgoing, const std::string& uri, const std::string& name,
                            std::string_view uriInMarkup, std::string_view nameInMarkup);
    static std::string buildContact(std::string_view uri, std::string_view displayName);
    std::string buildActionContainer();
    std::string buildActionItems(std::string_view messageId, bool flagged, bool canDelete);
    static std::string buildActionItem(std::string_view templateName, bool flagged,
                                       std::string_view messageId, std::string_view tooltip);
    std::string buildStatusContainer();
    std::string buildStatusButtons(std::string_view messageId) const;
    static std::string buildTimestamp(std::int64_t time);

    /// The body with its mentions and, in the cloud, its quote turned into the page's elements.
    std::string formatMessageBody(const std::string& body);
    /// Whether the sender's styling is shown: always for a bot, and in every mode but the first.
    bool keepsBodyStyles() const;

    const std::shared_ptr<ConversationMessage> message;
    const ServiceFactory* const serviceFactory;
    const RenderContext context;
    std::string selfUri;

private:
    std::string replaceMentions(const std::string& body);
    std::string buildMention(std::string_view startTag, std::string_view innerText);
};

}  // namespace VaskelUnified
