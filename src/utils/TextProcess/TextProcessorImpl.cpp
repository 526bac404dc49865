/*
 * Connects the client's settings to the objects that process the text. Emoticon and link settings
 * are passed on to the replacers held by `richTextCallback`, while the mention and highlight
 * templates stay here until they are asked for through the getters. The constructor registers that
 * callback with the conversation service and the destructor removes it. Font and reformatting
 * settings are not stored but read from the configuration on each call.
 */
#include "utils/TextProcess/TextProcessorImpl.h"

#include <tessaline/InstantMessageConversationService.h>
#include "frame/ConfigReaders.h"
#include "frame/LogHelper.h"
#include "frame/ServiceLookup.h"
#include "utils/TextProcess/ChatFontInfoImpl.h"
#include "utils/TextProcess/EmoticonRichTextReplaceCallbackImpl.h"

namespace VaskelUnified::TextProcessUtil {

// `richTextCallback` is the first member, so it is made while the two template strings do not
// exist yet; its constructor must not ask this object for them. Without a conversation service
// nothing is registered, but the callback exists and the setters below can still use it.
TextProcessorImpl::TextProcessorImpl()
    : TextProcessorBaseImpl(nullptr, true),
      richTextCallback(std::make_shared<EmoticonRichTextReplaceCallbackImpl>(this)) {
    if (const auto service = getService<InstantMessageConversationService>()) {
        service->addEmoticonRichTextReplaceCallback(richTextCallback);
        HALVANE_LOG_INFO("TextProcessor registered");
    }
}

// The service is looked up again because no pointer to it is kept. Removal happens in the body,
// while all members are still alive, and takes the same shared pointer that was registered.
TextProcessorImpl::~TextProcessorImpl() {
    if (const auto service = getService<InstantMessageConversationService>()) {
        service->removeEmoticonRichTextReplaceCallback(richTextCallback);
        HALVANE_LOG_INFO("TextProcessor unregistered");
    }
}

// The reader is given the same replacer that `addEmoticon` fills, so emoticons from files and
// single ones end up in one place.
void TextProcessorImpl::readEmoticonFiles(SharedList<std::string> paths) {
    richTextCallback->emoticonFileReader->readEmoticonFiles(richTextCallback->emoticonReplacer, paths);
}

void TextProcessorImpl::addEmoticon(std::string key, std::string image, std::string extraAttributes) {
    richTextCallback->emoticonReplacer->addEmoticon(key, image, extraAttributes);
}

void TextProcessorImpl::addEmoticon(std::string key, std::string text, std::string image,
                                    std::string extraAttributes) {
    richTextCallback->emoticonReplacer->addEmoticon(key, text, image, extraAttributes);
}

void TextProcessorImpl::setHyperlinkOption(bool showLinkText) {
    richTextCallback->hyperlinkReplacer->setHyperlinkOption(showLinkText);
}

void TextProcessorImpl::setUrlTemplate(std::string linkTemplate) {
    richTextCallback->hyperlinkReplacer->setUrlTemplate(linkTemplate);
}

void TextProcessorImpl::setEmailTemplate(std::string linkTemplate) {
    richTextCallback->hyperlinkReplacer->setEmailTemplate(linkTemplate);
}

void TextProcessorImpl::setPhoneTemplate(std::string linkTemplate) {
    richTextCallback->hyperlinkReplacer->setPhoneTemplate(linkTemplate);
}

void TextProcessorImpl::setCallTemplate(std::string linkTemplate) {
    richTextCallback->hyperlinkReplacer->setCallTemplate(linkTemplate);
}

void TextProcessorImpl::setImTemplate(std::string linkTemplate) {
    richTextCallback->hyperlinkReplacer->setImTemplate(linkTemplate);
}

void TextProcessorImpl::setFileLinkTemplate(std::string linkTemplate) {
    richTextCallback->hyperlinkReplacer->setFileTemplate(linkTemplate);
}

void TextProcessorImpl::setStaticEmoticonTemplate(std::string emoticonTemplate) {
    richTextCallback->emoticonReplacer->setStaticEmoticonTemplate(std::move(emoticonTemplate));
}

void TextProcessorImpl::setAnimatedEmoticonTemplate(std::string emoticonTemplate) {
    richTextCallback->emoticonReplacer->setAnimatedEmoticonTemplate(std::move(emoticonTemplate));
}

// Kept here rather than passed on: the pipeline fetches it through `getContactMentionTemplate`, so
// a new template counts from the next request.
void TextProcessorImpl::setContactMentionTemplate(std::string mentionTemplate) {
    contactMentionTemplate = std::move(mentionTemplate);
}

void TextProcessorImpl::setKeywordHighlightTemplate(std::string highlightTemplate) {
    keywordHighlightTemplate = std::move(highlightTemplate);
}

// Uses none of the members, so it depends on no earlier setting.
std::string TextProcessorImpl::removeStyleAttributes(std::string html) {
    return RichTextPreprocessor::removeStyleAttributes(html);
}

std::string TextProcessorImpl::replaceEmoticons(const std::string& text) {
    return richTextCallback->replaceEmoticons(text);
}

// Goes straight to the emoticon replacer, whereas `replaceEmoticons` goes through the callback.
// `layout` is the caller's object and is handed on by reference.
std::string TextProcessorImpl::replaceEmoticonsInMessage(const std::string& text, bool large,
                                                         FaceLayout& layout) {
    return richTextCallback->emoticonReplacer->replaceInMessage(text, large, layout);
}

// Builds a new object on each call, so a caller may keep or change its font without affecting
// others, and a changed setting shows in the next one. Empty text, 0 and false are the fallbacks
// given to the readers.
std::shared_ptr<ChatFontInfoEx> TextProcessorImpl::getIncomingChatFont() const {
    const auto config = getService<ConfigService>();
    auto font = std::make_shared<ChatFontInfoImpl>();
    font->setName(getConfigString(L"INCOMING_CHAT_FONT_NAME", config, L""));
    font->setColor(getConfigUnsignedLong(L"INCOMING_CHAT_FONT_COLOR", config, 0));
    font->setSize(getConfigUnsignedLong(L"INCOMING_CHAT_FONT_SIZE", config, 0));
    font->setBold(getConfigBool(L"INCOMING_CHAT_FONT_BOLD", config, false));
    font->setItalic(getConfigBool(L"INCOMING_CHAT_FONT_ITALIC", config, false));
    font->setUnderline(getConfigBool(L"INCOMING_CHAT_FONT_UNDERLINE", config, false));
    font->setUnit(getConfigString(L"INCOMING_CHAT_FONT_UNIT", config, L""));
    return font;
}

bool TextProcessorImpl::isReformattingIncomingMessage() const {
    // Read anew on each call, with false as the fallback.
    return getConfigBool(L"ENABLE_REFORMATTING_INCOMING_MESSAGE", getService<ConfigService>(), false);
}

}  // namespace VaskelUnified::TextProcessUtil
