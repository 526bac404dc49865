/*
 * Turns the message viewer's calls into tasks on an event loop. A callback that asks for a change
 * goes through answer, which posts a printing task and then a task that calls Actions; one that
 * only reports something goes straight to print. No callback writes output or calls Actions
 * itself: it copies its arguments into the tasks and returns.
 */
#pragma once

#include "Actions.h"
#include "EventLoop.h"
#include "Output.h"

#include <halvane/IMessageViewerCallback.h>

#include <vector>

namespace Chat {

/// Which callbacks are printed: every one, for a program that reads the output, or those that the
/// user's actions on the page cause, for a person who watches it.
enum class Printed { Everything, UserActions };

/// Prints the viewer's callbacks, and answers those that change something.
///
/// Both happen in a task of the loop: by then the viewer has returned from the request, and a thumbnail
/// that the pool reports has reached the viewer's thread.
class ViewerCallback : public VaskelUnified::IMessageViewerCallback {
public:
    ViewerCallback(EventLoop& loop, Actions& actions, Printed printed)
        : loop(loop), actions(actions), printed(printed) {}

    // The name has to be taken here: __func__ is the name of the function it stands in, so inside
    // answer or print it would no longer be "onDeleteMessage".
    void onDeleteMessage(std::string conversationId, std::string messageId) override {
        answer(&Actions::deleteMessage, __func__, conversationId, messageId);
    }
    void onResendMessage(std::string conversationId, std::string messageId) override {
        answer(&Actions::resendMessage, __func__, conversationId, messageId);
    }
    void onToggleMessageFlag(std::string conversationId, std::string messageId) override {
        answer(&Actions::toggleFlag, __func__, conversationId, messageId);
    }
    void onDownloadFile(std::string fileId, std::string messageId) override {
        answer(&Actions::downloadFile, __func__, fileId, messageId);
    }
    void onCancelFile(std::string fileId, std::string messageId) override {
        answer(&Actions::cancelFile, __func__, fileId, messageId);
    }
    void onDeclineFile(std::string fileId, std::string messageId) override {
        answer(&Actions::declineFile, __func__, fileId, messageId);
    }
    /// The pool's report, which no user causes.
    void onThumbnailReady(std::string conversationId, std::string messageId, std::uint32_t fileIndex,
                          bool isGif) override {
        // The one place where the print setting matters. It is not changed after construction, so
        // a pool thread can read it without a lock.
        if (printed == Printed::Everything) {
            print(__func__, conversationId, messageId, fileIndex, isGif);
        }
        // Outside the condition, because the thumbnail has to be shown even when the report is not
        // printed.
        act(&Actions::showThumbnail, conversationId, messageId, fileIndex, isGif);
    }
    void onEcmFileRefresh(std::string fileId, std::string messageId) override {
        answer(&Actions::refreshFile, __func__, fileId, messageId);
    }

    // From here on the callbacks are only printed; none of them leads to a call on Actions.
    void onQuoteMessage(std::string conversationId, std::string messageId) override {
        print(__func__, conversationId, messageId);
    }
    void onShowContactDetail(std::string contactUri, std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height) override {
        print(__func__, contactUri, left, top, width, height);
    }
    void onPreviewFile(std::string fileId, std::string messageId) override {
        print(__func__, fileId, messageId);
    }
    void onLinkClicked(std::string url, std::string linkType) override { print(__func__, url, linkType); }
    void onCallMeMessage(std::string contactUri) override { print(__func__, contactUri); }
    void onRobotMessage(std::string robotUri, std::string actionType, std::string message) override {
        print(__func__, robotUri, actionType, message);
    }
    void onBrowseFile(std::string fileId, std::string messageId) override {
        print(__func__, fileId, messageId);
    }
    void onEcmFileCopyLink(std::string fileId, std::string messageId) override {
        print(__func__, fileId, messageId);
    }
    void onStartOneToOneConversation(std::string contactUri) override { print(__func__, contactUri); }
    void onDismissContactDetail() override { print(__func__); }
    void onMessagesHtml(std::string html) override { print(__func__, html); }
    void onWebviewChanged() override { print(__func__); }
    void onWebviewHeightChanged(std::int32_t height) override { print(__func__, height); }
    void onMessageLongPressed(std::string messageId) override { print(__func__, messageId); }
    void onShowReaderReceipts() override { print(__func__); }
    void onShowContactProfile(std::string contactUri) override { print(__func__, contactUri); }

private:
    // The name is kept as a bare pointer, which is fine for __func__ because that array lives as
    // long as the program. A pointer to a temporary string would dangle by the time the task runs.
    template <class... Arguments>
    void print(const char* name, const Arguments&... arguments) {
        // The arguments are references, but [=] copies what they refer to, so the task outlives
        // the caller's strings. The fold appends from left to right, which keeps the parameter
        // order: onPreviewFile("a", "m1") gives a list of "a", then "m1". Without arguments the
        // list stays empty.
        loop.post([=] {
            std::vector<Json> list;
            (list.push_back(toJson(arguments)), ...);
            printCallback(name, list);
        });
    }

    template <class Action, class... Arguments>
    void act(Action action, const Arguments&... arguments) {
        // Captures the Actions object by reference and not this, so a waiting task does not need
        // the callback object, but Actions must still exist when it runs.
        loop.post([=, &target = actions] { (target.*action)(arguments...); });
    }

    // Posts two separate tasks, the printing one first. The arguments are copied once for each, so
    // neither task depends on the other.
    template <class Action, class... Arguments>
    void answer(Action action, const char* name, const Arguments&... arguments) {
        print(name, arguments...);
        act(action, arguments...);
    }

    // Neither object is owned; both must outlive this one, since any callback may use them.
    EventLoop& loop;
    Actions& actions;
    Printed printed;
};

}  // namespace Chat
