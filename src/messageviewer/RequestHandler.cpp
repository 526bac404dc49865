#include "messageviewer/RequestHandler.h"

#include "frame/LogHelper.h"
#include "utils/Json.h"
#include "utils/JsonExtractor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace VaskelUnified::JSRequestHandler {
namespace {

using Handler = JavascriptRequestHandler;
using Extract = JsonExtractUtilities;

// A parameter is read as the type that its operation takes.

bool read(const json_t* params, const char* key, std::string& out) {
    return Extract::getString(params, key, out);
}

bool read(const json_t* params, const char* key, bool& out) {
    return Extract::getBool(params, key, out);
}

bool read(const json_t* params, const char* key, std::int64_t& out) {
    return Extract::getInteger(params, key, out);
}

bool read(const json_t* params, const char* key, std::int32_t& lowBits) {
    std::int64_t number = 0;
    const bool found = read(params, key, number);
    lowBits = static_cast<std::int32_t>(number);
    return found;
}

bool read(const json_t* params, const char* key, std::vector<std::string>& out) {
    return Extract::getStringArray(params, key, out);
}

bool read(const json_t* params, const char* key, std::vector<Handler::ThumbnailMap>& out) {
    return Extract::getObjectArray(params, key, {"fileid", "messageid", "fileidx"}, out);
}

using Keys = RequestKind::Members;

// Reads every parameter, also behind a bad one so that each missing member is logged.
template <class... Values>
std::optional<std::tuple<Values...>> readAll(const json_t* params, const Keys& keys) {
    std::tuple<Values...> values;
    bool valid = true;
    [[maybe_unused]] std::size_t next = 0;
    std::apply([&](auto&... value) { ((valid &= read(params, keys[next++], value)), ...); }, values);
    return valid ? std::optional(std::move(values)) : std::nullopt;
}

template <class... Parameters>
void readAndCall(void (Handler::*operation)(Parameters...), Handler& handler, const json_t* params,
                 const Keys& keys) {
    if (const auto values = readAll<std::decay_t<Parameters>...>(params, keys)) {
        std::apply([&](const auto&... value) { (handler.*operation)(value...); }, *values);
    }
}

// Serves a request whose members are read in the order of its operation's parameters.
template <auto Operation>
void serve(Handler& handler, const json_t* params, const Keys& keys) {
    readAndCall(Operation, handler, params, keys);
}

void serveAutoPlayGifFile(Handler& handler, const json_t* params, const Keys& keys) {
    if (const auto values = readAll<std::string, std::string, std::string, std::int64_t>(params, keys)) {
        const auto& [fileId, messageId, conversationId, fileIndex] = *values;
        handler.autoPlayGifFile(fileId, fileIndex, messageId, conversationId);
    }
}

void serveTriggerThumbnails(Handler& handler, const json_t* params, const Keys& keys) {
    if (const auto values = readAll<std::vector<Handler::ThumbnailMap>, std::string>(params, keys)) {
        const auto& [thumbnails, conversationId] = *values;
        handler.triggerThumbnails(conversationId, thumbnails);
    }
}

// clang-format off
constexpr RequestKind kKinds[] = {
    {"requestMoreMessages", serve<&Handler::requestMoreMessages>, {"conversationId", "wantsOlder"}},
    {"deleteMessage", serve<&Handler::deleteMessage>, {"conversationId", "messageId"}},
    {"resendMessage", serve<&Handler::resendMessage>, {"conversationId", "messageId"}},
    {"toggleMessageFlag", serve<&Handler::toggleMessageFlag>, {"conversationId", "messageId"}},
    {"quoteMessage", serve<&Handler::quoteMessage>, {"conversationId", "messageId"}},
    {"previewFile", serve<&Handler::previewFile>, {"fileId", "messageId"}},
    {"autoPlayGifFile", serveAutoPlayGifFile, {"fileId", "messageId", "conversationId", "fileIndex"}},
    {"subscribeVisibleContacts", serve<&Handler::subscribeVisibleContacts>, {"contactUris"}},
    {"showContactDetail", serve<&Handler::showContactDetail>, {"uri", "top", "left", "width", "height"}},
    {"documentLoaded", serve<&Handler::documentLoaded>, {}},
    {"robotMessage", serve<&Handler::robotMessage>, {"robotUri", "actionType", "message"}},
    {"callMeMessage", serve<&Handler::callMeMessage>, {"contactUri"}},
    {"declineFile", serve<&Handler::declineFile>, {"fileId", "messageId"}},
    {"cancelFile", serve<&Handler::cancelFile>, {"fileId", "messageId"}},
    {"downloadFile", serve<&Handler::downloadFile>, {"fileId", "messageId"}},
    {"browseFile", serve<&Handler::browseFile>, {"fileId", "messageId"}},
    {"startOneToOneConversation", serve<&Handler::startOneToOneConversation>, {"contactUri"}},
    {"dismissContactDetail", serve<&Handler::dismissContactDetail>, {}},
    {"recordConversationState", serve<&Handler::recordConversationState>,
     {"conversationId", "messageId", "offset"}},
    {"webviewChanged", serve<&Handler::webviewChanged>, {}},
    {"webviewHeightChanged", serve<&Handler::webviewHeightChanged>, {"height"}},
    {"messageLongPressed", serve<&Handler::messageLongPressed>, {"messageId"}},
    {"showReaderReceipts", serve<&Handler::showReaderReceipts>, {}},
    {"showContactProfile", serve<&Handler::showContactProfile>, {"contactUri"}},
    {"triggerThumbnails", serveTriggerThumbnails, {"thumbnails", "conversationId"}},
    {"linkClicked", serve<&Handler::linkClicked>, {"linkUrl", "linkType"}},
    {"scrollToBottom", serve<&Handler::scrollToBottom>, {"conversationId"}},
    {"scrollToMessage", serve<&Handler::scrollToMessage>, {"conversationId", "messageId", "offset"}},
    {"markRepliesAsRead", serve<&Handler::markReplyAsRead>, {"conversationId", "replyMessageIds"}},
    {"sendLog", serve<&Handler::sendConsoleLog>, {"level", "consoleLog"}},
    {"ecmFileAction", serve<&Handler::ecmFileAction>, {"fileId", "messageId", "actionType"}},
    {"messagesHtml", serve<&Handler::messagesHtml>, {"html"}},
};
// clang-format on

}  // namespace

const std::span<const RequestKind> kRequestKinds = kKinds;

void handleRequest(const std::string& request, const std::shared_ptr<JavascriptRequestHandler>& handler) {
    const QuoteBudget budget;
    if (request.empty()) {
        HALVANE_LOG_ERROR("Empty request string.");
        return;
    }
    if (!handler) {
        HALVANE_LOG_ERROR("Empty request handler.");
        return;
    }
    json_error_t error;
    const Json root(json_loadb(request.data(), request.size(), 0, &error));
    if (!root) {
        HALVANE_LOG_ERROR("Failed to parse javascript with error: " << error.text
                                                                    << ", requests: " << bounded(request));
        return;
    }
    if (!json_is_object(root)) {
        HALVANE_LOG_ERROR("Failed to parse javascript as the request params is not an object.");
        return;
    }

    std::string name;
    const json_t* params = nullptr;
    Extract::getString(root.get(), "name", name);
    Extract::getObject(root.get(), "params", params);

    const auto* const kind = std::ranges::find(kKinds, name, &RequestKind::name);
    if (kind != std::end(kKinds)) {
        kind->serve(*handler, params, kind->members);
    }
}

}  // namespace VaskelUnified::JSRequestHandler
