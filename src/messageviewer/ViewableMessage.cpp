#include "messageviewer/ViewableMessage.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace VaskelUnified {
namespace {

/// The records that both lists hold between the positions `begin` and `end`, in their fresh order.
std::vector<RecordMatch> findShared(const ViewableMessages& fresh, const ViewableMessages& old,
                                    RecordMatch begin, RecordMatch end) {
    std::unordered_map<std::string_view, std::size_t> oldPositions;
    for (std::size_t i = begin.old; i < end.old; ++i) {
        oldPositions.emplace(old[i].messageId, i);
    }
    std::vector<RecordMatch> shared;
    for (std::size_t i = begin.fresh; i < end.fresh; ++i) {
        if (const auto found = oldPositions.find(fresh[i].messageId); found != oldPositions.end()) {
            shared.push_back({i, found->second});
        }
    }
    return shared;
}

/// The longest subsequence whose old positions rise, by patience sorting. Taking records as they come
/// would let a single one that moved to the front displace all the others.
std::vector<RecordMatch> keepLongestRise(const std::vector<RecordMatch>& shared) {
    std::vector<std::size_t> ends;  // at n: the entry that ends the best rise of n + 1 entries so far
    std::vector<std::size_t> predecessors(shared.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        const auto slot = std::ranges::partition_point(
            ends, [&](std::size_t end) { return shared[end].old < shared[i].old; });
        predecessors[i] = slot == ends.begin() ? i : *(slot - 1);
        if (slot == ends.end()) {
            ends.push_back(i);
        } else {
            *slot = i;
        }
    }
    std::vector<RecordMatch> rise(ends.size());
    std::size_t entry = ends.empty() ? 0 : ends.back();
    for (auto place = rise.rbegin(); place != rise.rend(); ++place) {
        *place = shared[entry];
        entry = predecessors[entry];
    }
    return rise;
}

}  // namespace

ViewableMessage::ViewableMessage(const ConversationMessage& message)
    : messageId(message.getMessageId()),
      parentMessageId(message.getParentMessageId()),
      sending(message.isSending()),
      time(message.getTimestamp()) {}

void ViewableMessage::setDrawnWith(const DrawingInputs& inputs) {
    drawnAsReply = inputs.reply;
    drawnWithReplies = inputs.withReplies;
    drawnDeletable = inputs.deletable;
    drawnTime = inputs.time;
}

bool ViewableMessage::isReply() const {
    return !messageId.empty() && !parentMessageId.empty() && messageId != parentMessageId;
}

std::vector<RecordMatch> matchRecords(const ViewableMessages& fresh, const ViewableMessages& old) {
    std::vector<RecordMatch> matches;
    matches.reserve(std::min(fresh.size(), old.size()));

    // Nearly every change is in one place, so the equal head and tail leave nothing to search.
    RecordMatch begin{0, 0};
    RecordMatch end{fresh.size(), old.size()};
    const auto bothHaveMore = [&] { return begin.fresh < end.fresh && begin.old < end.old; };
    for (; bothHaveMore() && fresh[begin.fresh] == old[begin.old]; ++begin.fresh, ++begin.old) {
        matches.push_back(begin);
    }
    while (bothHaveMore() && fresh[end.fresh - 1] == old[end.old - 1]) {
        --end.fresh;
        --end.old;
    }

    const auto middle = keepLongestRise(findShared(fresh, old, begin, end));
    matches.insert(matches.end(), middle.begin(), middle.end());
    for (; end.fresh < fresh.size(); ++end.fresh, ++end.old) {
        matches.push_back(end);
    }
    return matches;
}

}  // namespace VaskelUnified
