#include <halvane/HalvaneFactory.h>

using namespace VaskelUnified;

// Defined by the README.
std::shared_ptr<MessageViewer> openChat(const std::string& conversationId,
                                        std::shared_ptr<IBrowserAdapter> page,
                                        std::shared_ptr<IResourceLoader> resources,
                                        std::shared_ptr<IMessageViewerCallback> userActions);

namespace {

struct Page : IBrowserAdapter {
    void executeScript(std::string script) override { lastScript = std::move(script); }
    std::string lastScript;
};

}  // namespace

// There is no framework in this process, so this also shows that the library does without one.
int main() {
    const auto page = std::make_shared<Page>();
    openChat("unknown", page, nullptr, nullptr)->printChats();
    return page->lastScript == "printChats();" ? 0 : 1;
}
