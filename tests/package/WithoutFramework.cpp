#include <halvane/HalvaneFactory.h>

using namespace VaskelUnified;

namespace {

struct Page : IBrowserAdapter {
    void executeScript(std::string script) override { lastScript = std::move(script); }
    std::string lastScript;
};

}  // namespace

// A client that has set no framework, and links the library alone: the library does without one.
int main() {
    const auto factory = HalvaneFactory::getInstance();
    factory->getTextProcessor()->setUrlTemplate(R"(<a href="$1">$2</a>)");

    const auto page = std::make_shared<Page>();
    const auto viewer = factory->createMessageViewer();
    viewer->setBrowserAdapter(page);
    viewer->setResourceLoader(nullptr);
    viewer->addMessageViewerCallback(nullptr);
    viewer->initialize();
    viewer->loadConversation("unknown");
    viewer->printChats();
    return page->lastScript == "printChats();" ? 0 : 1;
}
