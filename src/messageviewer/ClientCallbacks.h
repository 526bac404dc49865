#pragma once

#include <halvane/IMessageViewerCallback.h>

#include "frame/NotificationHelper.h"
#include "messageviewer/ThumbnailCache/IThumbnailCache.h"

#include <mutex>
#include <set>
#include <tuple>

namespace VaskelUnified {

/// The client's callbacks of one viewer, and the reports of ready pictures that they were told of and
/// have not answered. Thread-safe.
///
/// With the thumbnail cache, this is all of a viewer that a pool thread ever holds. Were the viewer
/// itself the thumbnail cache's listener, a pool thread could become its last owner and take it off the
/// framework's objects there.
///
/// A client answers a report by drawing the file again, which closes the report whatever becomes of the
/// drawing. A load of the page closes every report: it draws each file that it shows anew, and has no
/// place for the answer about any other. So the reports that stay open are those since the last load.
class ClientCallbacks : public NotificationHelper<IMessageViewerCallback>, public ThumbnailCacheCallback {
public:
    /// Passes the report on. It stays open if a client was told.
    void onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                          std::uint32_t fileIndex, bool isGif) override;

    /// Closes a report about the file, of either picture, and says whether one was open. A file may be
    /// reported more than once before it is drawn; each report is closed by one answer.
    bool closeReport(const std::string& conversationId, const std::string& messageId,
                     std::uint32_t fileIndex);

    /// Closes every open report.
    void closeReports();

private:
    /// The conversation id, message id and file index of a report.
    using Report = std::tuple<std::string, std::string, std::uint32_t>;

    std::mutex reportMutex;
    std::multiset<Report> openReports;
};

}  // namespace VaskelUnified
