/*
 * Keeps what the page shows about people in step with the data. Changes of name, initials, avatar,
 * domain and presence go straight to the browser under the contact's uri. Reader receipts and the
 * typing indicator are instead worked out afresh from the conversation at each change, by the same
 * helpers that a full load uses. A change of the user's own role also has the drawn messages
 * checked again.
 */
#include "messageviewer/MessageViewerImpl.h"

#include "frame/Escaping.h"
#include "frame/LogHelper.h"
#include "frame/StyleHelpers.h"
#include "messageviewer/ReadersBuilder/ReadersBuilder.h"

namespace VaskelUnified {
namespace {

/// A conversation may know somebody only by their address, where the directory has a name.
std::string getTypingName(const InstantMessageParticipant& participant) {
    const std::string name = participant.getDisplayName();
    // The contact is asked when the name is empty or merely repeats the uri. Without a contact the
    // original name is returned, so the result can still be the uri or empty.
    const auto contact = name.empty() || name == participant.getUri() ? participant.getContact() : nullptr;
    return contact ? contact->getDisplayName() : name;
}

}  // namespace

void MessageViewerImpl::subscribeVisibleContacts(std::vector<std::string> uris) {
    if (!participantCache) {
        return;
    }
    // Each uri gets a participant before the whole list is passed on as visible.
    for (const std::string& uri : uris) {
        participantCache->findOrCreateParticipantByUri(uri, "defaultName");
    }
    participantCache->updateVisibleParticipants(uris);
}

void MessageViewerImpl::onDisplayNameChanged(const std::string& uri, const std::string& displayName) {
    browser->updateDisplayName(uri, nameAsShown(displayName));
}

void MessageViewerImpl::onNameInitialsChanged(const std::string& uri, const std::string& initials,
                                              std::uint32_t color, std::uint32_t backgroundColor) {
    browser->updateInitialAvatar(uri, initials, formatHtmlColor(color), formatHtmlColor(backgroundColor));
}

void MessageViewerImpl::onExternalDomainChanged(const std::string& uri, const std::string& externalDomain) {
    browser->updateExternalDomain(uri, externalDomain);
}

void MessageViewerImpl::onIsBotChanged(const std::string& /*uri*/, bool /*bot*/) {
    // The page has no call for it; the next rendering of a message shows it.
}

void MessageViewerImpl::onAvatarChanged(const std::string& uri, const std::string& photoDataUri) {
    browser->updateAvatar(uri, photoDataUri);
}

void MessageViewerImpl::onPresenceChanged(const std::string& uri, std::int32_t presence) {
    // The page is given a CSS class, not the presence number.
    browser->updatePresence(uri, presenceCssClass(presence));
}

void MessageViewerImpl::onExtraReadersTooltipChanged(const std::string& tooltip) {
    browser->updateExtraReaders(tooltip);
}

void MessageViewerImpl::onReadersChanged(const std::string& conversationId) {
    HALVANE_LOG_INFO("onReadersChanged called with conversationId: " << bounded(conversationId));
    // The turn is opened here and not in refreshReaderReceipts, because a load calls that method
    // inside a turn it already holds.
    const Turn turn(*this);
    refreshReaderReceipts(conversationId);
}

void MessageViewerImpl::refreshReaderReceipts(const std::string& conversationId) {
    // The receipts are replaced as a whole. For an unknown conversation the HTML is empty, and the
    // empty text is still sent.
    browser->updateReaderReceipts(buildReadersHtml(conversationId));
}

std::string MessageViewerImpl::buildReadersHtml(const std::string& conversationId) const {
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        HALVANE_LOG_ERROR("Conversation not found: " << bounded(conversationId));
        return {};
    }
    ReadersBuilder builder(getBuilderMode());
    builder.setParticipantCache(participantCache);
    return builder.getVisibleReadersHTML(conversation->getReaders());
}

void MessageViewerImpl::onRemoteTypingChanged(const std::string& conversationId) {
    updateXmppRemoteTyping(conversationId);
}

void MessageViewerImpl::updateXmppRemoteTyping(const std::string& conversationId) {
    // The test belongs here because onRemoteTypingChanged calls without looking at the mode.
    if (isCloudMode()) {
        return;
    }
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        HALVANE_LOG_ERROR("Conversation not found: " << bounded(conversationId));
    } else if (!conversation->isRemoteTyping()) {
        browser->updateXMPPTypingIndicator("");
    } else if (const auto participant = conversation->getRemoteTypingParticipant()) {
        browser->updateXMPPTypingIndicator(nameAsShown(getTypingName(*participant)));
    }
}

void MessageViewerImpl::onSelfRoleChanged(const std::string& conversationId) {
    const auto conversation = findConversation(conversationId);
    if (!conversation) {
        // Without a conversation or a self participant the page keeps its earlier moderator state.
        HALVANE_LOG_ERROR("not find conversation: " << bounded(conversationId));
    } else if (const auto self = conversation->getSelfParticipant()) {
        const Turn turn(*this);
        // Moderator gives true and any other role false.
        browser->updateModeratorState(self->getRole() == ParticipantRole::Moderator);
        // Whose messages the user may delete may follow the role.
        if (const auto context = getConvContext(conversationId)) {
            // The recheck has to come before the redraw, so that the redraw takes the new role
            // into account.
            context->recheckAllDrawings();
            redrawStaleDrawings(conversationId, *context);
        }
    }
}

}  // namespace VaskelUnified
