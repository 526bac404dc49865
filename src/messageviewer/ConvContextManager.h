#pragma once

#include <tessaline/InstantMessageConversationService.h>
#include <tessaline/SystemService.h>

#include "messageviewer/ConvContext.h"

namespace VaskelUnified {

/// One viewer's `ConvContext`s, by conversation id. None is ever dropped, so a user who comes back to
/// a conversation finds it where they left it. Used on the viewer's thread.
class ConvContextManager {
public:
    /// Either service may be absent.
    ConvContextManager(std::shared_ptr<InstantMessageConversationService> conversationService,
                       std::shared_ptr<SystemService> systemService);

    /// Made on first use. Empty for a conversation that the framework does not know, or no longer.
    std::shared_ptr<ConvContext> getConvContext(const std::string& conversationId);

    /// Moves a context to its conversation's new id, in place of any that is there.
    void updateConversationId(const std::string& oldId, const std::string& newId);

private:
    std::shared_ptr<InstantMessageConversationService> conversationService;
    std::shared_ptr<SystemService> systemService;
    std::map<std::string, std::shared_ptr<ConvContext>> contexts;
};

}  // namespace VaskelUnified
