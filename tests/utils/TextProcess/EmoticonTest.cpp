/*
 * Checks where an emoticon key in a message becomes an image, at what size, and which text stays
 * untouched. Most tests add keys or set a template on the processor and then compare
 * replaceEmoticons() with the expected markup through expectReplaced(). Others send the message
 * through the whole preprocessing, where the filter and the links take part too. Keys are added
 * before the first replacement, because the matcher is made then and keeps the keys it knew.
 */
#include "RichTextFixture.h"

namespace VaskelUnified::Testing {
namespace {

class Emoticons : public RichTextFixture {
protected:
    static constexpr std::string_view kSmile = R"(<img src="smile.png"/>)";

    void expectReplaced(std::initializer_list<Case> cases) const {
        for (const auto& [input, expected] : cases) {
            EXPECT_EQ(pipeline->replaceEmoticons(input), expected) << input;
        }
    }

    // Writes the expected text with "@" for each smile: "a @" becomes "a " and the image. The
    // position moves on by the length of the image, so inserted markup is not searched again.
    static std::string smiles(std::string_view text) {
        std::string result(text);
        for (std::size_t at = 0; (at = result.find('@', at)) != result.npos; at += kSmile.size()) {
            result.replace(at, 1, kSmile);
        }
        return result;
    }
};

TEST_F(Emoticons, AKeyStandsAfterAnythingButAWordCharacterOrAFace) {
    processor->addEmoticon(":/", "slant.png", "");
    expectReplaced({{":)", smiles("@")},
                    {"a :)\n:)", smiles("a @\n@")},
                    {":):)", smiles("@@")},
                    {"a:) 1:) _:) (:) |:) ::) ;:)", "a:) 1:) _:) (:) |:) ::) ;:)"},
                    {"é:) -:)", smiles("é@ -@")},
                    {"see http://a.example :/", R"(see http://a.example <img src="slant.png"/>)"}});
}

TEST_F(Emoticons, InCjkTextAKeyMayFollowALetter) {
    // One CJK character anywhere in the text is enough to change the rule, as words there are
    // often written without blanks. The same "a:)" without such a character stays text.
    expectReplaced({{"漢a:)", smiles("漢a@")}, {"a:)", "a:)"}, {"한 b:)", smiles("한 b@")}});
}

TEST_F(Emoticons, AGifStandsOnlyOnALineOfItsOwn) {
    // The ending counts in any case, so "Grin.GIF" is treated as a GIF. A line may end in "\r\n"
    // as well as "\n".
    processor->addEmoticon(":D", "Grin.GIF", "");
    const std::string grin = R"(<img src="Grin.GIF"/>)";
    expectReplaced(
        {{":D", grin}, {"a\n:D\r\nb", "a\n" + grin + "\r\nb"}, {"a :D", "a :D"}, {":D b", ":D b"}});
}

TEST_F(Emoticons, UpToThreeFacesAloneAreShownLarge) {
    // The template shows what the placeholders receive: $5 the size, $3 the name, and $1 and $4
    // both the key, which is why the key appears twice in the expected text.
    processor->setStaticEmoticonTemplate(R"~(<i w="$5" k="$1$4" n="$3"/>)~");
    processor->addEmoticon("<3", "heart", "heart.png", "");
    const std::string large = R"~(<i w="60" k=":):)" n=""/>)~";
    const std::string small = R"~(<i w="22" k=":):)" n=""/>)~";
    // Faces alone get 60 up to three of them, and a fourth brings them all down to 22, as does any
    // word beside them. The key "<3" is found in its escaped form "&lt;3", which is escaped once
    // more when it is put into the image.
    expectReplaced({{":)", large},
                    {" :)  &lt;3 ", " " + large + R"~(  <i w="60" k="&amp;lt;3&amp;lt;3" n="heart"/> )~"},
                    {":) :) :) :)", small + " " + small + " " + small + " " + small},
                    {"hi :)", "hi " + small},
                    // The sender's own "$5" is no placeholder.
                    {"it costs $5 :)", "it costs $5 " + small}});
}

TEST_F(Emoticons, InRichTextTheWholeMessageDecidesTheSize) {
    processor->setStaticEmoticonTemplate(R"(<i w="$5"/>)");
    const std::string large = R"(<i w="60"/>)";
    const std::string small = R"(<i w="22"/>)";
    // Blanks are counted across tags: two between the faces, as in "<b>:) </b> <u>:)</u>", still
    // give 60, but three give 22. Text in a code element counts as words of the message although
    // its own key is not replaced, so ";)" there makes the face behind it small, while a blank
    // there does not.
    expectPreprocessed(
        {{"Hello <b>there</b> :)", "Hello <b>there</b> " + small},
         {"<b>:)</b> <u>:)</u>", "<b>" + large + "</b> <u>" + large + "</u>"},
         {"<b>:) </b> <u>:)</u>", "<b>" + large + " </b> <u>" + large + "</u>"},
         {"<b>:) </b> <u> :)</u>", "<b>" + small + " </b> <u> " + small + "</u>"},
         {"<p>:)</p><p>:)</p>", "<p>" + large + "</p><p>" + large + "</p>"},
         {":)<br/>:)", large + "<br/>" + large},
         {"<b>:) :)</b> :)<u>:)</u>", "<b>" + small + " " + small + "</b> " + small + "<u>" + small + "</u>"},
         {"<code>;)</code>:)", "<code>;)</code>" + small},
         {"<code> </code>:)", "<code> </code>" + large},
         {":) :)", framed(large + " " + large)}});
}

TEST_F(Emoticons, TheBuiltInImageEscapesWhatItIsGiven) {
    processor->setAnimatedEmoticonTemplate("");
    // Key, name and file are escaped for an attribute value. The last argument is markup and goes
    // in unchanged, so its caller must supply well-formed attributes with a leading blank.
    processor->addEmoticon("<3", "a\"b", "h\"e.png", R"( data-x="1")");
    processor->addEmoticon("(y)", "", "yes.gif", "");
    expectReplaced(
        {{"&lt;3",
          R"(<img class="emoticonStatic" title="&amp;lt;3" name="a&quot;b" alt="&amp;lt;3" src="h&quot;e.png")"
          R"( width="60" height="60" draggable="false" data-x="1"/>)"},
         {"(y)",
          R"~(<img class="emoticonAnimated" title="(y)" name="" alt="(y)" src="yes.gif" width="60" height="60")~"
          R"( draggable="false"/>)"}});
}

TEST_F(Emoticons, EntitiesAndTagsStayWhole) {
    // With a CJK character in the text a key may follow a letter, so ";)" and "t;" could both
    // match inside "&quot;)". They must not, since taking the semicolon would break the entity.
    processor->addEmoticon(";)", "wink.png", "");
    processor->addEmoticon("t;", "t.png", "");
    expectReplaced({{"漢&quot;)", "漢&quot;)"},
                    {"漢&quot; ;)", R"(漢&quot; <img src="wink.png"/>)"},
                    {"<b title=' :)' x=\">:)\">:)</b>", "<b title=' :)' x=\">:)\">" + smiles("@</b>")},
                    // A "<" that is never closed starts no tag, and the quote after it none either.
                    {"<' :) <b title=':)'> :)", smiles("<' @ <b title=':)'> @")}});
}

TEST_F(Emoticons, AnApostropheAlsoStandsAsAnEntity) {
    processor->addEmoticon(":'(", "cry.png", "");
    const std::string cry = R"(<img src="cry.png"/>)";
    expectReplaced({{":'(", cry}, {":&#39;(", cry}, {":&apos;(", cry}});
}

TEST_F(Emoticons, TheFirstAdditionOfAKeyWinsAndTheTableIsFixedAtFirstUse) {
    processor->addEmoticon(":)", "other.png", "");
    expectReplaced({{":)", smiles("@")}});
    processor->addEmoticon(";)", "wink.png", "");
    // The matcher for text with CJK characters is made later, and so knows the new key.
    expectReplaced({{";)", ";)"}, {"漢 ;)", R"(漢 <img src="wink.png"/>)"}});
}

TEST_F(Emoticons, WithAnAnchorTheTextIsReadAsHtml) {
    // The text is parsed and written anew here, which shows in "<br/>" coming back as "<br>" and
    // "<a/>" as "<a></a>". Faces within the anchor stay text at any depth, and those beside it are
    // replaced.
    expectReplaced({{R"~(<a href="x">:)<b>:)</b></a><b>:)<i>:)</i></b><br/>)~",
                     R"~(<a href="x">:)<b>:)</b></a><b>)~" + smiles("@<i>@</i></b><br>")},
                    {"<b>:)</b>", smiles("<b>@</b>")},
                    {"<a/><b>:)<i>;) :)</i>:)</b>", smiles("<a></a><b>@<i>;) @</i>@</b>")},
                    // Text that a stray end tag put beside the message is nobody's content.
                    {"<a/>:)</span>:)", smiles("<a></a>@:)")}});
}

TEST_F(Emoticons, AnElementWithManyAttributesHasTheTextReadAsItStands) {
    // Unlike a message with a plain anchor, this one is not parsed: the quotes come back
    // unchanged, and the face inside the anchor is replaced.
    std::string anchor = "<a href='x'";
    for (int number = 0; number < 256; ++number) {
        anchor += " b";
    }
    expectReplaced({{anchor + ">:)</a>", smiles(anchor + ">@</a>")}});
    // For the HTML parser, a "<" in a quoted value ends no tag.
    std::string hidden = "<a t='<'";
    for (int number = 0; number < 256; ++number) {
        hidden += " b" + std::to_string(number);
    }
    expectReplaced({{hidden + ">:)</a>", smiles(hidden + ">@</a>")}});
}

TEST_F(Emoticons, WithoutKeysTheTextComesBackAsItIs) {
    const auto empty = std::make_shared<TextProcessUtil::TextProcessorImpl>();
    const std::string text = "<b>:)</a> &amp";
    // The test counts on the processor made above having registered the second callback; at()
    // throws if there is none. The wrong end tag and the unfinished entity show that the text was
    // not parsed and written anew.
    EXPECT_EQ(services.conversations->textCallbacks->all().at(1)->replaceEmoticons(text), text);
}

TEST_F(Emoticons, ThePassLeavesQuotationsCodeAndAnchorsAlone) {
    expectPreprocessed(
        {{"<code>:)</code> <pre/>:)", "<code>:)</code> <pre></pre>" + smiles("@")},
         {"<blockquote>:) <b>:)</b></blockquote>:)", "<blockquote>:) <b>:)</b></blockquote>" + smiles("@")},
         {"x :)", framed(smiles("x @"))}});
    processor->setHyperlinkOption(true);
    EXPECT_EQ(preprocess("<a href='http://example.com'>:)</a> :)"),
              R"~(<a href="http://example.com">:)</a> )~" + smiles("@"));
}

}  // namespace
}  // namespace VaskelUnified::Testing
