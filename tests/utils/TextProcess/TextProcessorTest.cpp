/*
 * Checks the text processor's settings and replacers through the interfaces it is used by. The
 * tests change templates on the processor or values in the config service, then read the result
 * through settings or pipeline. Both lead to the fixture's one processor, so a change made through
 * one face has to show in the others.
 */
#include "RichTextFixture.h"
#include "utils/TextProcess/ChatFontInfoImpl.h"

namespace VaskelUnified::Testing {
namespace {

using namespace TextProcessUtil;

/// The text processor as the passes of the pipeline see it.
class ProcessorSettings : public RichTextFixture {
protected:
    // The base fixture is complete before this member is set, so processor can already be cast; a
    // wrong type would throw std::bad_cast. The reference points into the object that processor
    // owns, so a test must not replace that processor and go on using settings.
    RichTextPreprocessorUtils::IMService& settings = dynamic_cast<TextProcessorImpl&>(*processor);
};

TEST_F(ProcessorSettings, EachTemplateComesBackAsLastSetAndNeverForTheOther) {
    // The fixture has already given its own processor a mention template, so the blank default can
    // only be seen on a second one.
    const TextProcessorImpl fresh;
    const RichTextPreprocessorUtils::IMService& untouched = fresh;
    EXPECT_EQ(untouched.getContactMentionTemplate(), "");
    EXPECT_EQ(untouched.getKeywordHighlightTemplate(), "");

    processor->setKeywordHighlightTemplate("<k>$1</k>");
    EXPECT_EQ(settings.getContactMentionTemplate(), R"(<m uri="$1" type="$2">$3</m>)");
    EXPECT_EQ(settings.getKeywordHighlightTemplate(), "<k>$1</k>");
    processor->setContactMentionTemplate("@$3");
    EXPECT_EQ(settings.getContactMentionTemplate(), "@$3");
    EXPECT_EQ(settings.getKeywordHighlightTemplate(), "<k>$1</k>");
    EXPECT_EQ(settings.getSensitiveValueLengthLimit(), 2000U);
}

TEST_F(ProcessorSettings, WithoutConfigurationTheFontIsBlankAndEachCallMakesANewOne) {
    const auto font = settings.getIncomingChatFont();
    EXPECT_EQ(font->getName(), L"");
    EXPECT_EQ(font->getUnit(), L"");
    EXPECT_EQ(font->getColor(), 0U);
    EXPECT_EQ(font->getSize(), 0U);
    EXPECT_FALSE(font->getBold());
    EXPECT_FALSE(font->getItalic());
    EXPECT_FALSE(font->getUnderline());
    EXPECT_EQ(font->getInterfaceName(), "ChatFontInfoEx");

    // The font obtained earlier is a snapshot: its name stays blank after these changes, while the
    // next call returns a new object with the new name and italic switched on.
    services.config->set("INCOMING_CHAT_FONT_NAME", "Serif");
    services.config->set("INCOMING_CHAT_FONT_ITALIC", "1");
    const auto changed = settings.getIncomingChatFont();
    EXPECT_NE(changed, font);
    EXPECT_EQ(font->getName(), L"");
    EXPECT_EQ(changed->getName(), L"Serif");
    EXPECT_TRUE(changed->getItalic());
}

TEST_F(ProcessorSettings, ReformattingIsOnOnlyForOne) {
    EXPECT_FALSE(settings.isReformattingIncomingMessage());
    // A key with no value and a key with an empty value are separate cases, and both leave
    // reformatting off. Each round overwrites the value of the round before.
    for (const auto& [value, expected] : std::initializer_list<std::pair<std::optional<std::string>, bool>>{
             {std::nullopt, false}, {"", false}, {"0", false}, {"1", true}}) {
        services.config->set("ENABLE_REFORMATTING_INCOMING_MESSAGE", value);
        EXPECT_EQ(settings.isReformattingIncomingMessage(), expected) << value.value_or("(no value)");
    }
}

TEST_F(ProcessorSettings, ThePassesReachTheSameReplacersAsTheFramework) {
    EXPECT_EQ(settings.replaceEmoticons("a :)"), R"(a <img src="smile.png"/>)");
    EXPECT_EQ(pipeline->replaceEmoticons("a :)"), R"(a <img src="smile.png"/>)");

    // The template is changed after pipeline was obtained, so the outputs below also show that the
    // callback works with the current template and not with one kept from registration.
    processor->setUrlTemplate(R"(<u t="$1">$2</u>)");
    // An existing anchor is kept and only its text is wrapped, with $1 being the href exactly as
    // written.
    EXPECT_EQ(pipeline->replaceHyperlinksInXhtml(R"(<a href="b.io">x</a>)"),
              R"(<a href="b.io"><u t="b.io">x</u></a>)");
    EXPECT_EQ(pipeline->preprocessRichText("see b.io", false, false, false),
              framed(R"(see <u t="http://b.io">b.io</u>)"));
}

TEST_F(ProcessorSettings, EveryFaceNamesItsInterface) {
    EXPECT_EQ(processor->getInterfaceName(), "TextProcessor");
    EXPECT_EQ(processor->toString(), "TextProcessorImpl");
    EXPECT_EQ(pipeline->getInterfaceName(), "EmoticonRichTextReplaceCallback");
    EXPECT_EQ(ChatFontInfoImpl().getInterfaceName(), "ChatFontInfoEx");
}

}  // namespace
}  // namespace VaskelUnified::Testing
