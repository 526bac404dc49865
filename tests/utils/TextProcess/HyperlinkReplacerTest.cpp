#include "utils/TextProcess/HyperlinkReplacerImpl.h"

#include <gtest/gtest.h>

namespace VaskelUnified::TextProcessUtil {
namespace {

struct Case {
    std::string input;
    std::string expected;
};

std::string repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

class HyperlinkReplacerTest : public testing::Test {
protected:
    HyperlinkReplacerTest() {
        replacer->setUrlTemplate("[url $1|$2]");
        replacer->setEmailTemplate("[mail $1|$2]");
        replacer->setPhoneTemplate("[phone $1|$2]");
        replacer->setCallTemplate("[call $1|$2]");
        replacer->setImTemplate("[im $1|$2]");
        replacer->setFileTemplate("[file $1|$2]");
    }

    template <class Operation>
    void expectResults(Operation operation, std::initializer_list<Case> cases) {
        for (const auto& [input, expected] : cases) {
            EXPECT_EQ(((*replacer).*operation)(input), expected) << input;
        }
    }

    void expectLinks(std::initializer_list<Case> cases) {
        expectResults(&HyperlinkReplacer::replaceHyperlinks, cases);
    }

    std::shared_ptr<HyperlinkReplacerImpl> replacer = std::make_shared<HyperlinkReplacerImpl>();
};

TEST_F(HyperlinkReplacerTest, EachKindGivesItsTargetAndText) {
    expectLinks({
        {"(see www.example.com). ok", "(see [url http://www.example.com|www.example.com]). ok"},
        {"FTP://host/a|b?c&amp;d", "[url FTP://host/a%7Cb?c&amp;d|FTP://host/a|b?c&amp;d]"},
        {"http://ann@example.com", "[url http://ann@example.com|http://ann@example.com]"},
        {"www.example.com,a@example.com", "www.example.com,[mail a@example.com|a@example.com]"},
        {"a@meet.example.net", "[call dudozade://a@meet.example.net|a@meet.example.net]"},
        {"a@meet.example.net ", "[mail a@meet.example.net|a@meet.example.net] "},
        {"sip:a@example.com;123#", "[call sip:a@example.com;123#|sip:a@example.com;123#]"},
        {R"(xmpp:a\20b@example.com)", R"([im xmpp:a%20b@example.com|xmpp:a\20b@example.com])"},
        {"tel:(415)555-2671", "[phone (415)555-2671|tel:(415)555-2671]"},
        {"tel:http://host/x", "[phone http://host/x|tel:http://host/x]"},
        {"+1 415 555 2671", "+1 415 555 [phone 2671|2671]"},
        {R"(file:\\host\a)", R"([file //host/a|file:\\host\a])"},
        {R"(&lt;\\host\a b&gt;)", R"(&lt;[file //host/a%20b|\\host\a b]&gt;)"},
        {" a &amp;  b &lt;i&gt; notes.txt 123 ", " a &amp;  b &lt;i&gt; notes.txt 123 "},
        {"\xFF.com &lt;", "\xFF.com &lt;"},
    });
}

TEST_F(HyperlinkReplacerTest, EveryCharacterKeepsItsPlace) {
    expectLinks({
        {"&quot;mailto:a@example.com&quot;", "&quot;mailto:[mail a@example.com|a@example.com]&quot;"},
        {R"(&lt;see \\host\a&gt;)", R"(&lt;see [file //host/a|\\host\a]&gt;)"},
        {"'example.org'! '555-2671'",
         "&#39;[url http://example.org|example.org]&#39;! &#39;[phone 555-2671|555-2671]&#39;"},
    });
}

TEST_F(HyperlinkReplacerTest, OnlyTheTemplatesOwnPlaceholdersAreFilled) {
    replacer->setUrlTemplate("$$2 $1 $2 $3 $0 $");
    expectLinks({{"a.io/$2$1", "$a.io/$2$1 http://a.io/$2$1 a.io/$2$1 $3 $0 $"}});
    EXPECT_EQ(replacer->replaceHyperlinksInXhtml(R"(<a href="$2">x</a>)"),
              R"(<a href="$2">$x $2 x $3 $0 $</a>)");
}

TEST_F(HyperlinkReplacerTest, NeedsAWebEmailOrPhoneTemplateAndSkipsKindsWithoutOne) {
    replacer = std::make_shared<HyperlinkReplacerImpl>();
    replacer->setCallTemplate("[call $1]");
    expectLinks({{"sip:123 '", "sip:123 '"}});
    EXPECT_EQ(replacer->replaceAnchors(R"(<a href="&lt;b&gt;"><img/>x</a>)"), "&lt;b&gt;");
    EXPECT_EQ(replacer->replaceHyperlinksInXhtml(R"(<a href="h">x</a>)"), R"(<a href="h">x</a>)");

    replacer->setPhoneTemplate("[phone $1]");
    expectLinks({{"sip:123 example.com", "[call sip:123] example.com"}});
}

TEST_F(HyperlinkReplacerTest, LongAddressesLinkWhileHostileWordsStayText) {
    for (const std::string& address :
         {"https://example.com/" + repeat("a1/b.c?d=(e)f", 150), "https://example.com/" + repeat("x", 8'000),
          "https://example.com/map/@48.85,2.35z/" + repeat("!3m1:4b", 270),
          "https://" + repeat("label.", 40) + "example.com:8080/"}) {
        expectLinks({{address + ".", "[url " + address + "|" + address + "]."}});
    }
    const std::string sentence = repeat("请把文件发到这里，", 60);
    const std::string mailbox = repeat("n", 64) + "@" + repeat("label.", 30) + "com";
    const std::string hostile = "tel:im:" + repeat("a.", 990) + "@.1";
    expectLinks({
        {sentence + mailbox, sentence + "[mail " + mailbox + "|" + mailbox + "]"},
        {sentence + "http://a.cn", sentence + "[url http://a.cn|http://a.cn]"},
        {hostile + " a.io", hostile + " [url http://a.io|a.io]"},
    });
}

TEST_F(HyperlinkReplacerTest, AnAnchorIsReplacedByItsLinkedHref) {
    expectResults(
        &HyperlinkReplacer::replaceAnchors,
        {
            {R"(<p>a.io <A HREF="http://b.io/?a&amp;b">x</A><a href="c.io"/></p>)",
             "<p>a.io [url http://b.io/?a&amp;b|http://b.io/?a&amp;b]</p>"},
            {R"(<a name="n">&lt;<b>x</b><i></i><br/></a>)", "&lt;<b>x</b><i></i><br/>"},
            {R"(<p><a href="a.io">1<a href="b.io">2</a>3</a>4</p>)", "<p>[url http://a.io|a.io]4</p>"},
            {"<a>unclosed", "<a>unclosed"},
        });

    replacer->setHyperlinkOption(true);
    EXPECT_EQ(replacer->replaceAnchors(R"(<a href="a.io"><b>x</b></a>)"),
              "[url http://a.io|&lt;b&gt;x&lt;/b&gt;]");
}

TEST_F(HyperlinkReplacerTest, InXhtmlOnlyTheLeadingTextOfAnAnchorIsFilled) {
    expectResults(&HyperlinkReplacerImpl::replaceHyperlinksInXhtml,
                  {
                      {R"(<a id="é" href="h&amp;">1&lt;<b>2</b>3</a>4)",
                       R"(<a id="é" href="h&amp;">[url h&amp;|1&lt;]<b>2</b>3</a>4)"},
                      {R"(<A href="h">1</A> <a HREF="h">2</a><a href="h"/>3)",
                       R"(<A href="h">1</A> <a HREF="h">2</a><a href="h"></a>3)"},
                      {"a<br/><!-- c --><b/><![CDATA[<]]>", "a<br /><b></b>&lt;"},
                      {"", ""},
                  });
}

}  // namespace
}  // namespace VaskelUnified::TextProcessUtil
