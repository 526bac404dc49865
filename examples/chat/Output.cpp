/*
 * Wraps each kind of message in a JSON object under its own key and prints it as a line, flushed
 * at once so that a reader on a pipe need not wait.
 */
#include "Output.h"

#include <iostream>

namespace Chat {
namespace {

void print(const Json& line) {
    std::cout << serialize(line) << '\n' << std::flush;
}

}  // namespace

void printScript(const std::string& script) {
    // The "O" format takes a reference of its own, so the temporary can still release the one that
    // it holds.
    print(Json(json_pack("{s:O}", "script", toJson(script).get())));
}

void printCallback(const std::string& name, const std::vector<Json>& arguments) {
    const Json list(json_array());
    for (const Json& argument : arguments) {
        json_array_append(list.get(), argument.get());
    }
    print(Json(json_pack("{s:s, s:O}", "callback", name.c_str(), "args", list.get())));
}

void printTranscript(const std::string& html) {
    print(Json(json_pack("{s:O}", "transcript", toJson(html).get())));
}

void printRead(const std::string& conversationId) {
    print(Json(json_pack("{s:O}", "read", toJson(conversationId).get())));
}

}  // namespace Chat
