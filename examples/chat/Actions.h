#pragma once

#include <cstdint>
#include <string>

namespace Chat {

/// What the client does in answer to the viewer's callbacks. Called on the loop's thread. The ids are as
/// the page sent them, and may name nothing.
class Actions {
public:
    using Id = const std::string&;

    virtual void deleteMessage(Id conversationId, Id messageId) = 0;
    virtual void resendMessage(Id conversationId, Id messageId) = 0;
    virtual void toggleFlag(Id conversationId, Id messageId) = 0;
    virtual void downloadFile(Id fileId, Id messageId) = 0;
    virtual void cancelFile(Id fileId, Id messageId) = 0;
    virtual void declineFile(Id fileId, Id messageId) = 0;
    virtual void refreshFile(Id fileId, Id messageId) = 0;
    virtual void showThumbnail(Id conversationId, Id messageId, std::uint32_t fileIndex, bool isGif) = 0;

protected:
    ~Actions() = default;
};

}  // namespace Chat
