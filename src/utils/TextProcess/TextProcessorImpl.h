/*
 * Joins two roles in one object: the framework's text processor, which receives settings, and the
 * `IMService` through which the filter asks for limits and templates. Most setters pass their
 * value on to the callback's parts; the two templates stored here are the exception.
 */
#pragma once

#include <halvane/TextProcessorBaseImpl.h>
#include "utils/TextProcess/IMService.h"

namespace VaskelUnified::TextProcessUtil {

// A declaration is enough for the shared pointer below. Code that creates the callback or reaches
// into it needs the full type, which the .cpp file includes.
class EmoticonRichTextReplaceCallbackImpl;

/// The text processor of the process. It takes the client's settings, answers the pipeline's questions
/// about them, and keeps the pipeline registered with the framework for as long as it lives.
///
/// Takes no lock: the client makes its settings before text flows.
class TextProcessorImpl final : public TextProcessorBaseImpl, public RichTextPreprocessorUtils::IMService {
public:
    TextProcessorImpl();
    ~TextProcessorImpl() override;

    std::string toString() const override { return "TextProcessorImpl"; }

    void readEmoticonFiles(SharedList<std::string> paths) override;
    void addEmoticon(std::string key, std::string image, std::string extraAttributes) override;
    void addEmoticon(std::string key, std::string text, std::string image,
                     std::string extraAttributes) override;
    void setHyperlinkOption(bool showLinkText) override;
    void setUrlTemplate(std::string linkTemplate) override;
    void setEmailTemplate(std::string linkTemplate) override;
    void setPhoneTemplate(std::string linkTemplate) override;
    void setCallTemplate(std::string linkTemplate) override;
    void setImTemplate(std::string linkTemplate) override;
    void setFileLinkTemplate(std::string linkTemplate) override;
    void setStaticEmoticonTemplate(std::string emoticonTemplate) override;
    void setAnimatedEmoticonTemplate(std::string emoticonTemplate) override;
    void setContactMentionTemplate(std::string mentionTemplate) override;
    void setKeywordHighlightTemplate(std::string highlightTemplate) override;
    std::string removeStyleAttributes(std::string html) override;

    std::string replaceEmoticons(const std::string& text) override;
    std::string replaceEmoticonsInMessage(const std::string& text, bool large, FaceLayout& layout) override;
    std::shared_ptr<ChatFontInfoEx> getIncomingChatFont() const override;
    bool isReformattingIncomingMessage() const override;
    // `filterText` compares this with the size of the escaped markup in bytes: 1999 bytes are
    // still searched for links, 2000 are not.
    std::uint32_t getSensitiveValueLengthLimit() const override { return 2000; }
    std::string getContactMentionTemplate() const override { return contactMentionTemplate; }
    std::string getKeywordHighlightTemplate() const override { return keywordHighlightTemplate; }

private:
    // Set once in the constructor and not replaced, so the setters use it without a check. It is
    // declared before the strings and therefore made before them and destroyed after them; a
    // member added above it would change that order.
    std::shared_ptr<EmoticonRichTextReplaceCallbackImpl> richTextCallback;
    std::string keywordHighlightTemplate;
    std::string contactMentionTemplate;
};

}  // namespace VaskelUnified::TextProcessUtil
