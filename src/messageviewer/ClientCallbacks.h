#pragma once

#include <halvane/IMessageViewerCallback.h>

#include "frame/NotificationHelper.h"
#include "messageviewer/ThumbnailCache/IThumbnailCache.h"

#include <map>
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
///
/// A message renamed in its place keeps its reports under its new id, and a report that work asked for
/// under an old id is told under the new one: the page knows the message by that id only.
///
/// A client that answers a report twice would start work with its second drawing, and so bring another
/// report, for ever on a page that shows more pictures than memory holds. So after an answer the
/// client's first drawing of the file of its own accord is one as any other, and any later one counts
/// as an answer too, until the file or the page is drawn anew.
class ClientCallbacks : public NotificationHelper<IMessageViewerCallback>, public ThumbnailCacheCallback {
public:
    /// Passes the report on, under the message's present id. It stays open if a client was told.
    void onThumbnailReady(const std::string& conversationId, const std::string& messageId,
                          std::uint32_t fileIndex, bool isGif) override;

    /// Closes a report about the file, of the picture that the drawing shows if that one is open, else
    /// of the other, and says whether one was open.
    bool closeReport(const std::string& conversationId, const std::string& messageId, std::uint32_t fileIndex,
                     bool withGif);

    /// Whether the client's drawing of the file answers a report: it closes an open one, or follows
    /// both an answer and a drawing of the client's own accord.
    bool takeAnswer(const std::string& conversationId, const std::string& messageId, std::uint32_t fileIndex,
                    bool withGif);

    /// Closes the reports about every file of the message.
    void closeReportsOfMessage(const std::string& conversationId, const std::string& messageId);

    /// Closes every open report, and forgets the renamed messages.
    void closeReports();

    /// The message keeps its place on the page under a new id, and its open reports with it.
    void renameMessage(const std::string& conversationId, const std::string& oldId, const std::string& newId);

    /// The id by which the page knows the message now.
    std::string presentMessageId(const std::string& conversationId, const std::string& messageId);

private:
    /// The conversation id, message id and file index of a report, and whether it was of the gif.
    using Report = std::tuple<std::string, std::string, std::uint32_t, bool>;
    /// The conversation id, message id and file index of a file.
    using File = std::tuple<std::string, std::string, std::uint32_t>;
    using MessageKey = std::pair<std::string, std::string>;

    std::string presentMessageIdLocked(const std::string& conversationId, const std::string& messageId) const;

    std::mutex reportMutex;
    std::set<Report> openReports;
    /// The files whose report was answered, and whether the client has drawn them of its own accord since.
    std::map<File, bool> answered;
    /// From an old id to the present one.
    std::map<MessageKey, std::string> renamed;
};

}  // namespace VaskelUnified
