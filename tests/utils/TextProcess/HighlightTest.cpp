#include "RichTextFixture.h"

namespace VaskelUnified::Testing {
namespace {

class Highlights : public RichTextFixture {
protected:
    struct Highlight {
        std::vector<std::string> keywords;
        std::string text;
        std::string expected;
    };

    Highlights() { processor->setKeywordHighlightTemplate("<m>$1</m>"); }

    void expectHighlighted(bool partialLastWord, std::initializer_list<Highlight> cases) const {
        for (const auto& [keywords, text, expected] : cases) {
            const auto list = std::make_shared<const std::vector<std::string>>(keywords);
            EXPECT_EQ(partialLastWord ? pipeline->highlightKeywordsEx(list, text)
                                      : pipeline->highlightKeywords(list, text),
                      expected)
                << text;
        }
    }
};

TEST_F(Highlights, WholeWordsAreMarkedIgnoringCaseAndPunctuation) {
    expectHighlighted(false,
                      {{{" apple "}, "I like Apple, and APPLE", "I like <m>Apple</m>, and <m>APPLE</m>"},
                       {{"well"}, "a well-known fact", "a <m>well-known</m> fact"},
                       {{"x"}, "boxes", "boxes"},
                       {{"big deal"}, "no Big DEAL here", "no <m>Big DEAL</m> here"},
                       {{"big deal"}, "  big \t deal  big deal  ", "  big \t deal  <m>big deal</m>  "},
                       {{"big deal", "fish"}, "big fish swims", "big fish swims"},
                       {{"a&b"}, "<a&b> a&b", "&lt;a&amp;b&gt; <m>a&amp;b</m>"}});
}

TEST_F(Highlights, AMarkStaysInsideTheWordsThatMatched) {
    expectHighlighted(false, {{{"am"}, "spam .a.m.", "spam .a.m."},
                              {{"am"}, "spam a.m. x", "spam a.m. x"},
                              {{"am"}, "spam am! x", "spam <m>am</m>! x"}});
}

TEST_F(Highlights, EverySegmentIsKeptAfterTheFirstMark) {
    expectHighlighted(false, {{{"a", "b"}, "a\nb c", "<m>a</m><br /><m>b</m> c"},
                              {{"a"}, "a b\nc", "<m>a</m> b<br />c"},
                              {{}, "a\nb", "a<br />b"}});
}

TEST_F(Highlights, OnlyTheLastWordMayMerelyContainAKeyword) {
    expectHighlighted(false, {{{"app"}, "my apps", "my apps"}});
    expectHighlighted(true, {{{"app"}, "my apps", "my <m>app</m>s"},
                             {{"app"}, "apps now", "apps now"},
                             {{"am"}, "Tom&Jerry", "Tom&amp;Jerry"},
                             {{"am"}, "Sam&", "S<m>am</m>&amp;"},
                             {{"am"}, "spam M&M", "spam M&amp;M"},
                             {{"am"}, "spam M&Mam", "spam M&amp;M<m>am</m>"},
                             {{"deal"}, "a big dealer", "a big <m>deal</m>er"},
                             {{"big deal", "bi"}, "big dealer", "<m>big deal</m>er"},
                             {{"bi", "big deal"}, "big dealer", "big dealer"},
                             {{" "}, "a !?", "a !?"}});
}

TEST_F(Highlights, WithoutATemplateTheTextIsOnlyEscaped) {
    processor->setKeywordHighlightTemplate("");
    expectHighlighted(false, {{{"a"}, "a<b\n", "a&lt;b\n"}});
}

TEST_F(Highlights, OnlyTheTemplatesOwnPlaceholderIsFilled) {
    processor->setKeywordHighlightTemplate("<m t='$2'>$1</m>");
    expectHighlighted(false, {{{"$1"}, "pay $1", "pay <m t='$2'>$1</m>"}});
}

}  // namespace
}  // namespace VaskelUnified::Testing
