/*
 * Carries out what the user asks for in the page by changing the in-memory services or by calling
 * the viewer. Actions that name a conversation look it up by its id, while those on files work on
 * the conversation that is open. An id that names nothing leaves the services as they are.
 */
#include "Client.h"

#include <tessaline/AdvancedFileMessage.h>

namespace Chat {

void Client::deleteMessage(Id conversationId, Id messageId) {
    if (const auto chat = services.conversations->find(conversationId)) {
        chat->remove(messageId);
    }
}

// Clearing both flags makes the message count as sent at once, with no sending phase between.
void Client::resendMessage(Id conversationId, Id messageId) {
    if (const auto chat = services.conversations->find(conversationId)) {
        chat->setSendState(messageId, /*sending=*/false, /*failed=*/false);
    }
}

void Client::toggleFlag(Id conversationId, Id messageId) {
    const auto chat = services.conversations->find(conversationId);
    // An unknown conversation and an unknown message both end as null here, so one test covers the
    // two.
    if (const auto message = chat ? chat->getMessageById(messageId) : nullptr) {
        chat->setFlagged(messageId, !message->isFlagged());
    }
}

void Client::downloadFile(Id fileId, Id messageId) {
    changeFile(fileId, messageId, [](InMemory::File& file) {
        file.state = FileTransferState::DownloadCompleted;
        // Nothing is really fetched, but a cloud file counts as downloaded only if some file is there.
        if (file.storage == FileStorageKind::Cloud && file.localPath.empty()) {
            file.localPath = "index.html";
        }
    });
}

void Client::cancelFile(Id fileId, Id messageId) {
    changeFile(fileId, messageId, [](InMemory::File& file) {
        // Read before the state is overwritten: UploadProgress becomes UploadFailed, and any other
        // state becomes DownloadFailed.
        const bool isUpload = file.state == FileTransferState::UploadProgress;
        file.state = isUpload ? FileTransferState::UploadFailed : FileTransferState::DownloadFailed;
        file.error = FileTransferError::UserCancel;
    });
}

void Client::declineFile(Id fileId, Id messageId) {
    changeFile(fileId, messageId, [](InMemory::File& file) {
        file.state = FileTransferState::DownloadFailed;
        file.error = FileTransferError::UserDeclined;
    });
}

void Client::refreshFile(Id fileId, Id messageId) {
    if (conversation) {
        getViewer().refreshEcmFileFinished(conversation->getConversationId(), messageId, fileId);
    }
}

void Client::showThumbnail(Id conversationId, Id messageId, std::uint32_t fileIndex, bool isGif) {
    getViewer().updateFile(conversationId, messageId, static_cast<std::int32_t>(fileIndex), isGif);
}

// Finds the file's position by its id, since the conversation changes files by index. The cast
// gives null for a missing message and for one that is no file message, and then `change` is not
// called. Only the first file with the id is changed.
void Client::changeFile(Id fileId, Id messageId, const std::function<void(InMemory::File&)>& change) {
    const auto message = std::dynamic_pointer_cast<AdvancedFileMessage>(
        conversation ? conversation->getMessageById(messageId) : nullptr);
    const auto files = message ? message->getFileList() : nullptr;
    for (std::size_t index = 0; files && index < files->size(); ++index) {
        if ((*files)[index]->getFileId() == fileId) {
            conversation->changeFile(messageId, static_cast<std::int32_t>(index), change);
            return;
        }
    }
}

}  // namespace Chat
