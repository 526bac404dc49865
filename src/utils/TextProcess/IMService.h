#pragma once

#include <halvane/ChatFontInfoEx.h>

#include <cstdint>
#include <memory>
#include <string>

namespace VaskelUnified::TextProcessUtil {
class FaceLayout;
}

namespace VaskelUnified::TextProcessUtil::RichTextPreprocessorUtils {

/// What the passes of the pipeline ask of the text processor. They hold it by plain pointer: the text
/// processor leaves the framework before it goes.
class IMService {
public:
    /// `text` is XML-escaped.
    virtual std::string replaceEmoticons(const std::string& text) = 0;
    /// The same for one text of a message, whose faces `layout` is told. They are shown large or not
    /// as the caller has found for the whole message.
    virtual std::string replaceEmoticonsInMessage(const std::string& text, bool large,
                                                  FaceLayout& layout) = 0;
    /// A new object at every call, filled from the configuration.
    virtual std::shared_ptr<ChatFontInfoEx> getIncomingChatFont() const = 0;
    virtual bool isReformattingIncomingMessage() const = 0;
    /// Escaped text of this many bytes or more gets no links.
    virtual std::uint32_t getSensitiveValueLengthLimit() const = 0;
    virtual std::string getContactMentionTemplate() const = 0;
    virtual std::string getKeywordHighlightTemplate() const = 0;

protected:
    ~IMService() = default;
};

}  // namespace VaskelUnified::TextProcessUtil::RichTextPreprocessorUtils
