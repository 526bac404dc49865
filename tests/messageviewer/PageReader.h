#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// \file
/// Reads the scripts that a viewer sends back into calls that a test can state, such as
/// "addMessagesById(c1, [m3 m4], m2)": Base64 arguments decoded, the HTML of messages shown by their ids.

namespace VaskelUnified::Testing {

inline std::string decodeBase64(std::string_view text) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char symbol : text) {
        const std::size_t value = kAlphabet.find(symbol);
        if (value == std::string_view::npos) {
            continue;  // padding
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

/// The ids of the messages in page HTML, in order: each message carries its id once in a hidden span.
inline std::vector<std::string> messageIdsIn(std::string_view html) {
    constexpr std::string_view kMarker = "<span messageid=\"";
    std::vector<std::string> ids;
    for (std::size_t at = html.find(kMarker); at != std::string_view::npos; at = html.find(kMarker, at)) {
        at += kMarker.size();
        ids.emplace_back(html.substr(at, html.find('"', at) - at));
    }
    return ids;
}

inline std::string joinIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        text += (text.empty() ? "" : " ") + id;
    }
    return "[" + text + "]";
}

/// One page call: the function without its object, and its arguments as the page's strings hold them.
struct PageCall {
    std::string function;
    std::vector<std::string> arguments;
};

/// Reads "object.function('a', 'b\'c', true);" as the page's script would.
inline PageCall parsePageCall(std::string_view script) {
    PageCall call;
    const std::size_t open = script.find('(');
    const std::string_view name = script.substr(0, open);
    const std::size_t dot = name.rfind('.');
    call.function = std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
    for (std::size_t at = open + 1; at < script.size(); ++at) {
        if (script[at] == '\'') {
            std::string argument;
            for (++at; at < script.size() && script[at] != '\''; ++at) {
                if (script[at] == '\\' && at + 1 < script.size()) {
                    const char escaped = script[++at];
                    argument += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
                } else {
                    argument += script[at];
                }
            }
            call.arguments.push_back(std::move(argument));
        } else if (script.substr(at, 4) == "true" || script.substr(at, 5) == "false") {
            call.arguments.emplace_back(script[at] == 't' ? "true" : "false");
            at += call.arguments.back().size() - 1;
        }
    }
    return call;
}

/// How a call's arguments travel: a plain text, Base64 text, or Base64 HTML of messages.
enum class Form { Raw, Text, Messages };

inline Form argumentForm(const std::string& function, std::size_t index) {
    struct Row {
        std::string_view function;
        std::array<Form, 4> forms;
    };
    using enum Form;
    static constexpr Row kForms[] = {
        {"loadConversation", {Text, Raw, Messages, Raw}}, {"addMessagesById", {Text, Messages, Raw, Raw}},
        {"addMessages", {Text, Messages, Raw, Raw}},      {"updateMessage", {Text, Raw, Messages, Raw}},
        {"updateMessageId", {Text, Raw, Raw, Raw}},       {"updateFile", {Text, Raw, Raw, Text}},
        {"updateFileProgress", {Text, Raw, Raw, Raw}},    {"removeMessage", {Text, Raw, Raw, Raw}},
        {"updateInitialAvatar", {Text, Raw, Raw, Raw}},   {"updateAvatar", {Text, Raw, Raw, Raw}},
        {"updatePresence", {Text, Raw, Raw, Raw}},        {"updateDisplayName", {Text, Text, Raw, Raw}},
        {"updateExternalDomain", {Text, Raw, Raw, Raw}},  {"updateReaderReceipts", {Text, Raw, Raw, Raw}},
        {"updateExtraReaders", {Text, Raw, Raw, Raw}},    {"updateXMPPTypingName", {Text, Raw, Raw, Raw}},
        {"setConversationUri", {Text, Raw, Raw, Raw}},
    };
    for (const Row& row : kForms) {
        if (row.function == function) {
            return index < row.forms.size() ? row.forms[index] : Raw;
        }
    }
    return Raw;
}

/// Such as "addMessagesById(c1, [m3 m4], m2)".
inline std::string describePageCall(std::string_view script) {
    const PageCall call = parsePageCall(script);
    std::string text = call.function + "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        text += i == 0 ? "" : ", ";
        switch (argumentForm(call.function, i)) {
        case Form::Raw:
            text += call.arguments[i];
            break;
        case Form::Text:
            text += decodeBase64(call.arguments[i]);
            break;
        case Form::Messages:
            text += joinIds(messageIdsIn(decodeBase64(call.arguments[i])));
            break;
        }
    }
    return text + ")";
}

}  // namespace VaskelUnified::Testing
