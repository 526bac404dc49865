#include "TextSetup.h"

#include <halvane/HalvaneFactory.h>
#include <halvane/TextProcessor.h>

#include <stdexcept>

namespace Chat {

using namespace VaskelUnified;

void setUpTextPipeline(InMemory::ConfigServiceImpl& config) {
    // The page knows the chat font by this name, and gives such text the look of its theme.
    config.set("INCOMING_CHAT_FONT_NAME", "inherit");
    config.set("INCOMING_CHAT_FONT_SIZE", "10");
    config.set("INCOMING_CHAT_FONT_UNIT", "pt");

    const auto text = HalvaneFactory::getInstance()->getTextProcessor();
    if (!text) {
        throw std::runtime_error("the library has no text processor");
    }
    text->setUrlTemplate(R"(<a href="$1" data-type="url">$2</a>)");
    text->setEmailTemplate(R"(<a href="mailto:$1" data-type="email">$2</a>)");
    text->setPhoneTemplate(R"(<a href="tel:$1" data-type="phone">$2</a>)");
    text->setCallTemplate(R"(<a href="$1" data-type="call">$2</a>)");
    text->setImTemplate(R"(<a href="$1" data-type="im">$2</a>)");
    text->setFileLinkTemplate(R"(<a href="file:$1" data-type="file">$2</a>)");
    text->setContactMentionTemplate(R"(<mention displayType="mention" type="$2" uri="$1">$3</mention>)");
    text->setKeywordHighlightTemplate("<mark>$1</mark>");

    text->setStaticEmoticonTemplate(
        R"(<img class="emoticonStatic" src="$2" alt="$3" width="$5" height="$5"/>)");
    text->setAnimatedEmoticonTemplate(
        R"(<img class="emoticonAnimated" src="$2" alt="$3" width="$5" height="$5"/>)");
    // A picture's path starts with this file's folder, which makes it the picture's address too.
    text->readEmoticonFiles(std::make_shared<std::vector<std::string>>(1, "emoticons/emoticons.xml"));
}

}  // namespace Chat
