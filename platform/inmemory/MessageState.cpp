/*
 * Turns plain `Message` records into message objects that the framework's interfaces can read.
 * `MessageState::make` works out the kind, creates the matching class and moves the record in. The
 * getters read the record when called, so what the conversation changes later shows in objects
 * already handed out.
 */
#include <inmemory/MessageState.h>

#include <inmemory/Object.h>

namespace VaskelUnified::InMemory {
namespace {

// Holds a copy, so a label handed out earlier keeps its text and colors when the message gets
// another.
class LabelImpl : public Object<IMLabel> {
public:
    explicit LabelImpl(Label label) : label(std::move(label)) {}

    std::string getText() const override { return label.text; }
    LabelColor getForegroundColor() const override { return label.foreground; }
    LabelColor getBackgroundColor() const override { return label.background; }

private:
    Label label;
};

// A copy of the thumbnail as it was when asked for. An info obtained before the image is delivered
// goes on returning a null image, so callers must ask the file for a new one after the state
// changes. The size is given in either case.
class ThumbnailInfoImpl : public Object<ThumbnailInfo> {
public:
    explicit ThumbnailInfoImpl(Thumbnail thumbnail) : thumbnail(std::move(thumbnail)) {}

    std::uint32_t getWidth() const override { return thumbnail.width; }
    std::uint32_t getHeight() const override { return thumbnail.height; }
    std::shared_ptr<Image> getImage() const override {
        return thumbnail.state == ThumbnailState::Fetched ? thumbnail.image : nullptr;
    }

private:
    Thumbnail thumbnail;
};

class FileInfoImpl : public Object<AdvancedFileInfo> {
public:
    explicit FileInfoImpl(std::shared_ptr<const File> file) : file(std::move(file)) {}

    std::string getFileId() const override { return file->id; }
    std::string getFileName() const override { return file->name; }
    std::int64_t getFileSize() const override { return file->size; }
    std::string getLocalPath() const override { return file->localPath; }
    FileType getFileType() const override { return file->type; }
    FileStorageKind getStorageKind() const override { return file->storage; }
    FileTransferState getTransferState() const override { return file->state; }
    FileTransferError getErrorCode() const override { return file->error; }
    std::uint32_t getProgress() const override { return file->progress; }
    bool hasThumbnail() const override { return file->thumbnail.has_value(); }
    ThumbnailState getThumbnailState() const override {
        // Without a thumbnail the answer is `NotFetched` as well; `hasThumbnail` tells the two
        // cases apart.
        return file->thumbnail ? file->thumbnail->state : ThumbnailState::NotFetched;
    }
    std::shared_ptr<ThumbnailInfo> getThumbnailInfo() const override {
        if (!file->thumbnail || file->thumbnail->withoutInfo) {
            return nullptr;
        }
        return std::make_shared<ThumbnailInfoImpl>(*file->thumbnail);
    }

private:
    // Shares ownership of the whole message, so a file info keeps its message alive.
    std::shared_ptr<const File> file;
};

// The first match wins: an explicit kind, then information, then event, then files. A record with
// both `information` and one file is therefore an information message, and a file message with no
// files needs `kind` set.
MessageKind kindOf(const Message& data) {
    if (data.kind) {
        return *data.kind;
    }
    if (data.information) {
        return MessageKind::Information;
    }
    if (data.event) {
        return MessageKind::ParticipantEvent;
    }
    return data.files.empty() ? MessageKind::Text : MessageKind::File;
}

// Joins the framework's interface and the conversation's `MessageState` in one object, so both
// sides share the same record.
template <class Interface>
class MessageImpl : public Object<Interface>, public MessageState {
public:
    std::shared_ptr<ConversationMessage> message() override { return typed(); }

    std::string getMessageId() const override { return data.id; }
    std::string getParentMessageId() const override { return data.parent; }
    // Worked out anew on each call, whereas the class was chosen once in `make`. Fields that
    // decide the kind should stay as they are: emptying `files` in a message without an explicit
    // `kind` would make it report `Text` while still being visited as a file message.
    MessageKind getMessageKind() const override { return kindOf(data); }
    std::shared_ptr<InstantMessageParticipant> getSender() const override { return sender; }
    // The time comes from the position, because `data.time` is optional and may be empty.
    std::int64_t getTimestamp() const override { return position.time; }
    bool isReply() const override { return hasParent(); }
    bool hasReplies() const override { return hasLoadedReplies; }
    bool isHistory() const override { return data.history; }
    bool isFlagged() const override { return data.flagged; }
    bool isSending() const override { return data.sending; }
    bool isSendFailed() const override { return data.sendFailed; }
    void accept(const std::shared_ptr<ConversationMessageVisitor>& visitor) override {
        if (visitor) {
            visitor->visit(typed());
        }
    }

private:
    // Shares the count of the existing owner but points to the `Interface` part, so no cast is
    // needed and `visit` gets the exact type. The object must already be owned by a shared
    // pointer, as `make` sees to.
    std::shared_ptr<Interface> typed() { return {shared_from_this(), this}; }
};

template <class Interface>
class TextMessageImpl : public MessageImpl<Interface> {
public:
    // A missing body reads as empty; it does not fall back to `data.text`.
    std::string getBody() const override { return this->data.body.value_or(""); }
    bool isEdited() const override { return this->data.editedTime != 0; }
    std::int64_t getEditedTime() const override { return this->data.editedTime; }
    std::shared_ptr<IMLabel> getLabel() const override {
        const std::optional<Label>& label = this->data.label;
        return label ? std::make_shared<LabelImpl>(*label) : nullptr;
    }
};

class FileMessageImpl : public MessageImpl<AdvancedFileMessage> {
public:
    FileList getFileList() const override {
        std::vector<std::shared_ptr<AdvancedFileInfo>> files;
        for (const File& file : data.files) {
            // Each is a view of the message's own record, so it follows later changes.
            const std::shared_ptr<const File> record(shared_from_this(), &file);
            files.push_back(std::make_shared<FileInfoImpl>(record));
        }
        return files.empty() ? nullptr : shareList(std::move(files));
    }
    std::string getBody() const override { return data.body.value_or(""); }
    std::string getBodyText() const override { return data.text; }
};

class InformationMessageImpl : public MessageImpl<InformationMessage> {
public:
    InformationType getInformationType() const override {
        // The fallback serves a message whose `kind` was set explicitly without `information`.
        return data.information.value_or(InformationType::Unsupported);
    }
    std::string getParameter() const override { return data.parameter; }
};

class EventMessageImpl : public MessageImpl<ParticipantEventMessage> {
public:
    ParticipantEventType getEventType() const override {
        return data.event.value_or(ParticipantEventType::Joined);
    }
    std::shared_ptr<InstantMessageParticipant> getParticipant() const override { return subject; }
};

std::shared_ptr<MessageState> makeObject(MessageKind kind) {
    switch (kind) {
    case MessageKind::Command:
        return std::make_shared<MessageImpl<IMCommandMessage>>();
    case MessageKind::Information:
        return std::make_shared<InformationMessageImpl>();
    case MessageKind::ParticipantEvent:
        return std::make_shared<EventMessageImpl>();
    case MessageKind::File:
        return std::make_shared<FileMessageImpl>();
    case MessageKind::SearchMatch:
        return std::make_shared<TextMessageImpl<SearchMatchInstantMessage>>();
    case MessageKind::FilterMatch:
        return std::make_shared<TextMessageImpl<FilterMatchInstantMessage>>();
    // Takes in `Text` and unlisted numbers; `getMessageKind` still reports such a number
    // unchanged.
    default:
        return std::make_shared<TextMessageImpl<InstantMessage>>();
    }
}

}  // namespace

std::shared_ptr<MessageState> MessageState::make(Message data) {
    // The kind must be read before the next line moves the record away. Position, sender and
    // subject keep their defaults here, so the timestamp is 0 until the conversation sets it, even
    // if `data.time` has a value.
    auto state = makeObject(kindOf(data));
    state->data = std::move(data);
    return state;
}

}  // namespace VaskelUnified::InMemory
