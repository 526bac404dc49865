/*
 * Builds a text processor with known templates and one emoticon, so that tests can run text
 * through it and compare both the output and the warnings it logs. A test passes its text to
 * preprocess or expectPreprocessed and can read the log afterwards.
 */
#pragma once

#include <inmemory/Services.h>
#include "support/LogCapture.h"
#include "utils/TextProcess/TextProcessorImpl.h"

#include <gmock/gmock.h>

namespace VaskelUnified::Testing {

/// A text processor with short templates, reached through the callback that it registered.
class RichTextFixture : public testing::Test {
protected:
    struct Case {
        std::string input;
        std::string expected;
    };

    static constexpr std::string_view kDefaultFrame =
        R"(<span style="color:#000000;font-weight:normal;font-style:normal;text-decoration:none">)";

    // In the emoticon templates $2 takes the second argument of addEmoticon, so ":)" comes out as
    // an image whose src is smile.png. The log is cleared last, so a test starts without lines
    // left over from this setup.
    RichTextFixture() {
        processor->setUrlTemplate(R"(<a href="$1">$2</a>)");
        processor->setEmailTemplate(R"(<a href="$1">$2</a>)");
        processor->setContactMentionTemplate(R"(<m uri="$1" type="$2">$3</m>)");
        processor->setStaticEmoticonTemplate(R"(<img src="$2"/>)");
        processor->setAnimatedEmoticonTemplate(R"(<img src="$2"/>)");
        processor->addEmoticon(":)", "smile.png", "");
        log.clear();
    }

    std::string preprocess(const std::string& text) const {
        return pipeline->preprocessRichText(text, false, false, false);
    }

    void expectPreprocessed(std::initializer_list<Case> cases) const {
        for (const auto& [input, expected] : cases) {
            EXPECT_EQ(preprocess(input), expected) << input;
        }
    }

    static std::string framed(std::string_view content) {
        return std::string(kDefaultFrame).append(content).append("</span>");
    }

    std::vector<std::string> warnings() const { return log.messages(VaskelLogLevel::Warning); }

    // The order of these members matters: they are built from top to bottom, and pipeline takes
    // the callback at index 0, which is there only once processor has been constructed.
    LogCapture log;
    InMemory::Services services;
    std::shared_ptr<TextProcessor> processor = std::make_shared<TextProcessUtil::TextProcessorImpl>();
    std::shared_ptr<EmoticonRichTextReplaceCallback> pipeline =
        services.conversations->textCallbacks->all().at(0);
};

}  // namespace VaskelUnified::Testing
