#pragma once

#include <tessaline/ConversationMessage.h>

#include <memory>
#include <optional>
#include <string>

namespace VaskelUnified {

class Browser;
class ConvContext;

/// The button that leads to the first message that came since the conversation was last read.
///
/// Owned by its `ConvContext` and used on the viewer's thread.
class NewMessageBanner {
public:
    explicit NewMessageBanner(std::weak_ptr<ConvContext> context);

    /// The id of that first message, or the empty text. Where the loaded messages cannot tell, it also
    /// has the framework fetch those around the last read time: once for that time, until messages from
    /// history arrive, a fetch fails or the banner is `reset`.
    ///
    /// It costs what came since the last read time, not what the conversation holds: the framework hands
    /// the messages out oldest first, so the last one read is found by halving.
    std::string calculateBannerId();

    /// Tells the banner of messages that the framework reports as arrived. True when history is among
    /// them, which may change what `calculateBannerId` finds, however old it is.
    bool onMessagesArrived(const MessageList& messages);
    /// Tells it that a fetch came back without messages that it will deliver.
    void onFetchFailed() { fetchedAround.reset(); }

    /// In cloud mode the button names its message, and lies on the side where that is.
    void showNewMessageButton(const std::shared_ptr<Browser>& browser);
    void hideNewMessageButton(const std::shared_ptr<Browser>& browser) const;
    static void notifyNewMessagesArrived(const std::shared_ptr<Browser>& browser);

    /// Otherwise it is a plain button at the bottom.
    static void showBottomButton(const std::shared_ptr<Browser>& browser);
    static void hideBottomButton(const std::shared_ptr<Browser>& browser);

    /// Also forgets the fetch that it waits for, as a conversation load calls it.
    void reset();
    /// Whether a button with an id went out since the last `reset`, even if it is hidden now.
    bool isShown() const { return shown; }
    std::string getBannerId() const { return bannerId; }

private:
    std::weak_ptr<ConvContext> context;
    std::string bannerId;
    bool shown = false;
    /// The last read time (microseconds, as the framework gives it) of the fetch that has not come yet.
    std::optional<std::int64_t> fetchedAround;
};

}  // namespace VaskelUnified
