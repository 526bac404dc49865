/*
 * Matches a client's drawings of files against the reports of ready pictures that it was told of.
 * A ready picture opens a report under the message's present id; takeAnswer closes it and leaves a
 * mark by which it judges later drawings of that file. Renaming a message moves these entries,
 * while dropping a message or the whole page discards them. All three containers share one mutex,
 * which is not recursive and is not held while clients are told.
 */
#include "messageviewer/ClientCallbacks.h"

#include <utility>
#include <vector>

namespace VaskelUnified {
namespace {

template <class Element>
const auto& keyOf(const Element& element) {
    // A map's element is a pair with the key in front; a set's element is the key itself.
    if constexpr (requires { element.first; }) {
        return element.first;
    } else {
        return element;
    }
}

/// Takes out what `from` holds about the message, whose least key is `least`.
template <class Container>
std::vector<typename Container::node_type> takeMessage(Container& from,
                                                       const typename Container::key_type& least) {
    std::vector<typename Container::node_type> taken;
    // Keys sort by conversation, message, index and flag, so the message's entries stand together
    // from its least key on.
    for (auto at = from.lower_bound(least); at != from.end() &&
                                            std::get<0>(keyOf(*at)) == std::get<0>(least) &&
                                            std::get<1>(keyOf(*at)) == std::get<1>(least);) {
        // The iterator steps on before the extraction, which invalidates it for the element taken
        // out.
        taken.push_back(from.extract(at++));
    }
    return taken;
}

}  // namespace

void ClientCallbacks::onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                                       std::uint32_t fileIndex, bool isGif) {
    // Open before it is told, as a client may answer before the telling returns.
    bool opened = false;
    Report report;
    {
        const std::lock_guard lock(reportMutex);
        report = {conversationId, presentMessageIdLocked(conversationId, messageId), fileIndex, isGif};
        // False if the same report was open already; then an earlier call owns it, and this one
        // must not withdraw it below.
        opened = openReports.insert(report).second;
    }
    if (notify(&IMessageViewerCallback::onThumbnailReady, conversationId, std::get<1>(report), fileIndex,
               isGif) == 0 &&
        opened) {
        // Nobody will answer it. A drawing with its values would otherwise be taken for the answer.
        const std::lock_guard lock(reportMutex);
        openReports.erase(report);
    }
}

bool ClientCallbacks::closeReport(const std::string& conversationId, const std::string& messageId,
                                  std::uint32_t fileIndex, bool withGif) {
    const std::lock_guard lock(reportMutex);
    // The second erase runs only if the first found nothing, so with both pictures reported one
    // drawing closes one report.
    return openReports.erase(Report{conversationId, messageId, fileIndex, withGif}) > 0 ||
           openReports.erase(Report{conversationId, messageId, fileIndex, !withGif}) > 0;
}

bool ClientCallbacks::takeAnswer(const std::string& conversationId, const std::string& messageId,
                                 std::uint32_t fileIndex, bool withGif) {
    const File file{conversationId, messageId, fileIndex};
    // Called before the lock is taken here, since it locks the same mutex.
    if (closeReport(conversationId, messageId, fileIndex, withGif)) {
        const std::lock_guard lock(reportMutex);
        // An existing mark stays as it is, so one that is already true is not set back.
        answered.try_emplace(file, false);
        return true;
    }
    const std::lock_guard lock(reportMutex);
    const auto found = answered.find(file);
    if (found == answered.end()) {
        return false;
    }
    // After an answer the mark is false: the next drawing returns false and sets it, and the one
    // after returns true.
    return std::exchange(found->second, true);
}

void ClientCallbacks::closeReportsOfMessage(const std::string& conversationId, const std::string& messageId) {
    const std::lock_guard lock(reportMutex);
    takeMessage(openReports, {conversationId, messageId, 0, false});
    takeMessage(answered, {conversationId, messageId, 0});
}

void ClientCallbacks::closeReports() {
    const std::lock_guard lock(reportMutex);
    openReports.clear();
    answered.clear();
    renamed.clear();
}

void ClientCallbacks::renameMessage(const std::string& conversationId, const std::string& oldId,
                                    const std::string& newId) {
    const std::lock_guard lock(reportMutex);
    // Entries under the new id go first, as an insert would drop a moved node whose key is taken.
    takeMessage(openReports, {conversationId, newId, 0, false});
    takeMessage(answered, {conversationId, newId, 0});
    for (auto& report : takeMessage(openReports, {conversationId, oldId, 0, false})) {
        std::get<1>(report.value()) = newId;
        openReports.insert(std::move(report));
    }
    for (auto& file : takeMessage(answered, {conversationId, oldId, 0})) {
        std::get<1>(file.key()) = newId;
        answered.insert(std::move(file));
    }
    // Keeps each lookup to one step: after A to B, renaming B to C turns the first entry into A to
    // C.
    for (auto& [from, to] : renamed) {
        if (from.first == conversationId && to == oldId) {
            to = newId;
        }
    }
    // A present id must not lead elsewhere. Renaming A to B and back makes the loop write A to A,
    // which goes here.
    renamed.erase({conversationId, newId});
    renamed.insert_or_assign({conversationId, oldId}, newId);
}

std::string ClientCallbacks::presentMessageId(const std::string& conversationId,
                                              const std::string& messageId) {
    const std::lock_guard lock(reportMutex);
    return presentMessageIdLocked(conversationId, messageId);
}

// The caller holds reportMutex.
std::string ClientCallbacks::presentMessageIdLocked(const std::string& conversationId,
                                                    const std::string& messageId) const {
    const auto found = renamed.find({conversationId, messageId});
    return found != renamed.end() ? found->second : messageId;
}

}  // namespace VaskelUnified
