#pragma once

#include <tessaline/InstantMessageConversation.h>
#include <tessaline/ServiceFactory.h>
#include <tessaline/TextCallbacks.h>

namespace VaskelUnified {

/// What the organisation lets the user do with files in the cloud.
enum class CloudFileAccess : std::int32_t { Full = 0, PreviewOnly = 1, None = 2 };

class HALVANE_INTERFACE InstantMessageConversationService : public UnifiedService {
public:
    static constexpr std::string_view kServiceName = "class VaskelUnified::InstantMessageConversationService";
    std::string getInterfaceName() const override { return "InstantMessageConversationService"; }

    virtual std::shared_ptr<InstantMessageConversation> findConversationById(const std::string& id) const = 0;
    virtual CloudFileAccess getCloudFileAccess() const = 0;

    /// Chat text runs through the callback until it is removed; the service shares its ownership.
    virtual void addEmoticonRichTextReplaceCallback(
        std::shared_ptr<EmoticonRichTextReplaceCallback> callback) = 0;
    virtual void removeEmoticonRichTextReplaceCallback(
        std::shared_ptr<EmoticonRichTextReplaceCallback> callback) = 0;
};
TESSALINE_PLAIN_FAMILY(InstantMessageConversationService);

}  // namespace VaskelUnified
