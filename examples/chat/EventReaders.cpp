/*
 * Turns the fields of an event into messages, shared files and changes to a contact. The message
 * readers start from the same envelope of id, sender and time, and add what their kind needs.
 * Tables of words translate the names used in an event into the library's values. `updateContact`
 * differs from the rest in that it changes a service itself, after all its reading is done.
 */
#include "EventReaders.h"

#include "NamedFiles.h"

#include <algorithm>
#include <chrono>

namespace Chat {
namespace {

namespace fs = std::filesystem;

// One word in the event, which `readMessage` splits into the two flags of a message.
enum class SendState { Sent, Sending, Failed };

// What one presence word stands for: the word "meeting" sets both the state Away and the flag
// `inMeeting`.
struct PresenceFacts {
    PresenceState state;
    bool onCall = false;
    bool inMeeting = false;
    bool presenting = false;
};

// Sent has no word of its own; it is the fallback for an event without a state.
constexpr Word<SendState> kSendStates[] = {{"sending", SendState::Sending}, {"failed", SendState::Failed}};

constexpr Word<InformationType> kNotices[] = {
    {"RoomCreated", InformationType::RoomCreated},
    {"ConversationTitleUpdatedMessage", InformationType::ConversationTitleUpdatedMessage},
    {"IMServerLoggingEnabled", InformationType::IMServerLoggingEnabled},
    {"SendingFailure", InformationType::SendingFailure},
};

constexpr Word<ParticipantEventType> kParticipantEvents[] = {
    {"Joined", ParticipantEventType::Joined},
    {"Left", ParticipantEventType::Left},
    {"JoinedShare", ParticipantEventType::JoinedShare},
    {"LeftShare", ParticipantEventType::LeftShare},
    {"MessageDeleted", ParticipantEventType::MessageDeleted},
};

constexpr Word<FileType> kFileKinds[] = {
    {"capture", FileType::ScreenCapture},
    {"onedrive", FileType::OneDriveBusiness},
    {"sharepoint", FileType::SharePoint},
};

constexpr Word<FileTransferState> kFileStates[] = {
    {"NewCommingFile", FileTransferState::NewCommingFile},
    {"UploadProgress", FileTransferState::UploadProgress},
    {"DownloadCompleted", FileTransferState::DownloadCompleted},
    {"UploadFailed", FileTransferState::UploadFailed},
};

constexpr Word<FileTransferError> kFileErrors[] = {{"RemoteDeclined", FileTransferError::RemoteDeclined}};

// Flags that an entry does not name are false, so each word describes a complete presence.
constexpr Word<PresenceFacts> kPresences[] = {
    {"available", {PresenceState::Available}},
    {"away", {PresenceState::Away}},
    {"call", {.state = PresenceState::Away, .onCall = true}},
    {"meeting", {.state = PresenceState::Away, .inMeeting = true}},
    {"busy", {PresenceState::DoNotDisturb}},
    {"presenting", {.state = PresenceState::DoNotDisturb, .presenting = true}},
    {"vacation", {PresenceState::OutOfOffice}},
    {"offline", {PresenceState::Unavailable}},
};

// Gives a time in microseconds since the epoch: a count of 5 is now less 300,000,000, and a
// negative count lies in the future.
std::int64_t minutesAgo(std::int64_t count) {
    using namespace std::chrono;
    const auto now = time_point_cast<microseconds>(system_clock::now());
    // A minute is 60,000,000 microseconds, so a count above some 153 billion would overflow 64
    // bits. The clamp stops at about 2.1 billion minutes, far below that.
    return (now - minutes(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX))).time_since_epoch().count();
}

/// What all kinds of message have.
InMemory::Message readEnvelope(const Fields& event) {
    InMemory::Message message{.id = event.text("id"),
                              .parent = event.text("parent", ""),
                              .from = event.text("from", ""),
                              .name = event.text("name", "")};
    // An exact "time" wins over "minutesAgo"; with neither, the message keeps its default time.
    if (event.has("time")) {
        message.time = event.integer("time");
    } else if (event.has("minutesAgo")) {
        message.time = minutesAgo(event.integer("minutesAgo"));
    }
    return message;
}

/// A cloud store makes thumbnails and previews of its own; here the picture itself serves as both.
void attachContent(InMemory::File& file, const fs::path& path) {
    const NamedFile content = readNamedFile(path);
    file.localPath = path.string();
    // The real size replaces the one that the event stated.
    file.size = static_cast<std::int64_t>(content.size);
    // Other files keep their path and size but get neither thumbnail nor preview.
    if (content.picture) {
        const auto [width, height] = content.thumbnailSize;
        file.thumbnail = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                          content.picture};
        file.preview = content.picture;
    }
}

/// Any regular file of a picture's bound: the library is given bytes that are no picture as they are, and
/// shows no photo for them, while the rest of the line still counts.
std::shared_ptr<Image> readPhoto(const fs::path& path) {
    if (auto picture = readNamedFile(path).picture) {
        return picture;
    }
    // Reached only when the file yielded no picture; the bound limits how many bytes are taken
    // from it.
    return InMemory::makeImage(RegularFile(path).read(NamedFiles::kMaxPictureBytes));
}

// Builds the file from the event's own words first. A "path" is optional, and what is found there
// is laid over the result afterwards.
InMemory::File readSharedFile(const Fields& entry, const fs::path& directory, bool isCloudMode) {
    InMemory::File file{
        .id = entry.text("id"),
        .name = entry.text("name", ""),
        .size = entry.integer("size"),
        .type = entry.word("kind", kFileKinds, FileType::Ordinary),
        .storage = isCloudMode ? FileStorageKind::Cloud : FileStorageKind::PeerToPeer,
        .state = entry.word("state", kFileStates, FileTransferState::NewCommingFile),
        .error = entry.word("error", kFileErrors, FileTransferError::Unknown),
        .progress = static_cast<std::uint32_t>(std::clamp<std::int64_t>(entry.integer("progress"), 0, 100)),
    };
    if (entry.has("path")) {
        // A relative path starts at the given directory; an absolute one replaces it, as
        // `operator/` does for paths.
        attachContent(file, directory / entry.text("path"));
    }
    return file;
}

}  // namespace

InMemory::Message readMessage(const Fields& event, const fs::path& directory, bool isCloudMode) {
    InMemory::Message message = readEnvelope(event);
    message.text = event.text("text", "");
    for (const Fields& entry : event.objects("files")) {
        message.files.push_back(readSharedFile(entry, directory, isCloudMode));
    }
    if (event.has("label")) {
        message.label = {event.text("label"), LabelColor::White, LabelColor::Maroon};
    }
    if (event.flag("edited")) {
        // The event says only that there was an edit, so the moment of reading serves as its time.
        message.editedTime = minutesAgo(0);
    }
    message.flagged = event.flag("flagged");
    const SendState state = event.word("state", kSendStates, SendState::Sent);
    // At most one of the two flags is true: "failed" gives false and true, and an event without a
    // state gives false for both.
    message.sending = state == SendState::Sending;
    message.sendFailed = state == SendState::Failed;
    return message;
}

InMemory::Message readNotice(const Fields& event) {
    InMemory::Message message = readEnvelope(event);
    // No fallback is passed here, unlike for the optional words of a message: a notice has no
    // default type.
    message.information = event.word("type", kNotices);
    message.parameter = event.text("text", "");
    return message;
}

InMemory::Message readParticipantEvent(const Fields& event) {
    InMemory::Message message = readEnvelope(event);
    message.event = event.word("type", kParticipantEvents);
    // Without "about" the event concerns its sender, as when someone leaves of their own accord.
    message.subject = event.text("about", message.from);
    return message;
}

// Only the envelope and the kind are filled in; a "text" in the event is not read.
InMemory::Message readCommand(const Fields& event) {
    InMemory::Message message = readEnvelope(event);
    message.kind = MessageKind::Command;
    return message;
}

// Changes just those properties that the event names. All fields, and the photo's file, are read
// before the contact is looked up, so a photo that cannot be read leaves the name and the rest
// unchanged.
void updateContact(const Fields& event, const fs::path& directory, InMemory::ContactServiceImpl& contacts) {
    const std::string uri = event.text("uri");
    const std::string name = event.text("name", "");
    const std::string domain = event.text("domain", "");
    const bool isBot = event.flag("bot");
    const PresenceFacts presence = event.word("presence", kPresences, PresenceFacts{});
    const auto photo = event.has("photo") ? readPhoto(directory / event.text("photo")) : nullptr;

    const auto contact = contacts.contact(uri);
    // The value alone cannot tell an absent field from an empty one, so presence is asked for: an
    // empty name is set, a missing one is not.
    if (event.has("name")) {
        contact->name.set(name);
    }
    if (event.has("domain")) {
        contact->externalDomain.set(domain);
    }
    if (event.has("bot")) {
        contact->bot = isBot;
    }
    // The state and its three flags are set together, so going from "call" to "available" also
    // clears `onCall`.
    if (event.has("presence")) {
        contact->presence->state.set(presence.state);
        contact->presence->onCall.set(presence.onCall);
        contact->presence->inMeeting.set(presence.inMeeting);
        contact->presence->presenting.set(presence.presenting);
    }
    // Null when the event names no photo, in which case nothing is delivered.
    if (photo) {
        contact->deliverPhoto(std::make_shared<InMemory::PhotoImpl>(photo));
    }
}

}  // namespace Chat
