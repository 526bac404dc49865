#pragma once

#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/InformationMessage.h>
#include <tessaline/InstantMessage.h>
#include <tessaline/ParticipantEventMessage.h>

#include <optional>
#include <string_view>

/// \file
/// What messages are made from. Name only the fields that matter, in the order given here:
///
///     chat->add({.id = "m1", .from = "ann@example.com", .name = "Ann", .text = "<b>hi</b>"});
///     chat->add({.id = "m2", .parent = "m1", .from = "bob@example.com", .files = {{.id = "f1"}}});
///     chat->add({.id = "m3", .information = InformationType::RoomCreated});

namespace VaskelUnified::InMemory {

inline std::shared_ptr<Image> makeImage(std::string_view bytes) {
    return std::make_shared<Image>(Image{{bytes.begin(), bytes.end()}});
}

struct Thumbnail {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Handed out only in the state `Fetched`.
    std::shared_ptr<Image> image;
    ThumbnailState state = ThumbnailState::Fetched;
    /// The file claims a thumbnail but has no `ThumbnailInfo`.
    bool withoutInfo = false;
};

struct File {
    std::string id;
    std::string name;
    std::int64_t size = 0;
    std::string localPath;
    FileType type = FileType::Ordinary;
    FileStorageKind storage = FileStorageKind::PeerToPeer;
    FileTransferState state = FileTransferState::NewCommingFile;
    FileTransferError error = FileTransferError::Unknown;
    std::uint32_t progress = 0;
    std::optional<Thumbnail> thumbnail;
    /// What the file's previewer brings. Without it the file has no previewer.
    std::shared_ptr<Image> preview;
};

struct Label {
    std::string text;
    LabelColor foreground = LabelColor::Unknown;
    LabelColor background = LabelColor::Unknown;
};

struct Message {
    std::string id;
    /// The id of the thread's root, for a reply.
    std::string parent;
    /// The sender's uri. Without it the message has no sender.
    std::string from;
    /// The sender's display name in the conversation from now on.
    std::string name;
    /// In microseconds since 1970 (UTC), as every time of the framework; by default one second after the
    /// latest message, loaded or stored.
    std::optional<std::int64_t> time;

    /// Rich text as it was sent; the text callback makes the body from it.
    std::string text;
    /// A ready body, for which no callback is asked.
    std::optional<std::string> body;
    std::optional<Label> label;
    /// When it was last edited, in microseconds; not 0 for a message that has been edited.
    std::int64_t editedTime = 0;

    /// These make it a file message, which has no file list at all when there are none.
    std::vector<File> files;
    /// This makes it an information message.
    std::optional<InformationType> information;
    std::string parameter;
    /// This makes it a participant event. Without the uri `subject` it concerns no participant.
    std::optional<ParticipantEventType> event;
    std::string subject;
    std::string subjectName;
    /// For a kind that the fields above don't imply. An unknown number is visited as a text.
    std::optional<MessageKind> kind;

    bool history = false;
    bool flagged = false;
    bool sending = false;
    bool sendFailed = false;
};

}  // namespace VaskelUnified::InMemory
