#pragma once

#include "Actions.h"
#include "ChatWindow.h"
#include "EventLoop.h"
#include "Fields.h"

#include <inmemory/Services.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Chat {

/// One line of a conversation file.
struct Line {
    std::string file;                 ///< as the user named it
    std::filesystem::path directory;  ///< what the paths in the line are relative to
    std::size_t number = 0;
    std::string text;
};

/// The chat client: the in-memory services, and a window on the conversation that was named last.
/// Events and the user's actions only change the services; the library sees to it that the page follows.
///
/// For the loop's thread only. One per process.
class Client final : private Actions {
public:
    Client(EventLoop& loop, Printed printed);
    ~Client();

    /// Plays an event. A bad line is reported on standard error and changes nothing.
    void play(const Line& line);
    bool hasSkippedLines() const { return skippedLines; }

    /// Replaces the window by an empty one, in the background.
    void openWindow(ScriptRunner runScript);

    /// Replaces the window by one that shows the conversation to the user.
    void showInNewWindow(ScriptRunner runScript);

    void handleRequest(const std::string& request) {
        getViewer().handleJavascriptRequest(request);
        answerFetchesLater();
    }

private:
    // In ClientEvents.cpp
    void playEvent(const Fields& event, const std::filesystem::path& directory);
    void openConversation(const Fields& event);
    void removeMessage(const Fields& event);
    /// Keeps the message as history, which the conversation brings when the viewer asks for it.
    void store(const InMemory::Message& message);
    void changeId(const Fields& event);
    void edit(const Fields& event);
    /// The window gains or loses the focus.
    void setFocus(const Fields& event);
    /// Prints each time that the viewer marks the conversation read.
    void reportMarksOfRead(const std::shared_ptr<InMemory::ConversationImpl>& chat);
    /// Answers the fetches that the viewer asked for, after it has returned, as a server would; and so
    /// on for those that the answers give rise to.
    void answerFetchesLater();
    void setTyping(const Fields& event);
    void markRead();
    void setReaders(const Fields& event);
    void setAppearance(const Fields& event);
    void add(const InMemory::Message& message);
    /// All of them in one notification, or none when one of them is bad.
    void addBatch(const Fields& event, const std::filesystem::path& directory);
    InMemory::ConversationImpl& getConversation() const;

    // In ClientActions.cpp
    void deleteMessage(Id conversationId, Id messageId) override;
    void resendMessage(Id conversationId, Id messageId) override;
    void toggleFlag(Id conversationId, Id messageId) override;
    void downloadFile(Id fileId, Id messageId) override;
    void cancelFile(Id fileId, Id messageId) override;
    void declineFile(Id fileId, Id messageId) override;
    void refreshFile(Id fileId, Id messageId) override;
    void showThumbnail(Id conversationId, Id messageId, std::uint32_t fileIndex, bool isGif) override;

    void changeFile(Id fileId, Id messageId, const std::function<void(InMemory::File&)>& change);

    MessageViewer& getViewer() const { return window->getViewer(); }
    void applyAppearance();

    EventLoop& loop;
    Printed printed;
    InMemory::Services services;
    std::shared_ptr<InMemory::ConversationImpl> conversation;
    std::optional<ChatWindow> window;  ///< never empty once constructed
    std::int32_t theme = 0;
    std::int32_t style = 0;
    bool skippedLines = false;
};

}  // namespace Chat
