/*
 * Pairs identifiers with template names, so that a renderer that mistypes an identifier fails to
 * compile. The texts themselves are unchecked: a typo in one still compiles and can show only when
 * the template is looked up. As constexpr variables at namespace scope they have internal linkage,
 * so many source files may include them without clashing at link time. The renderers open this
 * namespace with a using directive and write the constants unqualified, so a new one should not
 * share its name with anything they already see.
 */
#pragma once

#include <string_view>

/// The names under which `getBuiltInTemplate` knows the templates.
namespace VaskelUnified::TemplateName {

// Message frame
constexpr std::string_view kMessageContainer = "MessageContainerTemplate.tplt";
constexpr std::string_view kMessageId = "MessageIdTemplate.tplt";
constexpr std::string_view kMessageHeader = "MessageHeaderTemplate.tplt";
constexpr std::string_view kIncomingMessageAvatar = "IncomingMessageAvatarTemplate.tplt";
constexpr std::string_view kOutgoingMessageAvatar = "OutgoingMessageAvatarTemplate.tplt";
constexpr std::string_view kContact = "ContactTemplate.tplt";
constexpr std::string_view kActionContainer = "ActionContainerTemplate.tplt";
constexpr std::string_view kActionItemQuoteMessage = "ActionItemQuoteMessageTemplate.tplt";
constexpr std::string_view kActionItemToggleMessageFlag = "ActionItemToggleMessageFlagTemplate.tplt";
constexpr std::string_view kActionItemDeleteMessage = "ActionItemDeleteMessageTemplate.tplt";
constexpr std::string_view kFlagContainer = "FlagContainerTemplate.tplt";
constexpr std::string_view kMessageStatusContainer = "MessageStatusContainerTemplate.tplt";
constexpr std::string_view kStatusButtonContainer = "StatusButtonContainerTemplate.tplt";
constexpr std::string_view kTimeStamp = "TimeStampTemplate.tplt";

// Text messages
constexpr std::string_view kNormalMessage = "NormalMessageTemplate.tplt";
constexpr std::string_view kMessageHeaderEditedLabel = "MessageHeaderEditedLabelTemplate.tplt";
constexpr std::string_view kMessageLabel = "MessageLabelTemplate.tplt";

// Unsupported messages
constexpr std::string_view kUnsupportMessage = "UnsupportMessageTemplate.tplt";

// Information and participant events
constexpr std::string_view kStatusMessage = "StatusMessageTemplate.tplt";
// The one-line form of a participant event, outside any thread. Its renderer supplies MESSAGE_ID,
// IS_HISTORY, EVENT_TEXT and MESSAGE_ID_DIV, and the event text already ends with the timestamp.
constexpr std::string_view kEventMessage = "EventMessageTemplate.tplt";
// The form of a participant event that is a reply or has replies. It is given a header, a
// direction and a background, but no IS_HISTORY, and its text is called MESSAGE instead of
// EVENT_TEXT.
constexpr std::string_view kEventMessageAsNormal = "EventMessageAsNormalTemplate.tplt";
constexpr std::string_view kNoMoreMessages = "NoMoreMessagesTemplate.tplt";
// The only text here that does not end in "Template.tplt". The name is used as it stands, so it
// must not be brought into line with the others on its own.
constexpr std::string_view kOneOneRoomCreated = "OneOneRoomCreated.tplt";

// Mentions and contact cards
constexpr std::string_view kContactMention = "ContactMentionTemplate.tplt";
constexpr std::string_view kSelfMentionType = "SelfMentionTypeTemplate.tplt";
constexpr std::string_view kOtherContactMentionType = "OtherContactMentionTypeTemplate.tplt";
constexpr std::string_view kGroupMentionType = "GroupMentionTypeTemplate.tplt";
constexpr std::string_view kContactCard = "ContactCardTemplate.tplt";

// Known to the page, filled by no renderer
constexpr std::string_view kFetchFailed = "FetchFailedTemplate.tplt";
constexpr std::string_view kPirroRimsaLinkDiv = "PirroRimsaLinkDivTemplate.tplt";
constexpr std::string_view kMeetingRecordingMessageContainer =
    "MeetingRecordingMessageContainerTemplate.tplt";
constexpr std::string_view kContactCardAvatar = "ContactCardAvatarTemplate.tplt";
constexpr std::string_view kQuoteSender = "QuoteSenderTemplate.tplt";
constexpr std::string_view kQuoteContact = "QuoteContactTemplate.tplt";

// File messages
constexpr std::string_view kFileMessage = "FileMessageTemplate.tplt";
constexpr std::string_view kThumbnailImage = "ThumbnailImageTemplate.tplt";
constexpr std::string_view kInlineTextMessage = "InlineTextMessageTemplate.tplt";

// File buttons and progress
constexpr std::string_view kFilePalvexDownloadButton = "FilePalvexDownloadButtonTemplate.tplt";
// The download button that CWendelFileMessage lists, in cloud mode only; it does not use the one
// above.
constexpr std::string_view kFileWendelDownloadButton = "FileWendelDownloadButtonTemplate.tplt";
// CWendelFileMessage lists neither this button nor the decline and cancel buttons.
constexpr std::string_view kFileAcceptButton = "FileAcceptButtonTemplate.tplt";
constexpr std::string_view kFileDeclineButton = "FileDeclineButtonTemplate.tplt";
constexpr std::string_view kFileBrowseButton = "FileBrowseButtonTemplate.tplt";
constexpr std::string_view kFileCancelButton = "FileCancelButtonTemplate.tplt";
constexpr std::string_view kFileCompleteButton = "FileCompleteButtonTemplate.tplt";
// CWendelFileMessage lists the three share buttons together in cloud mode, with the percent
// progress standing between the refresh and the link-copied button.
constexpr std::string_view kFileShareButtonCopyLinkButton = "FileShareButtonCopyLinkButtonTemplate.tplt";
constexpr std::string_view kFileShareButtonRefreshButton = "FileShareButtonRefreshButtonTemplate.tplt";
constexpr std::string_view kFileShareButtonLinkCopiedButton = "FileShareButtonLinkCopiedButtonTemplate.tplt";
// With the complete button, the only one that CWendelFileMessage lists in both of its cloud modes.
constexpr std::string_view kFilePercentProgress = "FilePercentProgressTemplate.tplt";
constexpr std::string_view kFileGifPlayButton = "FileGifPlayButtonTemplate.tplt";
constexpr std::string_view kFileGifPauseButton = "FileGifPauseButtonTemplate.tplt";

// Readers
constexpr std::string_view kReadersContainer = "ReadersContainerTemplate.tplt";
constexpr std::string_view kReaderAvatar = "ReaderAvatarTemplate.tplt";
constexpr std::string_view kReaderAvatarClickable = "ReaderAvatarClickableTemplate.tplt";

}  // namespace VaskelUnified::TemplateName
