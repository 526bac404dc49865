#pragma once

#include <halvane/IBrowserAdapter.h>
#include <halvane/IResourceLoader.h>

#include "messageviewer/PageJson.h"
#include "messageviewer/ScriptCallTemplates.h"

#include <initializer_list>
#include <string_view>

namespace VaskelUnified {

/// The viewer's only way to change the page: each operation calls one function of the page's script.
///
/// Any text may be passed; it is encoded or escaped here so that the page receives exactly that text.
/// Without an adapter, calls are dropped. One thread: the viewer's.
class Browser {
public:
    explicit Browser(std::shared_ptr<IBrowserAdapter> adapter) : adapter(std::move(adapter)) {}
    virtual ~Browser() = default;

    void setBrowserAdapter(std::shared_ptr<IBrowserAdapter> newAdapter) { adapter = std::move(newAdapter); }

    /// Replaces all that the page shows.
    virtual void loadConversation(std::string_view conversationId, bool isOneToOne, std::string_view html,
                                  std::string_view scrollMessageId, std::int32_t scrollOffset,
                                  std::string_view highlightMessageId, std::string_view bannerId,
                                  bool actionsDisabled);
    /// Inserts messages behind another; with an empty id, before all others.
    virtual void addMessages(std::string_view conversationId, std::string_view html,
                             std::string_view previousMessageId);
    virtual void addMessagesAtTime(std::string_view conversationId, std::string_view html, std::int64_t time);
    virtual void updateMessage(std::string_view conversationId, std::string_view messageId,
                               std::string_view html);
    virtual void updateMessageId(std::string_view conversationId, std::string_view oldId,
                                 std::string_view newId);
    virtual void updateFile(std::string_view conversationId, std::string_view messageId,
                            std::uint32_t fileIndex, std::string_view html);
    virtual void updateFileProgress(std::string_view conversationId, std::string_view messageId,
                                    std::uint32_t fileIndex, std::uint32_t progress);
    virtual void removeMessage(std::string_view conversationId, std::string_view messageId);
    /// `position` is "top", "bottom" or "none", here and for the replies button.
    virtual void updateNewMessagesButton(std::string_view position, std::string_view bannerId);
    virtual void notifyNewMessagesArrived();
    /// An entry whose id is not valid UTF-8 is left out.
    virtual void updateNewRepliesButton(std::string_view position, const std::vector<NewReplyEntry>& entries);
    virtual void updateTimestampFormatStyle(std::string_view format, bool use24HourClock);
    virtual void lockToBottom();
    virtual void scrollToMessage(std::string_view messageId, std::int32_t offset);
    virtual void updateInitialAvatar(std::string_view contactUri, std::string_view initials,
                                     std::string_view color, std::string_view backgroundColor);
    virtual void updateAvatar(std::string_view contactUri, std::string_view dataUri);
    virtual void updatePresence(std::string_view contactUri, std::string_view presenceClass);
    virtual void updateDisplayName(std::string_view contactUri, std::string_view displayName);
    virtual void updateExternalDomain(std::string_view contactUri, std::string_view domain);
    virtual void removeAvatar(std::string_view contactUri);
    virtual void updateReaderReceipts(std::string_view html);
    virtual void updateExtraReaders(std::string_view html);
    virtual void updateXMPPTypingIndicator(std::string_view name);
    virtual void setConversationUri(std::string_view uri);
    virtual void setConversationStyle(std::string_view style);
    virtual void setConversationTheme(std::string_view theme);
    virtual void clearConversationContent();
    virtual void updateFetchMoreMessageFailed(bool backward);
    virtual void updateLoadingCapability(bool backward, bool canLoadMore);
    virtual void updateModeratorState(bool isSelfModerator);
    /// Empty words without a loader. A word that is not valid UTF-8 goes with U+FFFD for its ill-formed
    /// bytes, and is logged.
    virtual void initLocalizedStrings(const std::shared_ptr<IResourceLoader>& loader);
    virtual void ECMFileRefreshFinished(std::string_view fileId);
    virtual void printChats();
    virtual void triggerGifPlay(std::string_view fileId);
    virtual void getMessagesHtml();
    virtual void focusOnBoundaryMessage(bool backward);

private:
    /// The arguments are in their final form.
    void call(ScriptCall scriptCall, std::initializer_list<std::string_view> arguments = {}) const;

    std::shared_ptr<IBrowserAdapter> adapter;
};

}  // namespace VaskelUnified
