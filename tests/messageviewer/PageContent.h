#pragma once

#include "PageReader.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// \file
/// What a page holds, message by message, as the example page's script makes it of the page calls.

namespace VaskelUnified::Testing {

/// One message of page HTML under the id that the page finds it by.
struct PageMessage {
    std::string id;
    std::string html;

    bool operator==(const PageMessage&) const = default;
};

inline void PrintTo(const PageMessage& message, std::ostream* out) {
    *out << message.id << ": " << message.html;
}

/// Cuts page HTML into its messages. Each is one element, a `div`, whose first `messageid` names it;
/// what stands between them is noted in `stray`.
inline std::vector<PageMessage> splitMessages(std::string_view html, std::vector<std::string>& stray) {
    constexpr std::string_view kOpen = "<div";
    constexpr std::string_view kClose = "</div>";
    constexpr std::string_view kId = "messageid=\"";
    std::vector<PageMessage> messages;
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t start = html.find(kOpen, at);
        if (const auto between = html.substr(at, start - at);
            between.find_first_not_of(" \n") != std::string_view::npos) {
            stray.emplace_back(between);
        }
        if (start == std::string_view::npos) {
            break;
        }
        int depth = 0;
        std::size_t end = start;
        do {
            const std::size_t open = html.find(kOpen, end);
            const std::size_t close = html.find(kClose, end);
            if (close == std::string_view::npos) {
                stray.emplace_back(html.substr(start));
                return messages;
            }
            depth += open < close ? 1 : -1;
            end = open < close ? open + kOpen.size() : close + kClose.size();
        } while (depth > 0);
        const std::string_view message = html.substr(start, end - start);
        const std::size_t id = message.find(kId) + kId.size();
        messages.push_back(
            {std::string(message.substr(id, message.find('"', id) - id)), std::string(message)});
        at = end;
    }
    return messages;
}

/// The messages on a page in their order, each with its HTML, as the page's script places, replaces,
/// renames and removes them. Calls about people, files, banners and scrolling change nothing here, so
/// the HTML is the messages' as they were drawn. What the page could not do, or what this does not
/// follow, is noted in `problems`.
class PageContent {
public:
    void apply(const std::vector<std::string>& scripts) {
        for (const std::string& script : scripts) {
            apply(script);
        }
    }

    void apply(std::string_view script) {
        const PageCall call = parsePageCall(script);
        const auto& arguments = call.arguments;
        const auto messagesOf = [&](std::size_t index) {
            return splitMessages(decodeBase64(arguments.at(index)), problems);
        };
        if (call.function == "loadConversation") {
            messages = messagesOf(2);
        } else if (call.function == "addMessagesById") {
            insert(messagesOf(1), arguments.at(2));
        } else if (call.function == "updateMessage") {
            update(arguments.at(1), messagesOf(2));
        } else if (call.function == "updateMessageId") {
            rename(arguments.at(1), arguments.at(2));
        } else if (call.function == "removeMessage") {
            std::erase_if(messages,
                          [&](const PageMessage& message) { return message.id == arguments.at(1); });
        } else if (call.function == "addMessages" || call.function == "updateFile" ||
                   call.function == "clearConversationContent") {
            problems.push_back("not followed: " + describePageCall(script));
        }
    }

    std::vector<std::string> ids() const {
        std::vector<std::string> all;
        for (const PageMessage& message : messages) {
            all.push_back(message.id);
        }
        return all;
    }

    const PageMessage* find(const std::string& id) const {
        const auto found = std::ranges::find(messages, id, &PageMessage::id);
        return found != messages.end() ? &*found : nullptr;
    }

    std::vector<PageMessage> messages;
    std::vector<std::string> problems;

private:
    void insert(const std::vector<PageMessage>& block, const std::string& anchor) {
        auto at = messages.begin();
        if (!anchor.empty()) {
            at = std::ranges::find(messages, anchor, &PageMessage::id);
            if (at == messages.end()) {
                problems.push_back("a block follows " + anchor + ", which the page lacks");
                return;
            }
            ++at;
        }
        messages.insert(at, block.begin(), block.end());
    }

    void update(const std::string& id, const std::vector<PageMessage>& replacement) {
        const auto at = std::ranges::find(messages, id, &PageMessage::id);
        if (at == messages.end()) {
            problems.push_back("updates " + id + ", which the page lacks");
            return;
        }
        messages.insert(messages.erase(at), replacement.begin(), replacement.end());
    }

    /// The page changes every `messageid` of the message, and its handlers, which were written with the
    /// old id, act on the message under its present one: as if they named that.
    void rename(const std::string& oldId, const std::string& newId) {
        const auto at = std::ranges::find(messages, oldId, &PageMessage::id);
        if (at == messages.end()) {
            return;
        }
        at->id = newId;
        for (const auto& [from, to] :
             {std::pair{"messageid=\"" + oldId + "\"", "messageid=\"" + newId + "\""},
              std::pair{"'" + oldId + "'", "'" + newId + "'"}}) {
            for (std::size_t place = at->html.find(from); place != std::string::npos;
                 place = at->html.find(from, place + to.size())) {
                at->html.replace(place, from.size(), to);
            }
        }
    }
};

}  // namespace VaskelUnified::Testing
