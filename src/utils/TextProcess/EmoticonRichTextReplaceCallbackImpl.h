#pragma once

#include <tessaline/TextCallbacks.h>
#include "utils/TextProcess/EmoticonFileReader.h"
#include "utils/TextProcess/EmoticonReplacer.h"
#include "utils/TextProcess/RichTextPreprocessor.h"

namespace VaskelUnified::TextProcessUtil {

/// The text pipeline as the framework sees it. Owns the four parts, which the text processor sets up,
/// and forwards each operation to one of them.
class EmoticonRichTextReplaceCallbackImpl final : public EmoticonRichTextReplaceCallback {
public:
    /// No operation may be called once `imService` is gone.
    explicit EmoticonRichTextReplaceCallbackImpl(RichTextPreprocessorUtils::IMService* imService);

    std::string replaceEmoticons(std::string text) override;
    std::string replaceContactMentions(std::string text) override;
    std::string replaceHyperlinksInXhtml(std::string text) override;
    std::string preprocessRichText(std::string text, bool keepAllMarkup, bool reformatIncoming,
                                   bool fromBot) override;
    std::string unescapeXml(std::string text) override;
    std::string wrapInStyledDiv(std::string text) override;
    std::string encodePlainTextAsXhtml(std::string text, bool wrap) override;
    std::string highlightKeywords(SharedList<std::string> keywords, std::string text) override;
    std::string highlightKeywordsEx(SharedList<std::string> keywords, std::string text) override;
    void setAdditionalAllowedTags(std::string tags) override;

    const std::shared_ptr<EmoticonReplacer> emoticonReplacer;
    const std::shared_ptr<EmoticonFileReaderImpl> emoticonFileReader;
    const std::shared_ptr<HyperlinkReplacerImpl> hyperlinkReplacer;
    const std::shared_ptr<RichTextPreprocessor> richTextPreprocessor;
};

}  // namespace VaskelUnified::TextProcessUtil
