/*
 * Pairs the numbers that the client's resource loader understands with English wording, so that a
 * page can be drawn in full without any translation. A renderer passes one of the constants to
 * getLocalizedString and, if the wording has numbered slots, fills them afterwards. The caller
 * cannot tell whether the client's text or the English came back, so both must use the slots in
 * the same sense. A new text needs a number that no other row has, and must also be entered by
 * hand in kAll, which nothing here keeps in step with the constants.
 */
#pragma once

#include <halvane/IResourceLoader.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// \file
/// The texts that rendering asks the client's resource loader for, by number, each with the English
/// text that stands in when the loader is missing or has none. Texts with "{{0}}" are filled with
/// `formatText` after they are localized; what goes in has been escaped for the page.

namespace VaskelUnified {

/// A row of the table below: the number by which the loader knows a text, and its English form.
struct LocalizedText {
    // The number is all that the loader is given, so it alone decides which translation appears;
    // changing it silently swaps the wording for clients that have a loader. It is not a position
    // in kAll: numbers have gaps, as between 44 and 47, and kAll goes from 55 back to 16.
    std::int32_t id;
    // A view only, so it must refer to a literal or to something that lives as long. It is also
    // used when the loader answers with an empty string, which means that a client cannot blank
    // out a text by translating it to nothing.
    std::string_view english;
};

/// The client's text, or the English one when there is no loader or it answers with nothing.
std::string getLocalizedString(const std::shared_ptr<IResourceLoader>& loader, const LocalizedText& text);

namespace Text {

// The message frame
constexpr LocalizedText kYou{4, "You"};
constexpr LocalizedText kUnableToSend{42, "Unable to send your message."};
constexpr LocalizedText kSending{43, "Sending..."};
constexpr LocalizedText kResend{44, "Resend"};
constexpr LocalizedText kQuoteMessage{47, "Quote message"};
constexpr LocalizedText kFlagForFollowUp{48, "Flag for follow-up"};
constexpr LocalizedText kUnflag{49, "Unflag"};
constexpr LocalizedText kEdited{53, "Edited"};
constexpr LocalizedText kDeleteMessage{55, "Delete message"};

// Events of a space, told by the conversation
constexpr LocalizedText kSpaceStartedByYou{16, "This starts the {{0}} space."};
// Slot 0 is the space and slot 1 its creator, the reverse of most event texts with two slots,
// where the person who acts comes first.
constexpr LocalizedText kSpaceStarted{17, "This starts the {{0}} space, created by {{1}}."};
constexpr LocalizedText kYouChangedAvatar{18, "You changed the space avatar."};
constexpr LocalizedText kChangedAvatar{19, "{{0}} changed the space avatar."};
constexpr LocalizedText kYouTurnedOnAnnouncements{20, "You turned on announcement mode."};
constexpr LocalizedText kTurnedOnAnnouncements{21, "{{0}} turned on announcement mode."};
constexpr LocalizedText kYouTurnedOffAnnouncements{22, "You turned off announcement mode."};
constexpr LocalizedText kTurnedOffAnnouncements{23, "{{0}} turned off announcement mode."};
constexpr LocalizedText kYouRenamedSpace{24, "You renamed this space to \"{{0}}\"."};
// Here slot 0 is the person and slot 1 the new name, whereas the form for the user's own renaming
// has the name in slot 0. The arguments have to be chosen together with the text.
constexpr LocalizedText kRenamedSpace{25, "{{0}} renamed this space to \"{{1}}\"."};

// Events of a space's participants
constexpr LocalizedText kJoinedSpace{26, "{{0}} joined the space."};
constexpr LocalizedText kYouAdded{27, "You added {{0}} to this space."};
// The single slot is the person who added the user. In kYouAdded it is the person who was added,
// so the two differ in more than wording.
constexpr LocalizedText kAddedYou{28, "{{0}} added you to this space."};
constexpr LocalizedText kAdded{29, "{{0}} added {{1}} to this space."};
constexpr LocalizedText kLeftSpace{30, "{{0}} left the space."};
constexpr LocalizedText kYouRemoved{31, "You removed {{0}} from this space."};
constexpr LocalizedText kRemovedYou{32, "{{0}} removed you from this space."};
constexpr LocalizedText kRemoved{33, "{{0}} removed {{1}} from this space."};
constexpr LocalizedText kYouDeletedYourMessage{34, "You deleted your message."};
constexpr LocalizedText kDeletedOwnMessage{35, "{{0}} deleted their own message."};
constexpr LocalizedText kYouDeletedMessageOf{36, "You deleted {{0}}'s message."};
// Slot 0 is who deleted and slot 1 whose message it was. The possessive ending belongs to the
// text, so a bare name goes in. If both are the same person, kDeletedOwnMessage fits instead, with
// one slot.
constexpr LocalizedText kDeletedMessageOf{37, "{{0}} deleted {{1}}'s message."};
// Replies repeat the four cases of messages, from 34 to 37, under numbers 38 to 41, with the same
// slots.
constexpr LocalizedText kYouDeletedYourReply{38, "You deleted your reply."};
constexpr LocalizedText kDeletedOwnReply{39, "{{0}} deleted their own reply."};
constexpr LocalizedText kYouDeletedReplyOf{40, "You deleted {{0}}'s reply."};
constexpr LocalizedText kDeletedReplyOf{41, "{{0}} deleted {{1}}'s reply."};

// Events of a group chat's participants
constexpr LocalizedText kYouJoinedGroupChat{74, "You joined the group chat."};
// Separate from kJoinedSpace although both tell of someone joining: this one names no space, and a
// client may translate each differently.
constexpr LocalizedText kJoined{75, "{{0}} joined."};
constexpr LocalizedText kLeft{76, "{{0}} left."};
constexpr LocalizedText kJoinedShare{77, "{{0}} joined the share."};
constexpr LocalizedText kLeftShare{78, "{{0}} left the share."};
constexpr LocalizedText kShareInviteSent{79, "Share invite sent."};
constexpr LocalizedText kDeclinedShare{80, "{{0}} declined the share request."};

// Notices, on the page and in the transcript
constexpr LocalizedText kCannotBeDelivered{66, "Message to {{0}} cannot be delivered."};
constexpr LocalizedText kPolicyProhibits{67, "Your organization uses a policy that prohibits this action."};
constexpr LocalizedText kDeclinedInvitation{68, "{{0}} declined the invitation."};
constexpr LocalizedText kCannotChatByPolicy{69, "{{0}} cannot chat due to the organization's policy."};
// The pieces of the literal are joined without a separator, so the blank at the end of the first
// is needed; without it the text would run "toblocked".
constexpr LocalizedText kYouBlocked{
    70,
    "You have blocked this person or their domain. You cannot send messages to "
    "blocked users or domains."};
constexpr LocalizedText kCannotSend{71, "Cannot send your message."};
constexpr LocalizedText kServerLogging{
    72,
    "All instant messages sent in this session to and from this account, as well as the initiation and "
    "termination of any other communication modes (e.g. voice call, video call) will be logged and are "
    "subject to archival, monitoring, or review and/or disclosure to someone other than the recipient."};
constexpr LocalizedText kGroupChatEnded{73, "Cannot join this group chat because the conversation ended."};

// File buttons
constexpr LocalizedText kUploadFailed{56, "Upload failed"};
constexpr LocalizedText kDownloadFailed{57, "Download failed"};
constexpr LocalizedText kDownload{58, "Download"};
constexpr LocalizedText kShowInFolder{59, "Show in folder"};
constexpr LocalizedText kCopyShareLink{60, "Copy share link"};
constexpr LocalizedText kRefresh{61, "Refresh"};
constexpr LocalizedText kCopied{62, "Copied"};
constexpr LocalizedText kNoPermission{63, "You don't have permission to access this file."};
constexpr LocalizedText kDownloading{64, "Downloading..."};
constexpr LocalizedText kUploading{65, "Uploading..."};
constexpr LocalizedText kDownloadOriginal{81, "Download original"};
constexpr LocalizedText kCancel{82, "Cancel"};
constexpr LocalizedText kDecline{83, "Decline"};
constexpr LocalizedText kAccept{84, "Accept"};
constexpr LocalizedText kPause{85, "Pause"};
constexpr LocalizedText kPlay{86, "Play"};

// File transfers
constexpr LocalizedText kWaitingForAcceptance{87, "Waiting for acceptance..."};
constexpr LocalizedText kWaitingToUpload{88, "Waiting to upload..."};
constexpr LocalizedText kWaitingToSend{89, "Waiting to send..."};
constexpr LocalizedText kTransferCompleted{90, "File transfer completed."};
constexpr LocalizedText kPeerDeclined{91, "{{0}} has declined the file transfer."};
constexpr LocalizedText kTransferFailed{92, "File transfer failed."};
constexpr LocalizedText kTransferCanceled{93, "File transfer canceled."};
constexpr LocalizedText kTypeNotAllowed{94, "The file type you are trying to send is not allowed."};
// The sentence names no unit, so slot 0 must be the limit as readable text with its unit, not a
// bare count.
constexpr LocalizedText kExceedsLimit{95, "The file exceeds the limit of {{0}}."};
constexpr LocalizedText kServiceUnavailable{96, "Cannot transfer {{0}}. The service is unavailable."};
constexpr LocalizedText kEmptyOrOpen{97, "{{0}} cannot be transferred. This file is empty or open."};
constexpr LocalizedText kCannotSaveHere{
    98, "File transfer not successful. You do not have permission to save files on this computer."};
constexpr LocalizedText kPeerCannotSave{
    99, "File transfer not successful. The person you are sending the file to cannot save it."};
constexpr LocalizedText kPolicyForbidsFeature{100, "Your company policy does not allow this feature."};
constexpr LocalizedText kFeatureUnavailable{101, "This feature is not available for this user."};
constexpr LocalizedText kCapabilityFailed{102, "The file transfer capability was not successful."};
constexpr LocalizedText kCannotOpen{103,
                                    "Cannot transfer the file. It might be open in another application or in "
                                    "use by the system. Try again."};
constexpr LocalizedText kPeerCanceled{104, "{{0}} has canceled the file transfer."};
constexpr LocalizedText kYouDeclinedFile{105, "You have declined the file."};
// The slot is the kind of file, not the person, unlike kPeerDeclined and kPeerCanceled, where it
// is the other side's name.
constexpr LocalizedText kPeerCannotAccept{106,
                                          "Cannot transfer the file. This user cannot accept {{0}} files."};
// Speaks of the file's type, while kNoPermission speaks of access to one particular file, so
// neither can stand in for the other.
constexpr LocalizedText kNoDownloadPermission{107, "You do not have permission to download this file type."};
constexpr LocalizedText kNameTooLong{108, "Cannot download the file because the filename is too long."};
constexpr LocalizedText kFileDeleted{109, "File has been deleted."};

/// Every text above: what a client's loader may be asked for while messages are rendered.
// clang-format off
inline constexpr LocalizedText kAll[] = {
    kYou, kUnableToSend, kSending, kResend, kQuoteMessage, kFlagForFollowUp, kUnflag, kEdited,
    kDeleteMessage,
    kSpaceStartedByYou, kSpaceStarted, kYouChangedAvatar, kChangedAvatar, kYouTurnedOnAnnouncements,
    kTurnedOnAnnouncements, kYouTurnedOffAnnouncements, kTurnedOffAnnouncements, kYouRenamedSpace,
    kRenamedSpace,
    kJoinedSpace, kYouAdded, kAddedYou, kAdded, kLeftSpace, kYouRemoved, kRemovedYou, kRemoved,
    kYouDeletedYourMessage, kDeletedOwnMessage, kYouDeletedMessageOf, kDeletedMessageOf,
    kYouDeletedYourReply, kDeletedOwnReply, kYouDeletedReplyOf, kDeletedReplyOf,
    kYouJoinedGroupChat, kJoined, kLeft, kJoinedShare, kLeftShare, kShareInviteSent, kDeclinedShare,
    kCannotBeDelivered, kPolicyProhibits, kDeclinedInvitation, kCannotChatByPolicy, kYouBlocked,
    kCannotSend, kServerLogging, kGroupChatEnded,
    kUploadFailed, kDownloadFailed, kDownload, kShowInFolder, kCopyShareLink, kRefresh, kCopied,
    kNoPermission, kDownloading, kUploading, kDownloadOriginal, kCancel, kDecline, kAccept, kPause,
    kPlay,
    kWaitingForAcceptance, kWaitingToUpload, kWaitingToSend, kTransferCompleted, kPeerDeclined,
    kTransferFailed, kTransferCanceled, kTypeNotAllowed, kExceedsLimit, kServiceUnavailable,
    kEmptyOrOpen, kCannotSaveHere, kPeerCannotSave, kPolicyForbidsFeature, kFeatureUnavailable,
    kCapabilityFailed, kCannotOpen, kPeerCanceled, kYouDeclinedFile, kPeerCannotAccept,
    kNoDownloadPermission, kNameTooLong, kFileDeleted,
};
// clang-format on

}  // namespace Text
}  // namespace VaskelUnified
