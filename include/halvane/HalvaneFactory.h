#pragma once

#include <halvane/MessageViewer.h>
#include <halvane/TextProcessor.h>
#include <tessaline/SystemService.h>

namespace VaskelUnified {

/// The client's way into the library.
///
/// The framework's services must be in place before the first `getInstance` and the first
/// `getTextProcessor`, since both register with them. Those first calls come from one thread at a
/// time; later ones from any.
class HALVANE_API HalvaneFactory : public ProviderResetDataCallback {
public:
    /// The process's factory. It lives at least until the library unloads.
    static std::shared_ptr<HalvaneFactory> getInstance();

    /// A new viewer, which the caller owns and initializes.
    std::shared_ptr<MessageViewer> createMessageViewer();

    /// The one text processor. From the first call on, the framework runs chat text through it.
    std::shared_ptr<TextProcessor> getTextProcessor();

    /// Called by the framework. Deletes the cached thumbnail files, whatever the option.
    void InvokeResetData(ResetDataOptionEnum::ResetDataOption option) override;

private:
    HalvaneFactory() = default;

    std::shared_ptr<TextProcessor> textProcessor;
};

}  // namespace VaskelUnified
