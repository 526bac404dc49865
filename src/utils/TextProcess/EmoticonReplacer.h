#pragma once

#include <halvane/Mutex.h>
#include <tessaline/TextCallbacks.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VaskelUnified::TextProcessUtil {

/// What one emoticon key stands for.
struct EmoticonInfo {
    std::string image;
    /// Empty for emoticons added without one.
    std::string text;
    /// Markup that the built-in `img` element carries before its "/>", such as a click handler.
    std::string extraAttributes;
};

/// Whether a message is one to three faces and nothing else but a white-space character on either side
/// of each: such faces are shown large. Told the message in order, in as many pieces as it comes.
class FaceLayout {
public:
    /// Text that holds no face.
    void addText(std::string_view text);
    void addFace();
    bool isOnlyFaces() const;

private:
    std::size_t faces = 0;
    /// The white space since the last face, or since the start.
    std::size_t spaces = 0;
    bool hasOtherText = false;
};

/// Replaces the emoticon keys of XML-escaped chat text, or of an XHTML fragment, by image markup: the
/// client's two templates when both are set, else a built-in `img` element. In the templates "$1" and
/// "$4" stand for the key, "$2" for the image, "$3" for the text and "$5" for the display size.
///
/// Keys are matched in escaped form ("<3" as "&lt;3") and never cut an entity or a tag. A key stands only
/// at the start of a line or after a character that does not belong to a word (in text with CJK
/// characters, after any character), and never right after ":" or ";". A GIF emoticon stands only on a
/// line of its own.
///
/// Fill the table and set the templates before the first `replace`: each of the two matchers (for
/// text with and without CJK characters) is built once, from the table as it is when first needed.
/// `replace` serialises itself and may be called on any thread.
class EmoticonReplacer final : public InstantMessageTextPreProcessorCallback {
public:
    EmoticonReplacer();
    ~EmoticonReplacer() override;

    /// The first addition of a key wins. A key with an apostrophe is also found where "&#39;" or
    /// "&apos;" stands for it.
    void addEmoticon(const std::string& key, const std::string& image, const std::string& extraAttributes);
    void addEmoticon(const std::string& key, const std::string& text, const std::string& image,
                     const std::string& extraAttributes);

    void setStaticEmoticonTemplate(std::string markupTemplate);
    void setAnimatedEmoticonTemplate(std::string markupTemplate);

    /// Only the text outside anchors changes. Without an anchor the text is read as it stands; with one,
    /// it is read as HTML and comes back in HTML's serialisation. Text with an element of more than
    /// `kMostAttributesOfAnElement` attributes is read as it stands, anchors and all.
    std::string replace(std::string text) override;
    /// Replaces the keys of one text of a message, which `layout` is told, and shows the faces large or
    /// not as the caller has found for the whole message. The text is read as it stands.
    std::string replaceInMessage(std::string_view text, bool large, FaceLayout& layout);

    class Matcher;

private:
    void store(const std::string& key, const EmoticonInfo& info);
    const Matcher& matcherFor(bool cjk);
    std::string replaceInTree(const std::string& text, const Matcher& matcher) const;
    /// Without `large`, the faces are shown large exactly when the text is only faces.
    std::string replacePlainText(std::string_view text, const Matcher& matcher, std::optional<bool> large,
                                 FaceLayout& layout) const;

    Mutex lock;
    std::shared_ptr<const Matcher> expression;
    std::shared_ptr<const Matcher> cjkExpression;
    /// Under the key's escaped form, ordered byte by byte.
    std::shared_ptr<std::map<std::string, EmoticonInfo>> emoticons;
    std::string staticTemplate;
    std::string animatedTemplate;
};

/// The key as it stands in escaped text, written as an expression that matches just that.
std::string escapeEmoticonKey(std::string_view key);

/// Whether the text holds a character of a script that does not separate its words by spaces.
bool containsCjk(std::string_view text);

/// A new random identifier, in the usual 36 characters.
std::string generateUUId();

}  // namespace VaskelUnified::TextProcessUtil
