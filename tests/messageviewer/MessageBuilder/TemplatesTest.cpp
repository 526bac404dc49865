/*
 * Pins down how placeholder text becomes page HTML. One group drives the replacer directly: text
 * goes in, values or providers are set by key, and getResult gives the filled text. The other
 * looks built-in templates up by name and fills them through fillTemplate, where a value can carry
 * a second form for script handlers. Expected strings are compared exactly, so spacing and quoting
 * in a template are part of what is tested.
 */
#include "messageviewer/MessageBuilder/BuiltInTemplates.h"
#include "messageviewer/MessageBuilder/TextReplacer.h"

#include <gmock/gmock.h>

#include <set>

namespace VaskelUnified {
namespace {

// The values are a list of pairs and not a map, so that a case can set one key twice and rely on
// the order.
struct FillCase {
    std::string_view text;
    std::vector<std::pair<std::string, std::string>> values;
    std::string_view filled;
};

TEST(TextReplacer, FillsEachPlaceholderOnceAndCopiesTheRest) {
    // A key runs from an opening "{{" to the next "}}", so "{{{A}}" asks for "{A" and "{{a{{b}}"
    // for "a{{b". An opening without a close is copied as text. An unset key gives nothing, and
    // case and spaces count: "{{ A }}" does not find "A". Filled text is not scanned again, which
    // is why the value "{{B}}" stays although B is set.
    const FillCase cases[] = {
        {"{{A}}{{B}}", {{"A", "x"}}, "x"},
        {"a{{b", {{"b", "x"}}, "a{{b"},
        {"{{A}} and {{B", {{"A", "x"}}, "x and {{B"},
        {"{{}}", {}, ""},
        {"[{{}}]", {{"", "empty key"}}, "[empty key]"},
        {"{{{A}}", {{"{A", "brace"}, {"A", "plain"}}, "brace"},
        {"{{a{{b}}", {{"a{{b", "nested"}}, "nested"},
        {"{{A}}", {{"A", "{{B}}"}, {"B", "y"}}, "{{B}}"},
        {"{{A}}", {{"A", "1"}, {"A", "2"}}, "2"},
        {"{{ A }}", {{"A", "x"}}, ""},
        {"{{a}}", {{"A", "x"}}, ""},
    };
    for (const FillCase& each : cases) {
        TextReplacerImpl replacer(each.text);
        // Setting in listed order is what makes the case with "A" as "1" and then "2" show that
        // the last value wins.
        for (const auto& [key, value] : each.values) {
            replacer.setValue(key, value);
        }
        EXPECT_EQ(replacer.getResult(), each.filled) << each.text;
    }
}

TEST(TextReplacer, AValueHidesAProviderAndAnEmptyProviderGivesNothing) {
    struct Fixed : ValueProvider {
        std::string getValue() override { return "provided"; }
    };
    TextReplacerImpl replacer("{{A}}|{{B}}|{{C}}");
    replacer.setProvider("A", std::make_shared<Fixed>());
    replacer.setProvider("B", std::make_shared<Fixed>());
    // A null provider is accepted and fills its place with nothing, hence the empty part after the
    // second bar.
    replacer.setProvider("C", nullptr);
    replacer.setValue("B", "set");
    EXPECT_EQ(replacer.getResult(), "provided|set|");
    // The replacer can be used again after getResult: the second call fills the same text with C's
    // new value, and A and B keep theirs.
    replacer.setValue("C", "later");
    EXPECT_EQ(replacer.getResult(), "provided|set|later");
}

TEST(TextReplacer, FormatsByPositionAndTurnsTimesIntoPageMilliseconds) {
    EXPECT_EQ(formatText("f('{{0}}', '{{1}}');", {"x"}), "f('x', '');");
    // "{{10}}" is position ten, not position one followed by a zero. With two arguments it is out
    // of range and gives nothing, so the result is "b", "a" and an empty part.
    EXPECT_EQ(formatText("{{1}}{{0}}{{10}}", {"a", "b"}), "ba");
    // Microseconds are divided by 1000 and cut toward zero: -1999 gives -1, where rounding down
    // would give -2.
    EXPECT_EQ(toPageTimestamp(1999), 1);
    EXPECT_EQ(toPageTimestamp(-1999), -1);
    EXPECT_EQ(toPageTimestamp(0), 0);
    EXPECT_EQ(toBoolText(true), "true");
}

TEST(BuiltInTemplates, KnowsFiftyThreeDistinctTemplatesByTheirExactNames) {
    const std::vector<std::string_view> names = {
        "MessageContainerTemplate.tplt",
        "MessageIdTemplate.tplt",
        "MessageHeaderTemplate.tplt",
        "IncomingMessageAvatarTemplate.tplt",
        "OutgoingMessageAvatarTemplate.tplt",
        "ContactTemplate.tplt",
        "ActionContainerTemplate.tplt",
        "ActionItemQuoteMessageTemplate.tplt",
        "ActionItemToggleMessageFlagTemplate.tplt",
        "ActionItemDeleteMessageTemplate.tplt",
        "FlagContainerTemplate.tplt",
        "MessageStatusContainerTemplate.tplt",
        "StatusButtonContainerTemplate.tplt",
        "TimeStampTemplate.tplt",
        "NormalMessageTemplate.tplt",
        "MessageHeaderEditedLabelTemplate.tplt",
        "MessageLabelTemplate.tplt",
        "UnsupportMessageTemplate.tplt",
        "StatusMessageTemplate.tplt",
        "EventMessageTemplate.tplt",
        "EventMessageAsNormalTemplate.tplt",
        "NoMoreMessagesTemplate.tplt",
        "OneOneRoomCreated.tplt",
        "ContactMentionTemplate.tplt",
        "SelfMentionTypeTemplate.tplt",
        "OtherContactMentionTypeTemplate.tplt",
        "GroupMentionTypeTemplate.tplt",
        "ContactCardTemplate.tplt",
        "FetchFailedTemplate.tplt",
        "PirroRimsaLinkDivTemplate.tplt",
        "MeetingRecordingMessageContainerTemplate.tplt",
        "ContactCardAvatarTemplate.tplt",
        "QuoteSenderTemplate.tplt",
        "QuoteContactTemplate.tplt",
        "FileMessageTemplate.tplt",
        "ThumbnailImageTemplate.tplt",
        "InlineTextMessageTemplate.tplt",
        "FilePalvexDownloadButtonTemplate.tplt",
        "FileWendelDownloadButtonTemplate.tplt",
        "FileAcceptButtonTemplate.tplt",
        "FileDeclineButtonTemplate.tplt",
        "FileBrowseButtonTemplate.tplt",
        "FileCancelButtonTemplate.tplt",
        "FileCompleteButtonTemplate.tplt",
        "FileShareButtonCopyLinkButtonTemplate.tplt",
        "FileShareButtonRefreshButtonTemplate.tplt",
        "FileShareButtonLinkCopiedButtonTemplate.tplt",
        "FilePercentProgressTemplate.tplt",
        "FileGifPlayButtonTemplate.tplt",
        "FileGifPauseButtonTemplate.tplt",
        "ReadersContainerTemplate.tplt",
        "ReaderAvatarTemplate.tplt",
        "ReaderAvatarClickableTemplate.tplt",
    };
    // A set drops equal texts, so a size of 53 for the 53 names also proves that no two names
    // share a template.
    std::set<std::string_view> texts;
    for (const std::string_view name : names) {
        EXPECT_FALSE(getBuiltInTemplate(name).empty()) << name;
        texts.insert(getBuiltInTemplate(name));
    }
    EXPECT_EQ(texts.size(), 53U);
    EXPECT_EQ(getBuiltInTemplate("MessageIdTemplate.tplt"),
              R"(<span messageid="{{MESSAGE_ID}}" timestamp="{{TIMESTAMP}}" style="display:none"></span>)");
    EXPECT_EQ(getBuiltInTemplate("ReaderAvatarClickableTemplate.tplt"),
              R"~(onclick="palvexEventHandle.handleAvatarClickEvent(event)")~");
    // The name in the list is "OneOneRoomCreated.tplt", without the "Template" that the others end
    // in. A name that differs in this or in case gives an empty text, not an error.
    EXPECT_EQ(getBuiltInTemplate("OneOneRoomCreatedTemplate.tplt"), "");
    EXPECT_EQ(getBuiltInTemplate("messageidtemplate.tplt"), "");
}

TEST(BuiltInTemplates, GivesAHandlerItsOwnFormOfAValue) {
    // The third entry is the form used inside a script handler. MESSAGE_ID stands only in the
    // onclick here, so "in-handler" appears and "in-attribute" does not. The tooltip leaves its
    // third entry empty and is used in plain attributes.
    EXPECT_EQ(fillTemplate("ActionItemDeleteMessageTemplate.tplt",
                           {{"MESSAGE_ID", "in-attribute", "in-handler"}, {"BUTTON_TOOLTIP", "Delete", {}}}),
              R"(<span class="actionTTHolder actionTT-medium"  actiontt="delete" tooltip="Delete" )"
              R"(aria-label="Delete" role="button" tabindex="0"><span class="actionIcon" )"
              R"~(onclick="palvexEventHandle.deleteMessage(event, 'in-handler')"></span></span>)~");
    EXPECT_THAT(
        fillTemplate("FetchFailedTemplate.tplt", {}),
        testing::StartsWith(R"(<div id="" class="fetchFailed" tabindex=-1><div aria-label=""></div>)"));
}

}  // namespace
}  // namespace VaskelUnified
