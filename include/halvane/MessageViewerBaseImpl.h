#pragma once

#include <halvane/GeneratedBaseImpl.h>
#include <halvane/MessageViewer.h>

namespace VaskelUnified {

/// The notifier set of a `MessageViewer`.
class HALVANE_API MessageViewerNotifiersImpl
    : public GeneratedNotifiersImpl<MessageViewerNotifiersImpl, MessageViewerNotifiers,
                                    MessageViewerObserver> {};

/// The observers and notifiers of a `MessageViewer`; its operations are left to a subclass.
class HALVANE_API MessageViewerBaseImpl
    : public GeneratedBaseImpl<MessageViewer, MessageViewerObserver, MessageViewerNotifiersImpl> {
public:
    /// The class's own name, which the framework's base keeps. Defined in the library, which therefore
    /// exports it.
    static const char className[];

    explicit MessageViewerBaseImpl(std::shared_ptr<UnifiedFactory> factory);
    MessageViewerBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded);

    std::shared_ptr<MessageViewerNotifiers> getMessageViewerNotifiers() override;
};

}  // namespace VaskelUnified
