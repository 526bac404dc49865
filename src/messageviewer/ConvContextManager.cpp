/*
 * Keeps one shared context per conversation id for a viewer, building it on first request and
 * moving it when the conversation's id changes.
 */
#include "messageviewer/ConvContextManager.h"

namespace VaskelUnified {
namespace {

constexpr std::uint32_t kPageSize = 20;

}  // namespace

ConvContextManager::ConvContextManager(std::shared_ptr<InstantMessageConversationService> conversationService,
                                       std::shared_ptr<SystemService> systemService)
    : conversationService(std::move(conversationService)), systemService(std::move(systemService)) {}

std::shared_ptr<ConvContext> ConvContextManager::getConvContext(const std::string& conversationId) {
    // Checked on each call and before the map is touched, so an unknown id leaves no empty entry
    // and a kept context is withheld once its conversation is gone.
    if (!conversationService || !conversationService->findConversationById(conversationId)) {
        return nullptr;
    }
    auto& context = contexts[conversationId];
    if (!context) {
        // The lambda holds its own shared pointer to the service, so a context can outlive this
        // manager.
        const auto lookup = [service = conversationService](const std::string& id) {
            return service->findConversationById(id);
        };
        context = std::make_shared<ConvContext>(conversationId, systemService && systemService->isCloudMode(),
                                                lookup, kPageSize);
    }
    return context;
}

void ConvContextManager::updateConversationId(const std::string& oldId, const std::string& newId) {
    // Extracting first keeps the context even when both ids are equal; an unknown old id changes
    // nothing.
    if (const auto entry = contexts.extract(oldId)) {
        entry.mapped()->setConversationId(newId);
        contexts[newId] = entry.mapped();
    }
}

}  // namespace VaskelUnified
