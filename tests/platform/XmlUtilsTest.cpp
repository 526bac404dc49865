/*
 * Exercises processXml, which reads a document and calls a handler for the start tags, end tags
 * and text it meets, and the helpers for trees, escaping and unwrapping. Recorder takes elements
 * out with dumpNode, NestingRecorder starts a second read inside the first, and Copier leaves the
 * nodes alone. Several tests repeat their reads in loops, because what one read leaves behind in a
 * reused reader shows only in a later one.
 */
#include <coreutils/XmlUtils.h>

#include <coreutils/XmlProcessor.h>

#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "support/AllocatedBytes.h"
#include "support/TemporaryDirectory.h"

namespace OstrimCoreUtils::XmlUtils {
namespace {

using testing::ElementsAre;
using XmlProcessor::processXml;
using Cases = std::initializer_list<std::pair<std::string, std::string>>;

/// Notes every call, and takes each `a` element out of the document with `dumpNode`.
struct Recorder : IXmlHandler {
    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr, const std::string& name, bool isEmpty,
                             bool& handled) override {
        // A handled element stays out of the output; one left unhandled is copied by processXml.
        handled = name == "a";
        if (!handled) {
            calls.push_back((isEmpty ? "empty " : "start ") + name);
            return;
        }
        const XmlStringWriter markup;
        std::string text;
        // dumpNode reads on to the end of the element, so its children and end tag bring no calls
        // of their own.
        dumpNode(reader, markup.get(), name, text);
        calls.push_back(markup.text() + " says " + text);
    }
    void processEndElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string& name, bool&) override {
        calls.push_back("end " + name);
    }
    void processTextElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string& text, bool&) override {
        calls.push_back("text " + text);
    }

    std::vector<std::string> calls;
};

TEST(ProcessXml, CopiesOnlyElementsAndText) {
    // CDATA comes out as escaped text, while comments and processing instructions vanish. An
    // entity name inside CDATA stays literal, and a CDATA opener inside a comment opens nothing,
    // so the nbsp after it still resolves. The last input is read as UTF-8 in spite of the
    // encoding it declares.
    for (const auto& [input, expected] : Cases{
             {"<p><![CDATA[><img src=x onerror=f()>]]></p>", "<p>&gt;&lt;img src=x onerror=f()&gt;</p>"},
             {"<p>a<!--><img src=x onerror=f()>-->b</p>", "<p>ab</p>"},
             {"<p>a<?x ><img src=x onerror=f()>?>b</p>", "<p>ab</p>"},
             {"<p> <b></b>\n<br/> </p>", "<p> <b></b>\n<br/> </p>"},
             {"<p t='é\"&lt;&#10;' u=''>&#233;日</p>", R"(<p t="é&quot;&lt;&#10;" u="">é日</p>)"},
             {R"(<o:p xmlns="u">x</o:p>)", R"(<o:p xmlns="u">x</o:p>)"},
             {"<p t='&nbsp;'>&nbsp;&amp;nbsp;</p>", "<p t=\"\u00A0\">\u00A0&amp;nbsp;</p>"},
             {"<p><![CDATA[&nbsp;]]><!--<![CDATA[-->&nbsp;</p>", "<p>&amp;nbsp;\u00A0</p>"},
             {"<?xml version='1.0' encoding='ISO-8859-1'?><p>é</p>", "<p>é</p>"},
         }) {
        Recorder handler;
        std::string output;
        EXPECT_TRUE(processXml(input, output, handler)) << input;
        EXPECT_EQ(output, expected);
    }
}

TEST(ProcessXml, FailsSilentlyOnWhatIsNotAPlainDocument) {
    const VaskelUnified::Testing::TemporaryDirectory directory;
    // The file exists, so the external entity can't fail merely because its target is missing.
    const std::string secret = directory.write("secret", "secret");
    testing::internal::CaptureStderr();
    // The explicit length of 8 keeps the NUL byte and what follows it. The mismatched end tag c
    // lies inside an a element, in markup that dumpNode is to take out.
    for (const std::string& input : std::vector<std::string>{
             "", "text", "<p>", "<p>a < b</p>", "<p/><p/>", "<p>&copy;</p>", "<p>\xFF</p>",
             std::string("<p>\0</p>", 8), "<p><a>" + std::string(2000, 'x') + "<b/></c></a></p>",
             "<!DOCTYPE p [<!ENTITY e SYSTEM '" + secret + "'>]><p>&e;</p>"}) {
        Recorder handler;
        std::string output = "old";
        EXPECT_FALSE(processXml(input, output, handler)) << input;
        EXPECT_EQ(output, "");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ProcessXml, GoesOnAfterWhatDumpNodeConsumed) {
    Recorder handler;
    std::string output;
    ASSERT_TRUE(
        processXml("<p><a h='1'>x<a><![CDATA[<]]></a><!--c--><br/></a>&amp;<a/><br/></p>", output, handler));
    // The text & directly follows the first a: reading one node too far in dumpNode would lose it.
    // The empty a has no end tag to read, yet br must still be met.
    EXPECT_THAT(handler.calls, ElementsAre("start p", R"(<a h="1">x<a>&lt;</a><br/></a> says x<)", "text &",
                                           "<a/> says ", "empty br", "end p"));
    EXPECT_EQ(output, "<p>&amp;<br/></p>");
}

/// Reads a document of its own, from the top, at the start of each element.
struct NestingRecorder : Recorder {
    void processStartElement(xmlTextReaderPtr reader, xmlTextWriterPtr writer, const std::string& name,
                             bool isEmpty, bool& handled) override {
        Recorder inner;
        std::string output;
        // The name goes in as text, so the recorded output tells which element asked. The outer
        // reader must still stand on its element after this read.
        calls.push_back(processXml("<q>" + name + "<r/></q>", output, inner) ? output : "failed");
        Recorder::processStartElement(reader, writer, name, isEmpty, handled);
    }
};

TEST(ProcessXml, AReaderThatReadBeforeReadsTheNextDocumentAfresh) {
    // Sound, malformed, cut off, namespaced and long documents are mixed, so that a read follows
    // ones that ended differently.
    const std::vector<std::string> documents = {"<p><a h='1'>x<a/></a>é&amp;<b t='&lt;'/></p>",
                                                "<p>a < b</p>",
                                                "<p><b>",
                                                "<p><o:p xmlns:o='u'>x</o:p></p>",
                                                "<!DOCTYPE p><p/>",
                                                "<p><o:b>x</o:b></p>",
                                                "<p>" + std::string(5000, 'x') + "<br/></p>",
                                                "<p>&copy;</p>",
                                                "<p/>"};
    using Outcome = std::tuple<bool, std::string, std::vector<std::string>>;
    std::vector<Outcome> first;
    for (int round = 0; round < 100; ++round) {
        for (std::size_t index = 0; index < documents.size(); ++index) {
            NestingRecorder handler;
            std::string output;
            const bool read = processXml(documents[index], output, handler, false, true);
            const Outcome outcome{read, output, handler.calls};
            if (round == 0) {
                first.push_back(outcome);
            } else {
                ASSERT_EQ(outcome, first[index]) << documents[index];
            }
        }
    }
    EXPECT_EQ(first[0], Outcome(true, "<p>é&amp;<b t=\"&lt;\"/></p>",
                                {"<q>p<r/></q>", "start p", "<q>a<r/></q>", R"(<a h="1">x<a/></a> says x)",
                                 "text é&", "<q>b<r/></q>", "empty b", "end p"}));
    EXPECT_EQ(std::get<0>(first[1]), false);
    // The writer adds the closing bracket of a start tag only once something follows it. With the
    // arguments given above a failure keeps the partial output; the shorter call empties it.
    EXPECT_EQ(std::get<1>(first[2]), "<p><b");  // as far as it got
}

TEST(ProcessXml, DeclarationsInOneDocumentReachNoLaterOne) {
    // Kept declarations would show below: e would resolve in the second document, and b would gain
    // t="d" in the third.
    const std::string declaring = R"(<!DOCTYPE p [<!ENTITY e "x"><!ATTLIST b t CDATA "d">]><p><b/>&e;</p>)";
    for (int round = 0; round < 3; ++round) {
        Recorder handler;
        std::string output;
        EXPECT_FALSE(processXml(declaring, output, handler));
        EXPECT_FALSE(processXml("<p><b/>&e;</p>", output, handler));
        EXPECT_TRUE(processXml("<p><b/></p>", output, handler));
        EXPECT_EQ(output, "<p><b/></p>");
    }
}

TEST(ProcessXml, ThreadsReadAtOnceEachWithReadersOfTheirOwn) {
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"<p><b t='1'>x</b>&amp;</p>", R"(<p><b t="1">x</b>&amp;</p>)"},
        {"<p>a < b</p>", ""},
        {"<q><br/>" + std::string(3000, 'y') + "</q>", "<q><br/>" + std::string(3000, 'y') + "</q>"}};
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                for (const auto& [input, expected] : documents) {
                    Recorder handler;
                    std::string output;
                    processXml(input, output, handler);
                    // A failed read must leave an empty output, so comparing the output alone also
                    // covers the malformed document.
                    wrong += output == expected ? 0 : 1;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

/// Copies every node.
struct Copier : IXmlHandler {
    void processStartElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string&, bool, bool&) override {}
    void processEndElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string&, bool&) override {}
    void processTextElement(xmlTextReaderPtr, xmlTextWriterPtr, const std::string&, bool&) override {}
};

// In a process of its own, which ends as a client's does.
TEST(ProcessXmlDeathTest, TheIdleReadersGoWithTheLibrary) {
    using VaskelUnified::Testing::allocatedBytes;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static std::size_t heldAtExit = 0;
    const auto run = [] {
        // Exit handlers run in reverse order, so this one, registered before the read, runs after
        // those that the read registers. It demands that more than 4 MiB be gone: with 12 MiB
        // held, 7 MiB left passes and 9 MiB does not.
        std::atexit([] { _exit(allocatedBytes() + (4 << 20) < heldAtExit ? 0 : 1); });
        // A reader keeps every name that it has read: these take more than 10 MiB.
        std::string document = "<p>";
        for (int name = 0; name < 200'000; ++name) {
            document.append("<n").append(std::to_string(name)).append("/>");
        }
        document += "</p>";
        Copier copier;
        std::string output;
        const bool read = processXml(document, output, copier);
        document = {};
        output = {};
        // Measured after processXml returns, so memory it frees by itself does not count as freed
        // at exit.
        heldAtExit = allocatedBytes();
        std::exit(read ? 0 : 2);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(XmlUtils, TreesAreParsedSilentlyAndWrittenInUtf8) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseXml("<p>"));
    EXPECT_FALSE(parseXml("<?xml version='1.0' encoding='EUC-JP'?><p>\xFF\xFF</p>"));
    // The two bytes of é would be two characters in koi8-r; the parser must read UTF-8 whatever
    // the document says, and put up with the stray end tag.
    const XmlDoc html = parseHtml("<meta charset='koi8-r'><odd>é</b>");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(takeString(xmlNodeGetContent(xmlDocGetRootElement(html.get()))), "é");

    const XmlDoc xml = parseXml("<p t='é'>日&amp;</p>");
    EXPECT_EQ(dumpElementDetails(xml.get(), xmlDocGetRootElement(xml.get())), R"(<p t="é">日&amp;</p>)");
}

TEST(XmlUtils, UnescapingUndoesEscapingOnce) {
    EXPECT_EQ(escapeXmlChars("<a b=\"'é\">&lt;"), "&lt;a b=&quot;&#39;é&quot;&gt;&amp;lt;");
    // The escaped ampersand near the end turns into a plain one, and the reference that this forms
    // is not read again.
    EXPECT_EQ(unescapeXmlChars("&lt;a b=&quot;&#39;é&quot;&gt;&amp;lt;"), "<a b=\"'é\">&lt;");
    EXPECT_EQ(unescapeXmlChars("&apos;&#233;&#x1F600;"), "'é😀");

    // 4294967361 is 2^32 + 65 and would pass for the letter A if it wrapped at 32 bits. The others
    // name no permitted character, are not predefined in XML or lack their end.
    const std::string noReferences = "& &copy; &#; &#0; &#xD800; &#4294967361; &#-1; &#65 &#x";
    EXPECT_EQ(unescapeXmlChars(noReferences), noReferences);
}

TEST(XmlUtils, AnyPlainTextBecomesWellFormed) {
    // CR LF counts as one line break. The control character is valid UTF-8 but not allowed in XML,
    // so it is replaced like the broken byte.
    EXPECT_EQ(encodePlainTextAsXHTML("a<\r\nb\n\x01\xFF"), "a&lt;<br />b<br />\uFFFD\uFFFD");
}

TEST(XmlUtils, UnwrapsOnlyTheNamedOuterElement) {
    // White space after the element goes, white space inside it stays, and a > within a quoted
    // attribute does not end the tag. Input comes back unchanged when the name only shares a
    // prefix, the end tag is missing, or the first span closes itself and so does not own the
    // later end tag.
    for (const auto& [input, expected] : Cases{
             {"<span> <span>x</span></span>\n", " <span>x</span>"},
             {"<span t='>'>x</span>", "x"},
             {"<span/>", ""},
             {"<span/>x</span>", "<span/>x</span>"},
             {"<spanner>x</span>", "<spanner>x</span>"},
             {"<span>x", "<span>x"},
             {"", ""},
         }) {
        EXPECT_EQ(unwrapFromOuterTag(input, "span"), expected);
    }
}

}  // namespace
}  // namespace OstrimCoreUtils::XmlUtils
