#pragma once

#include <halvane/GeneratedBaseImpl.h>
#include <halvane/TextProcessor.h>

namespace VaskelUnified {

/// The notifier set of a `TextProcessor`.
class HALVANE_API TextProcessorNotifiersImpl
    : public GeneratedNotifiersImpl<TextProcessorNotifiersImpl, TextProcessorNotifiers,
                                    TextProcessorObserver> {};

/// The observers and notifiers of a `TextProcessor`; its operations are left to a subclass.
class HALVANE_API TextProcessorBaseImpl
    : public GeneratedBaseImpl<TextProcessor, TextProcessorObserver, TextProcessorNotifiersImpl> {
public:
    /// The class's own name, which the framework's base keeps. Defined in the library, which therefore
    /// exports it.
    static const char className[];

    explicit TextProcessorBaseImpl(std::shared_ptr<UnifiedFactory> factory);
    TextProcessorBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded);

    std::shared_ptr<TextProcessorNotifiers> getTextProcessorNotifiers() override;
};

}  // namespace VaskelUnified
