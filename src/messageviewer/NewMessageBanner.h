#pragma once

#include <memory>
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
    /// has the framework fetch those around the last read time.
    std::string calculateBannerId() const;

    /// In cloud mode the button names its message, and lies on the side where that is.
    void showNewMessageButton(const std::shared_ptr<Browser>& browser);
    void hideNewMessageButton(const std::shared_ptr<Browser>& browser) const;
    static void notifyNewMessagesArrived(const std::shared_ptr<Browser>& browser);

    /// Otherwise it is a plain button at the bottom.
    static void showBottomButton(const std::shared_ptr<Browser>& browser);
    static void hideBottomButton(const std::shared_ptr<Browser>& browser);

    void reset();
    /// Whether a button with an id went out since the last `reset`, even if it is hidden now.
    bool isShown() const { return shown; }
    std::string getBannerId() const { return bannerId; }

private:
    std::weak_ptr<ConvContext> context;
    std::string bannerId;
    bool shown = false;
};

}  // namespace VaskelUnified
