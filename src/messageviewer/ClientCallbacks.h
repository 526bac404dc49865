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
/// place for the answer about any other; so does a message that leaves the page, for its files. A file
/// has at most one open report of each picture, however often it is reported before it is answered. So
/// the reports that stay open are about files that the page shows, or that work since the last load
/// made for it, two at most for each.
class ClientCallbacks : public NotificationHelper<IMessageViewerCallback>, public ThumbnailCacheCallback {
public:
    /// Passes the report on. It stays open if a client was told.
    void onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                          std::uint32_t fileIndex, bool isGif) override;

    /// Closes a report about the file, of the picture that the drawing shows if that one is open, else
    /// of the other, and says whether one was open.
    bool closeReport(const std::string& conversationId, const std::string& messageId, std::uint32_t fileIndex,
                     bool withGif);

    /// Closes the reports about every file of the message.
    void closeReportsOfMessage(const std::string& conversationId, const std::string& messageId);

    /// Closes every open report.
    void closeReports();

private:
    /// The conversation id, message id and file index of a report, and whether it was of the gif.
    using Report = std::tuple<std::string, std::string, std::uint32_t, bool>;

    std::mutex reportMutex;
    std::set<Report> openReports;
};

}  // namespace VaskelUnified
