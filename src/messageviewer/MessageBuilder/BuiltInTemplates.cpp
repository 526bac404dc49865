/*
 * Keeps the page's markup as a constant table of named templates and turns one of them at a time
 * into HTML. A caller names a template and passes values by key; the template is looked up in the
 * table, and each placeholder in it is answered from those values, in a separate form where it
 * stands as a script argument. No template pulls in another: a key such as MESSAGE_HEADER in the
 * message frame gets its markup from the values too, so the inner pieces have to be ready before
 * the outer one is filled. The table never changes, so no call depends on an earlier one.
 */
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"

#include "messageviewer/MessageBuilder/TextReplacer.h"

namespace VaskelUnified {
namespace {

using namespace TemplateName;

// The page's script and style sheets rely on these texts as they are, odd blanks and the spellings
// CAN_QUTOE and FILE_EXTENTION_TYPE included.
// clang-format off
constexpr Row<std::string_view, std::string_view> BuiltInTemplates[] = {
    // Message frame
    {kMessageContainer,
     R"(<div class="messageContainer {{IS_REPLY_MESSAGE}} {{MESSAGE_DIRECTION}} {{MESSAGE_TYPE}}" )"
     R"(messageid="{{MESSAGE_ID}}" background="{{MESSAGE_DIRECTION}}" tabindex="0" aria-label="" )"
     R"(aria-describedby="useUpAndDownToNavigate" role="listitem" )"
     R"(ishistory="{{IS_HISTORY}}"  canQuote="{{CAN_QUTOE}}">{{MESSAGE_ID_DIV}}{{MESSAGE_HEADER}})"
     R"(<div class="messages">{{MESSAGE_FLAG}}{{MESSAGE_DIV}}{{ACTION_CONTAINER}}</div>)"
     R"({{STATUS_CONTAINER}}</div>)"},
    {kMessageId,
     R"(<span messageid="{{MESSAGE_ID}}" timestamp="{{TIMESTAMP}}" style="display:none"></span>)"},
    {kMessageHeader,
     R"(<div class="messageHeader" style="display:block;">{{MESSAGE_AVATAR}})"
     R"(<div class="actorTimeContainer {{MESSAGE_DIRECTION}}"><span class="actor" )"
     R"(contactid="{{CONTACT_ID}}"><span>{{CONTACT_DISPLAY_NAME}}</span><span class="externalDomain" )"
     R"({{EXTERNALDOMAIN_DISPLAY_STATE}}>{{EXTERNAL_DOMAIN_TEXT}}</span></span>)"
     R"(<span class="time sendTime" visibility="{{TIME_VISIBLE_STATE}}">{{TIME}}</span>)"
     R"({{EDITED_LABEL_DIV}}</div></div>)"},
    {kIncomingMessageAvatar,
     R"(<div class="avatarContainer {{MESSAGE_DIRECTION}}" contactid="{{CONTACT_ID}}" )"
     R"(contactpresence="{{CONTACT_PRESENCE}}" contacttype="{{CONTACT_TYPE}}" )"
     R"(onclick="return palvexEventHandle.handleAvatarClickEvent(event);" )"
     R"(onmouseenter="return palvexEventHandle.handleAvatarMouseEvent(event);" )"
     R"(onmouseleave="return palvexEventHandle.handleAvatarMouseEvent(event);" )"
     R"(aria-label="{{AVATAR_ARIA}}" role="button" tabindex="0"><div class="initialAvatar" )"
     R"(value="{{INITIAL_AVATAR_CONTENT}}" )"
     R"(style="color: {{INITIAL_AVATAR_COLOR}}; background: {{INITIAL_AVATAR_BACKGROUND_COLOR}};"></div>)"
     R"(<img class="avatar" draggable="false" contactid="{{CONTACT_ID}}" contacttype="{{CONTACT_TYPE}}">)"
     R"(</div>)"},
    {kOutgoingMessageAvatar,
     R"(<div class="avatarContainer {{MESSAGE_DIRECTION}}" contactid="{{CONTACT_ID}}" )"
     R"(contactpresence="{{CONTACT_PRESENCE}}" contacttype="{{CONTACT_TYPE}}" )"
     R"(aria-label="{{AVATAR_ARIA}}" role="img" tabindex="0"><div class="initialAvatar" )"
     R"(value="{{INITIAL_AVATAR_CONTENT}}" )"
     R"(style="color: {{INITIAL_AVATAR_COLOR}}; background: {{INITIAL_AVATAR_BACKGROUND_COLOR}};"></div>)"
     R"(<img class="avatar" draggable="false" contactid="{{CONTACT_ID}}" contacttype="{{CONTACT_TYPE}}">)"
     R"(</div>)"},
    {kContact,
     R"(<contact contacttype="USER" contactid="{{CONTACT_ID}}">{{CONTACT_DISPLAY_NAME}}</contact>)"},
    {kActionContainer,
     R"(<div class="actionContainer" {{ACTION_DISPLAY_STATE}}>{{MESSAGE_ACTIONS}}</div>)"},
    {kActionItemQuoteMessage,
     R"(<span class="actionTTHolder actionTT-medium" {{BUTTON_DISPLAY_STATE}} actiontt="quote" )"
     R"(tooltip="{{BUTTON_TOOLTIP}}" aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0">)"
     R"~(<span class="actionIcon" onclick="palvexEventHandle.quoteMessage(event, '{{MESSAGE_ID}}')"></span>)~"
     R"(</span>)"},
    {kActionItemToggleMessageFlag,
     R"(<span class="actionTTHolder actionTT-medium" {{BUTTON_DISPLAY_STATE}} actiontt="{{FLAG_ACTION}}" )"
     R"(tooltip="{{BUTTON_TOOLTIP}}" aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0">)"
     R"~(<span class="actionIcon" onclick="palvexEventHandle.toggleMessageFlag(event, '{{MESSAGE_ID}}')">)~"
     R"(</span></span>)"},
    {kActionItemDeleteMessage,
     R"(<span class="actionTTHolder actionTT-medium" {{BUTTON_DISPLAY_STATE}} actiontt="delete" )"
     R"(tooltip="{{BUTTON_TOOLTIP}}" aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0">)"
     R"~(<span class="actionIcon" onclick="palvexEventHandle.deleteMessage(event, '{{MESSAGE_ID}}')">)~"
     R"(</span></span>)"},
    {kFlagContainer,
     R"(<div class="flagContainer" state="{{FLAG_STATE}}"></div>)"},
    {kMessageStatusContainer,
     R"(<div class="statusContainer" tabindex="0" aria-label="{{STATUS_TEXT}}" state="{{MESSAGE_STATUS}}">)"
     R"(<span class="statusText">{{STATUS_TEXT}}</span>{{STATUS_BUTTONS}}</div>)"},
    {kStatusButtonContainer,
     R"(<span class="statusButtonContainer"><span class="statusButton resend" )"
     R"~(tooltip="{{RESEND_TOOLTIP}}" onclick="palvexEventHandle.resendMessage(event, '{{MESSAGE_ID}}')">)~"
     R"(</span><span class="statusButton delete" tooltip="{{DELETE_TOOLTIP}}" )"
     R"~(onclick="palvexEventHandle.deleteMessage(event, '{{MESSAGE_ID}}')"></span></span>)~"},
    {kTimeStamp,
     R"(<span class="time">{{TIMESTAMP}}</span>)"},

    // Text messages
    {kNormalMessage,
     R"(<div class="message" background="{{MESSAGE_BACKGROUND}}">{{MESSAGE_LABEL}}<div class="text">)"
     R"({{MESSAGE}}</div></div>)"},
    {kMessageHeaderEditedLabel,
     R"(<span class="editedMessage" tooltip="{{EDITED_TIMESTAMP}}">{{EDITED_LABEL}}</span>)"},
    {kMessageLabel,
     R"(<div class="securityLabel" )"
     R"(style="color: {{LABEL_FG_COLOR}}; background-color: {{LABEL_BG_COLOR}};">{{LABEL_TEXT}}</div>)"},

    // Unsupported messages
    {kUnsupportMessage,
     R"(<div class="unsupportMessageContainer {{IS_REPLY_MESSAGE}}" messageid="{{MESSAGE_ID}}" )"
     R"(tabindex="-1" ishistory="{{IS_HISTORY}}" style="display:none">{{MESSAGE_ID_DIV}}</div>)"},

    // Information and participant events
    {kStatusMessage,
     R"(<div class="statusMessageContainer" messageid="{{MESSAGE_ID}}" aria-label="" tabindex="0" )"
     R"(role="alert" ishistory="{{IS_HISTORY}}">{{MESSAGE_ID_DIV}}<div class="message statusMessage" )"
     R"(type="{{STATUS_TYPE}}"> <div class="statusIconContainer"> <div class="statusIcon">)"
     R"(</div> </div> <div class="statusText">{{STATUS_TEXT}}</div> </div> </div>)"},
    {kEventMessage,
     R"(<div class="eventMessageContainer normalmessage"  messageid="{{MESSAGE_ID}}" aria-label="" )"
     R"(tabindex="0" role="banner" ishistory="{{IS_HISTORY}}"> {{MESSAGE_ID_DIV}})"
     R"(<div class="message eventMessage"> {{EVENT_TEXT}}</div> </div>)"},
    {kEventMessageAsNormal,
     R"(<div class="messageContainer {{IS_REPLY_MESSAGE}} eventMessage {{MESSAGE_DIRECTION}} " )"
     R"(messageid="{{MESSAGE_ID}}" background="{{MESSAGE_DIRECTION}}" tabindex="0" aria-label="" )"
     R"(aria-describedby="useUpAndDownToNavigate" role="listitem" >{{MESSAGE_ID_DIV}}{{MESSAGE_HEADER}})"
     R"(<div class="messages"><div class="message" background="{{MESSAGE_BACKGROUND}}"><div class="text">)"
     R"({{MESSAGE}}</div></div></div></div>)"},
    {kNoMoreMessages,
     R"(<div class="noMoreMessages" messageid="{{MESSAGE_ID}}" tabindex="-1" style="display:none">)"
     R"({{MESSAGE_ID_DIV}}</div>)"},
    {kOneOneRoomCreated,
     R"(<div class="oneOneRoomCreatedMessageContainer" messageid="{{MESSAGE_ID}}" )"
     R"(tabindex="-1"  style="display:none">{{MESSAGE_ID_DIV}}</div>)"},

    // Mentions and contact cards
    {kContactMention,
     R"(<contact id="mention" {{MENTION_TYPE}}>{{CONTACT_DISPLAY_NAME}}</contact>)"},
    {kSelfMentionType,
     R"(class="mentionMe" contacttype="person" contactid="{{CONTACT_ID}}")"},
    {kOtherContactMentionType,
     R"~(onmouseenter="palvexEventHandle.handleMentionMouseEvent(event)" )~"
     R"~(onmouseleave="palvexEventHandle.handleMentionMouseEvent(event)" )~"
     R"~(onclick="palvexEventHandle.handleMentionClickEvent(event)" contacttype="person" )~"
     R"(contactid="{{CONTACT_ID}}" aria-label="{{CONTACT_DISPLAY_NAME}}" role="button" tabindex="0")"},
    {kGroupMentionType,
     R"(class="mentionMe" contacttype="groupMention" grouptype="all")"},
    {kContactCard,
     R"(<contact class="contactCard" contactid="{{CONTACT_ID}}" )"
     R"(onclick="return palvexEventHandle.handleAvatarClickEvent(event);" )"
     R"(onmouseenter="return palvexEventHandle.handleAvatarMouseEvent(event);" )"
     R"(onmouseleave="return palvexEventHandle.handleAvatarMouseEvent(event);" )"
     R"(aria-label="{{CONTACT_DISPLAY_NAME}}" role="button" tabindex="0"><span class="contactCardActor">)"
     R"({{CONTACT_DISPLAY_NAME}}</span>{{CONTACT_CARD_AVATAR}}</contact>)"},

    // Known to the page, filled by no renderer
    {kFetchFailed,
     R"(<div id="{{FETCH_FAILED_DIRECTION}}" class="fetchFailed" tabindex=-1>)"
     R"(<div aria-label="{{FETCH_FAILED_TEXT_ARIA}}">{{FETCH_FAILED_TEXT}}</div>)"
     R"~(<button onclick="retryRequestMoreMessage(event, '{{FETCH_FAILED_DIRECTION}}')">)~"
     R"({{FETCH_FAILED_BUTTON_TEXT}}</button></div>)"},
    {kPirroRimsaLinkDiv,
     R"(<div class="text pirrolink" )"
     R"~(onclick="palvexEventHandle.handleInvitation(event, 'pirro', 'rimsa', '{{INVITATION_ID}}', '{{MESSAGE_ID}}')">)~"
     R"({{PIRRO_LINK}}</div>)"},
    {kMeetingRecordingMessageContainer,
     R"(<div class="messageContainer {{IS_REPLY_MESSAGE}} {{MESSAGE_DIRECTION}} recordingMessage" )"
     R"(messageid="{{MESSAGE_ID}}" background="{{MESSAGE_DIRECTION}}" tabindex="-1" )"
     R"(ishistory="{{IS_HISTORY}}">{{MESSAGE_ID_DIV}}{{MESSAGE_HEADER}}<div class="messages">)"
     R"({{MESSAGE_FLAG}}<div class="recordingIsReady">{{RECORD_READY_TEXT}}</div>)"
     R"(<div class="recordingInfo"><p class="recordtime">{{RECORD_TIME}}</p><p class="recordPassword" )"
     R"({{RECORD_PASSWORD_DISPLAY_STATE}}>{{RECORD_PASSWORD}}</p></div><a class="recordingLinkContainer" )"
     R"(href="{{RECORD_LINK}}" messageid="{{MESSAGE_ID}}" )"
     R"~(onclick="palvexEventHandle.clickEventHandler(event)">)~"
     R"(<span class="recordingIcon recordingPlayCircle"></span><span class="recordingTitleContainer">)"
     R"(<div class="recordingTitle">{{RECORD_TITLE}}</div><div class="recordingDuration">)"
     R"({{RECORD_DURATION}}</div></span></a></div>{{ACTION_CONTAINER}}</div>{{STATUS_CONTAINER}}</div>)"},
    {kContactCardAvatar,
     R"(<div class="avatarContainer contactCard" contactid="{{CONTACT_ID}}" )"
     R"(contactpresence="{{CONTACT_PRESENCE}}" ><div class="initialAvatar" )"
     R"(value="{{INITIAL_AVATAR_CONTENT}}" )"
     R"(style="color: {{INITIAL_AVATAR_COLOR}}; background: {{INITIAL_AVATAR_BACKGROUND_COLOR}};"></div>)"
     R"(<img class="avatar" draggable="false" contactid="{{CONTACT_ID}}" contacttype="{{CONTACT_TYPE}}">)"
     R"(</div>)"},
    {kQuoteSender,
     R"(<contact contacttype="QUOTE_SENDER">{{CONTACT_DISPLAY_NAME}}</contact>)"},
    {kQuoteContact,
     R"(<contact contacttype="QUOTE_MENTION">{{CONTACT_DISPLAY_NAME}}</contact>)"},

    // File messages
    {kFileMessage,
     R"(<div class="message filetransferMessage {{ECM_FILE}}" background="{{MESSAGE_BACKGROUND}}" )"
     R"(type="{{FILE_MESSAGE_TYPE}}" fileid="{{FILE_ID}}" localpath ="{{FILE_LOCAL_PATH}}" )"
     R"(filestate="{{FILE_STATE}}" fileborder="{{FILE_BORDER}}" filetype="{{FILE_EXTENTION_TYPE}}" )"
     R"~(progressmode="{{PROGRESS_MODE}}"  onclick="palvexEventHandle.fileClicked(event, '{{FILE_ID}}')">)~"
     R"({{THUMBNAIL_IMAGE}}<div class="fileOverlay" draggable="false">)"
     R"(</div> <div class="fileToolBarContainer"><span class="fileIcon"></span><span class="fileInfo">)"
     R"(<h4 class="fileName" tooltip="{{FILE_NAME}}" aria-label="{{FILE_NAME}}" tabindex="0">{{FILE_NAME}})"
     R"(</h4><p class="fileSize">{{FILE_SIZE}}</p></span><span class="fileButtons">{{FILE_BUTTONS}}</span>)"
     R"(</div><div class="progressBar" data-percent="{{PROGRESS_PERCENT}}" role="progressbar" )"
     R"(aria-valuetext="{{PROGRESS_PERCENT}}%" aria-valuemin="0" aria-valuemax="100">)"
     R"(<span style="width:{{PROGRESS_PERCENT}}%"></span></div></div><div class="fileErrorContainer">)"
     R"(<span class="fileErrorIcon"></span><span class="fileErrorText">{{FILE_ERROR_TEXT}}</span></div>)"},
    {kThumbnailImage,
     R"(<div class="thumbnailContainer" )"
     R"({{THUMBNAIL_WIDTH}} {{THUMBNAIL_HEIGHT}} {{THUMBNAIL_DISPLAY_STATE}}><img class="previewGif" )"
     R"({{GIF_SRC}} draggable="false"><img class="thumbnail" {{THUMBNAIL_SRC}} draggable="false">)"
     R"(<div class="overlay" draggable="false"> <div class="centerLoadContainer"><div class="loader">)"
     R"(</div></div><div class="shareIcon"></div>)"
     R"(<span class="progressPercent"data-percent="{{PROGRESS_PERCENT}}"><span class="progressText">)"
     R"({{PROGRESS_PERCENT}}%</span></span></div></div>)"},
    {kInlineTextMessage,
     R"(<div class="message inlineTextMessage"><div class="text">{{INLINE_TEXT}}</div></div>)"},

    // File buttons and progress
    {kFilePalvexDownloadButton,
     R"(<span class="fileButtonContainer download" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'accept')">)~"
     R"(<span class="fileButton download"></span></span>)"},
    {kFileWendelDownloadButton,
     R"(<span class="fileButtonContainer download" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'download')">)~"
     R"(<span class="fileButton download"></span></span>)"},
    {kFileAcceptButton,
     R"(<span class="fileButtonContainer accept" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'accept')">)~"
     R"(<span class="fileButton accept"></span></span>)"},
    {kFileDeclineButton,
     R"(<span class="fileButtonContainer decline" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'decline')">)~"
     R"(<span class="fileButton decline"></span></span>)"},
    {kFileBrowseButton,
     R"(<span class="fileButtonContainer browse" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'browse')">)~"
     R"(<span class="fileButton browse"></span></span>)"},
    {kFileCancelButton,
     R"(<span class="fileButtonContainer cancel" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'cancel')">)~"
     R"(<span class="fileButton cancel">{{BUTTON_TOOLTIP}}</span></span>)"},
    {kFileCompleteButton,
     R"(<span class="fileButtonContainer complete" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0"><span class="fileButton complete">)"
     R"(</span></span>)"},
    {kFileShareButtonCopyLinkButton,
     R"(<span class="fileButtonContainer shareButton copylink" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.onShareFileClicked(event, '{{FILE_ID}}', 'copylink')">)~"
     R"(<span class="fileButton shareButton copylink"></span></span>)"},
    {kFileShareButtonRefreshButton,
     R"(<span class="fileButtonContainer shareButton refresh" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.onShareFileClicked(event, '{{FILE_ID}}', 'refresh')">)~"
     R"(<span class="fileButton shareButton refresh"></span></span>)"},
    {kFileShareButtonLinkCopiedButton,
     R"(<span class="fileButtonContainer shareButton linkcopied" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}} " role="button" tabindex="0">)"
     R"(<span class="fileButton shareButton linkcopied"></span></span>)"},
    {kFilePercentProgress,
     R"(<span class="progressPercent" tooltip="{{BUTTON_TOOLTIP}}" aria-label="{{BUTTON_TOOLTIP}}" )"
     R"(role="progressbar" aria-valuetext="{{PROGRESS_PERCENT}}%" aria-valuemin="0" aria-valuemax="100" )"
     R"(tabindex="0" data-percent="{{PROGRESS_PERCENT}}"><span class="progressText">)"
     R"({{PROGRESS_PERCENT}}%</span><svg class="progress" viewBox="0 0 200 200"><circle r="90" cx="100" )"
     R"(cy="100"></circle><circle class="bar" r="90" cx="100" cy="100"></circle></svg></span>)"},
    {kFileGifPlayButton,
     R"(<span class="fileButtonContainer gifplay" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'gif')">)~"
     R"(<span class="fileButton gifplay"></span></span>)"},
    {kFileGifPauseButton,
     R"(<span class="fileButtonContainer gifpause" tooltip="{{BUTTON_TOOLTIP}}" )"
     R"(aria-label="{{BUTTON_TOOLTIP}}" role="button" tabindex="0" )"
     R"~(onclick="palvexEventHandle.fileAction(event, '{{FILE_ID}}', 'gif')">)~"
     R"(<span class="fileButton gifpause"></span></span>)"},

    // Readers
    {kReadersContainer,
     R"(<span class="readersContainer">{{READER_AVATARS}}</span><span class="extraReadersContainer" )"
     R"(tooltip="{{EXTRA_READERS_NAMES}}" )"
     R"({{EXTRA_READERS_DISPLAY_STATE}} extranum="{{EXTRA_DISPLAY_NAME_NUMBER}}">{{EXTRA_READERS_NUMBER}})"
     R"(</span>)"},
    {kReaderAvatar,
     R"(<div class="avatarContainer reader" contactid="{{CONTACT_ID}}" )"
     R"(contactpresence="{{CONTACT_PRESENCE}}" contacttype="{{CONTACT_TYPE}}" state="{{READER_STATE}}" )"
     R"(tooltip="{{CONTACT_DISPLAY_NAME}}" aria-label="{{AVATAR_ARIA}}" role="button" )"
     R"({{READER_AVATAR_CLICK}}><div class="initialAvatar" value="{{INITIAL_AVATAR_CONTENT}}" )"
     R"(style="color: {{INITIAL_AVATAR_COLOR}}; background: {{INITIAL_AVATAR_BACKGROUND_COLOR}};"></div>)"
     R"(<img class="avatar" draggable="false" contactid="{{CONTACT_ID}}" contacttype="{{CONTACT_TYPE}}">)"
     R"(<div class="indicator"><img src="images/istyping.gif"></div></div>)"},
    {kReaderAvatarClickable,
     R"~(onclick="palvexEventHandle.handleAvatarClickEvent(event)")~"},
};
// clang-format on

}  // namespace

// Finds the row by name and hands back a view of the literal itself, with the placeholders still
// in it. Nothing is copied, and the caller may keep the view. A name that has no row raises no
// error, so a misspelt name shows only as markup that is absent from the page.
std::string_view getBuiltInTemplate(std::string_view name) {
    // The fallback has to be a literal, or something else that lives as long as the library. The
    // function returns a view, and a view of a temporary string would dangle as soon as the call
    // ended.
    return lookUp(BuiltInTemplates, name).value_or("");
}

// Gives the whole table in the order in which it is written, including the rows that no renderer
// fills. The texts are raw, so a caller who compares them with finished HTML must allow for the
// placeholders. A row added to the table appears here without any further change.
std::span<const Row<std::string_view, std::string_view>> getBuiltInTemplates() {
    // The array converts to a span by itself and brings its length along from its type, so there
    // is no count to keep in step with the rows. The span stays valid after the return because the
    // table has static storage; an array local to the function could not be handed out like this.
    return BuiltInTemplates;
}

// Fetches the template, estimates the size of the result and leaves the scanning to
// fillPlaceholders, which asks the lambda below what to put in place of a placeholder. Nothing is
// escaped on the way: a value goes in as it was given, so its text must already suit both element
// content and quoted attributes, and its inHandler must suit a script argument inside an
// attribute. The views in the values need to live only until the call returns, since the result is
// a string of its own.
std::string fillTemplate(std::string_view name, std::initializer_list<TemplateValue> values) {
    // The lambda looks back into this text from a placeholder's position, so it must be the very
    // text that is passed to fillPlaceholders; with any other, the positions would point at
    // unrelated characters. For an unknown name there are no placeholders to answer, and the
    // values go unused.
    const std::string_view text = getBuiltInTemplate(name);
    // The estimate starts from the template with its placeholders still in it, which makes it
    // generous when each key occurs once. The template kTimeStamp has 39 characters, 13 of them
    // the placeholder. With a time of five characters the estimate is 44, while the result has 31.
    std::size_t expectedSize = text.size();
    // A value counts once, however often the template uses its key, and it counts even if the
    // template does not use it. In kFileMessage the key FILE_NAME occurs three times: a name of
    // 100 characters adds 300 to the result but only 100 here, besides the 39 that the three
    // placeholders already contribute. The sum can therefore fall short as well as run over, and
    // must not be taken for a limit.
    for (const TemplateValue& value : values) {
        // Only the markup form is counted, even for a value that ends up in a handler, where
        // inHandler takes its place and may be longer or shorter. Sizes are in bytes, as the
        // strings are stored, so a name outside ASCII counts for more than its visible letters.
        expectedSize += value.text.size();
    }
    // The choice is made for a placeholder and not for a value, so one key can come out in two
    // forms within the same template. In kFileMessage, FILE_ID fills the fileid attribute from
    // text and the argument of fileClicked from inHandler. Capturing by reference is enough
    // because the lambda is used within this call, while the template and the values are still
    // alive.
    return fillPlaceholders(text, expectedSize, [&](const Placeholder& placeholder) {
        // The search compares whole keys, so MESSAGE_ID is not mistaken for MESSAGE_ID_DIV. The
        // key must be spelt as the template spells it: a value under CAN_QUOTE finds no place in
        // the message frame, which asks for CAN_QUTOE. If a key is given twice, the first one
        // wins; apart from that, the order of the values has no effect.
        const auto* const value = std::ranges::find(values, placeholder.key, &TemplateValue::key);
        // This test has to come before value is read, since the end of the list points at no
        // element. Leaving a key out is how a template does without an optional part:
        // kMessageHeader without EDITED_LABEL_DIV has no edited label, and kActionContainer
        // without ACTION_DISPLAY_STATE has no attribute to hide it. A misspelt key takes the same
        // path and leaves no other trace.
        if (value == values.end()) {
            // Written as an empty view and not as a bare literal because the lambda's return type
            // is deduced, and both returns must agree on it. The markup around the placeholder
            // stays: kFlagContainer without FLAG_STATE still has its state attribute, with nothing
            // between the quotes.
            return std::string_view();
        }
        // The character just before the placeholder decides. An apostrophe, as before MESSAGE_ID
        // in the call of deleteMessage, selects inHandler; the double quote before the same key in
        // a messageid attribute selects text. At position 0 the prefix is empty and ends with
        // nothing, so text is used. A new template must therefore put a handler's argument
        // directly after an apostrophe, and must not write one before a placeholder elsewhere. If
        // the caller sets no inHandler, the script receives an empty argument and not the markup
        // form.
        return text.substr(0, placeholder.start).ends_with('\'') ? value->inHandler : value->text;
    });
}

}  // namespace VaskelUnified
