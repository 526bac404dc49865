#include "utils/TextProcess/EmoticonRichTextReplaceCallbackImpl.h"

namespace VaskelUnified::TextProcessUtil {

EmoticonRichTextReplaceCallbackImpl::EmoticonRichTextReplaceCallbackImpl(
    RichTextPreprocessorUtils::IMService* imService)
    : emoticonReplacer(std::make_shared<EmoticonReplacer>()),
      emoticonFileReader(std::make_shared<EmoticonFileReaderImpl>()),
      hyperlinkReplacer(std::make_shared<HyperlinkReplacerImpl>()),
      richTextPreprocessor(std::make_shared<RichTextPreprocessor>(hyperlinkReplacer, imService)) {}

std::string EmoticonRichTextReplaceCallbackImpl::replaceEmoticons(std::string text) {
    return emoticonReplacer->replace(std::move(text));
}

std::string EmoticonRichTextReplaceCallbackImpl::replaceContactMentions(std::string text) {
    return RichTextPreprocessor::replaceContactMentions(text);
}

std::string EmoticonRichTextReplaceCallbackImpl::replaceHyperlinksInXhtml(std::string text) {
    return richTextPreprocessor->replaceHyperlinksInXhtml(text);
}

std::string EmoticonRichTextReplaceCallbackImpl::preprocessRichText(std::string text, bool keepAllMarkup,
                                                                    bool reformatIncoming, bool fromBot) {
    return richTextPreprocessor->preprocessRichText(text, keepAllMarkup, reformatIncoming, fromBot);
}

std::string EmoticonRichTextReplaceCallbackImpl::unescapeXml(std::string text) {
    return RichTextPreprocessor::unescapeXml(text);
}

std::string EmoticonRichTextReplaceCallbackImpl::wrapInStyledDiv(std::string text) {
    return richTextPreprocessor->wrapInStyledDiv(text);
}

std::string EmoticonRichTextReplaceCallbackImpl::encodePlainTextAsXhtml(std::string text, bool wrap) {
    return richTextPreprocessor->encodePlainTextAsXhtml(text, wrap);
}

std::string EmoticonRichTextReplaceCallbackImpl::highlightKeywords(SharedList<std::string> keywords,
                                                                   std::string text) {
    return richTextPreprocessor->highlightKeywords(keywords, text);
}

std::string EmoticonRichTextReplaceCallbackImpl::highlightKeywordsEx(SharedList<std::string> keywords,
                                                                     std::string text) {
    return richTextPreprocessor->highlightKeywordsWithPartialLastWord(keywords, text);
}

void EmoticonRichTextReplaceCallbackImpl::setAdditionalAllowedTags(std::string tags) {
    richTextPreprocessor->setAdditionalAllowedTags(tags);
}

}  // namespace VaskelUnified::TextProcessUtil
