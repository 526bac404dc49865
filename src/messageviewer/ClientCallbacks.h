#pragma once

#include <halvane/IMessageViewerCallback.h>

#include "frame/NotificationHelper.h"
#include "messageviewer/ThumbnailCache/IThumbnailCache.h"

namespace VaskelUnified {

/// The client's callbacks of one viewer. Thread-safe.
///
/// With the thumbnail cache, this is all of a viewer that a pool thread ever holds. Were the viewer
/// itself the thumbnail cache's listener, a pool thread could become its last owner and take it off the
/// framework's objects there.
class ClientCallbacks : public NotificationHelper<IMessageViewerCallback>, public ThumbnailCacheCallback {
public:
    void onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                          std::uint32_t fileIndex, bool isGif) override {
        notify(&IMessageViewerCallback::onThumbnailReady, conversationId, messageId, fileIndex, isGif);
    }
};

}  // namespace VaskelUnified
