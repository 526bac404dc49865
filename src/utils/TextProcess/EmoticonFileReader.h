#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace VaskelUnified::TextProcessUtil {

class EmoticonReplacer;

/// One emoticon of a definition file.
struct EmoticonDefinition {
    /// The folder of the definition file, the file separator and the image's name.
    std::string imagePath;
    std::string text;
    std::int32_t order = 0;
    bool hidden = false;
    bool clickToCall = false;
};

/// Reads the client's emoticon definition files into an emoticon replacer.
class EmoticonFileReader {
public:
    virtual ~EmoticonFileReader() = default;

    /// Reads every listed file that exists, then hands all the emoticons read so far to the replacer.
    virtual void readEmoticonFiles(const std::shared_ptr<EmoticonReplacer>& replacer,
                                   const SharedList<std::string>& files) = 0;
};

/// A definition file is XML: each child `emoticon` of the root element has the attributes
/// `defaultKey`, `image` (relative to the file's folder), `text` and `order`, optionally `clickToCall`
/// and `hidden`, and a child `alt` for each further key. An emoticon without one of the four is left
/// out, and so is every emoticon of a file that is not well-formed.
///
/// Keeps what it has read for its whole life; a key read again takes the newer definition. Takes no
/// lock: read the files before chat text flows.
class EmoticonFileReaderImpl final : public EmoticonFileReader {
public:
    void readEmoticonFiles(const std::shared_ptr<EmoticonReplacer>& replacer,
                           const SharedList<std::string>& files) override;

    void parseEmoticonFile(const std::string& path);

private:
    std::map<std::string, EmoticonDefinition> definitions;
};

/// What an emoticon of `clickToCall` carries in its built-in markup: a press on it starts a call from
/// the conversation page.
inline constexpr char kClickToCallAttribute[] =
    R"js( onmousedown="window.CallCppFunction('StartCall',findTableRowId(this))")js";

}  // namespace VaskelUnified::TextProcessUtil
