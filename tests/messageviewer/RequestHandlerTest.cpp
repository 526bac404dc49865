#include <gmock/gmock.h>
#include <halvane/HalvaneFactory.h>

#include "support/FakeClient.h"
#include "support/LogCapture.h"

namespace VaskelUnified {
namespace {

TEST(RequestHandler, ServesARequestOnlyWhenEveryParameterHasItsType) {
    const auto viewer = HalvaneFactory::getInstance()->createMessageViewer();
    const auto client = std::make_shared<Testing::RecordingCallback>();
    viewer->addMessageViewerCallback(client);
    viewer->setBrowserAdapter(std::make_shared<Testing::RecordingBrowser>());
    viewer->initialize();

    const std::string missing = "Cannot extract value for key:";
    const struct {
        std::string request;
        std::vector<std::string> errors;
        std::vector<std::string> calls;
    } cases[] = {
        {"", {"Empty request string."}},
        {"[]", {"Failed to parse javascript as the request params is not an object."}},
        {"x", {"Failed to parse javascript with error: '[' or '{' expected near 'x', requests: x"}},
        {R"({"name":"quote","params":{"text":")" + std::string(100000, 'q') + R"("}}x)",
         {"Failed to parse javascript with error: end of file expected near 'x', requests: "
          R"({"name":"quote","params":{"text":")" +
          std::string(30, 'q') + "... (100038 bytes)"}},
        {"{}", {missing + "name", missing + "params"}},
        {R"({"name":"DeleteMessage","params":{"conversationId":"c","messageId":"m"}})"},
        {R"({"name":"deleteMessage","params":7})", {missing + "conversationId", missing + "messageId"}},
        {R"({"name":"deleteMessage","params":{"conversationId":null,"messageId":"m"}})"},
        {R"({"name":"requestMoreMessages","params":{"conversationId":"c","wantsOlder":1}})"},
        {R"({"name":"webviewHeightChanged","params":{"height":240.0}})"},
        {R"({"name":"webviewHeightChanged","params":{"height":240,"other":1}})",
         {},
         {"onWebviewHeightChanged(240)"}},
        {R"({"name":"webviewChanged"})", {missing + "params"}, {"onWebviewChanged()"}},
        {R"({"name":"callMeMessage","params":{"contactUri":""}})", {}, {"onCallMeMessage()"}},
        {R"({"name":"autoPlayGifFile","params":{}})",
         {missing + "fileId", missing + "messageId", missing + "conversationId", missing + "fileIndex"}},
        {R"({"name":"triggerThumbnails","params":{"conversationId":"c","thumbnails":[{"fileid":"","fileidx":0}]}})",
         {missing + "messageid"}},
    };
    for (const auto& [request, errors, calls] : cases) {
        const Testing::LogCapture log;
        viewer->handleJavascriptRequest(request);
        EXPECT_EQ(log.messages(), errors) << request;
        EXPECT_EQ(client->take(), calls) << request;
    }
}

}  // namespace
}  // namespace VaskelUnified
