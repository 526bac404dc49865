#include <coreutils/ThreadUtils.h>

#include <fstream>

#include "HtmlAsBrowser.h"
#include "RenderFixture.h"
#include "messageviewer/AutoSaveBuilder/AutoSaveBuilder.h"
#include "messageviewer/MessageBuilder/Messages/CFileMessageBase.h"
#include "support/TemporaryDirectory.h"

namespace VaskelUnified::Testing {
namespace {

using InMemory::File;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using State = FileTransferState;
using Error = FileTransferError;

/// Every value of the attribute in the HTML, in order.
std::vector<std::string> attributes(std::string_view html, std::string_view name) {
    std::vector<std::string> values;
    const std::string marker = " " + std::string(name) + "=\"";
    for (std::size_t at = html.find(marker); at != std::string_view::npos; at = html.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        values.emplace_back(html.substr(start, html.find('"', start) - start));
    }
    return values;
}

/// The text of the first element that starts with `startTag`.
std::string elementText(std::string_view html, std::string_view startTag) {
    const std::size_t start = html.find(startTag);
    if (start == std::string_view::npos) {
        return "(none)";
    }
    const std::size_t textStart = start + startTag.size();
    return std::string(html.substr(textStart, html.find('<', textStart) - textStart));
}

class FileMessageTest : public RenderFixture {
protected:
    std::string block(File file, BuilderMode mode = BuilderMode::Cloud,
                      const std::string& from = "ann@example.com") {
        const auto message = chat->add<AdvancedFileMessage>(
            {.id = "m" + std::to_string(++count), .from = from, .files = {std::move(file)}});
        return builder(mode).buildFileOfMessage(message, 0, false);
    }

    int count = 0;
    TemporaryDirectory directory;
};

TEST_F(FileMessageTest, AFileBlockCarriesItsStateNameSizeAndType) {
    EXPECT_EQ(
        block({.id = "f1", .name = "Report.PDF", .size = 1536, .storage = FileStorageKind::Relayed}),
        R"(<div class="message filetransferMessage " background="withbackground" type="file" fileid="f1" )"
        R"(localpath ="" filestate="download" fileborder="all" filetype="pdf" progressmode="bar"  )"
        R"~(onclick="palvexEventHandle.fileClicked(event, 'f1')"><div class="fileOverlay" draggable="false">)~"
        R"(</div> <div class="fileToolBarContainer"><span class="fileIcon"></span><span class="fileInfo">)"
        R"(<h4 class="fileName" tooltip="Report&#x2e;PDF" aria-label="Report&#x2e;PDF" tabindex="0">)"
        R"(Report&#x2e;PDF</h4><p class="fileSize">1 KB</p></span><span class="fileButtons"></span></div>)"
        R"(<div class="progressBar" data-percent="0" role="progressbar" aria-valuetext="0%" aria-valuemin="0" )"
        R"(aria-valuemax="100"><span style="width:0%"></span></div></div><div class="fileErrorContainer">)"
        R"(<span class="fileErrorIcon"></span><span class="fileErrorText"></span></div>)");
}

TEST_F(FileMessageTest, BordersJoinTheFilesAndTheTextAfterThem) {
    const std::vector<File> three = {{.id = "a"}, {.id = "b"}, {.id = "c"}};
    EXPECT_THAT(attributes(render({.id = "m1", .from = "ann@example.com", .files = three}), "fileborder"),
                ElementsAre("top", "none", "bottom"));
    const std::string withText = render(
        {.id = "m2", .from = "ann@example.com", .text = "note", .body = "<p>note</p>", .files = three});
    EXPECT_THAT(attributes(withText, "fileborder"), ElementsAre("top", "none", "none"));
    EXPECT_THAT(
        withText,
        HasSubstr(R"(<div class="message inlineTextMessage"><div class="text"><p>note</p></div></div>)"));
    EXPECT_THAT(attributes(render({.id = "m3", .files = {{.id = "a"}}}), "fileborder"), ElementsAre("all"));
    const auto single =
        chat->add<AdvancedFileMessage>({.id = "m4", .text = "t", .body = "t", .files = three});
    EXPECT_THAT(builder(BuilderMode::Cloud).buildFileOfMessage(single, 2, false),
                AllOf(HasSubstr(R"(fileid="c")"), HasSubstr(R"(fileborder="none")"),
                      Not(HasSubstr("inlineTextMessage"))));
    EXPECT_EQ(builder(BuilderMode::Cloud).buildFileOfMessage(single, 3, false), "");
    EXPECT_THAT(log.messages(), testing::Contains("index out of range."));
}

TEST_F(FileMessageTest, SizesUseBinaryUnits) {
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "0 B"},          {1023, "1023 B"},    {1024, "1 KB"},         {1048575, "1023 KB"},
        {1048576, "1.0 MB"}, {1572864, "1.5 MB"}, {1073741824, "1.0 GB"}, {-5, "-5 B"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(CFileMessageBase::formatFileSize(bytes), text) << bytes;
    }
}

TEST_F(FileMessageTest, TheTypeWordComesFromTheExtension) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"Report.PDF", "pdf"}, {"archive.tar.gz", "zip"}, {"notes.", "general"},
        {"README", "general"}, {"anim.gif", "gif"},       {"a.xlsx", "spreadsheet"},
    };
    for (const auto& [name, word] : cases) {
        EXPECT_THAT(block({.id = "f", .name = name}), HasSubstr("filetype=\"" + std::string(word) + "\""))
            << name;
    }
}

TEST_F(FileMessageTest, TransferStatesGiveTheWordAndTheSizeLine) {
    const std::string kept = directory.write("kept.txt", "x");
    struct Case {
        File file;
        std::string from;
        BuilderMode mode;
        std::string_view state;
        std::string_view sizeLine;
    };
    const Case cases[] = {
        {{.storage = FileStorageKind::Relayed}, "ann@example.com", BuilderMode::Cloud, "download", "0 B"},
        {{}, "ann@example.com", BuilderMode::Cloud, "acceptOrDecline", "0 B"},
        {{.storage = FileStorageKind::Relayed, .state = State::WaitToUpload},
         "me@example.com",
         BuilderMode::Cloud,
         "cancel",
         "Waiting to upload..."},
        {{.state = State::WaitToUpload},
         "me@example.com",
         BuilderMode::Cloud,
         "cancel",
         "Waiting to send..."},
        {{.state = State::DownloadProgress}, "ann@example.com", BuilderMode::Cloud, "inProgress", "0 B"},
        {{.localPath = "/nowhere/x", .storage = FileStorageKind::Relayed, .state = State::DownloadCompleted},
         "ann@example.com",
         BuilderMode::Cloud,
         "download",
         "File has been deleted."},
        {{.localPath = kept, .storage = FileStorageKind::Relayed, .state = State::DownloadCompleted},
         "ann@example.com",
         BuilderMode::Cloud,
         "showOrDownload",
         "File transfer completed."},
        {{.state = State::UploadCompleted},
         "me@example.com",
         BuilderMode::Xmpp,
         "show",
         "File transfer completed."},
        {{.state = State::UploadCompleted},
         "me@example.com",
         BuilderMode::BasicCloud,
         "normal",
         "File transfer completed."},
        {{.state = State::NotStarted}, "ann@example.com", BuilderMode::Cloud, "", "0 B"},
        {{.state = State::WaitForAcceptance},
         "me@example.com",
         BuilderMode::Cloud,
         "cancel",
         "Waiting for acceptance..."},
        {{.state = State::TransferAccepted}, "me@example.com", BuilderMode::Cloud, "normal", "0 B"},
        {{.state = State::TransferAccepted}, "ann@example.com", BuilderMode::Cloud, "inProgress", "0 B"},
    };
    for (const Case& each : cases) {
        const std::string html = block(each.file, each.mode, each.from);
        EXPECT_THAT(attributes(html, "filestate"), ElementsAre(std::string(each.state))) << each.sizeLine;
        EXPECT_EQ(elementText(html, R"(<p class="fileSize">)"), each.sizeLine);
    }
}

// A file's name may hold what reads as a reference, and the page must hand back the file that is there.
TEST_F(FileMessageTest, ThePageReadsBackTheLocalPathAsItIsSpelled) {
    const std::string names[] = {"R&amp;D notes.txt", "a&lt;b&gt;.txt", "&#39;q&#x27;.txt",
                                 "\"x\" 'y' <z>.txt", "plain.txt"};
    for (const std::string& name : names) {
        const std::string path = directory.write(name, "x");
        const std::string html = block(
            {.localPath = path, .storage = FileStorageKind::Relayed, .state = State::DownloadCompleted});
        const auto document = parseAsBrowser(html);
        const xmlNode* const block = xmlDocGetRootElement(document.get())->children->children;
        const xmlAttr* const localPath = xmlHasProp(block, reinterpret_cast<const xmlChar*>("localpath"));
        ASSERT_NE(localPath, nullptr) << html;
        EXPECT_EQ(attributeText(block, localPath), path) << html;
    }
}

// A name is shown as it is spelled, like its path, and reads in the order in which it is spelled.
TEST_F(FileMessageTest, AFileNameReadsAsItIsSpelledAndKeepsItsKindInSight) {
    struct Case {
        std::string name;
        std::string shown;
        std::string extension;
    };
    const Case cases[] = {
        {"R&amp;D.txt", "R&amp;D.txt", "txt"},
        {"invoice_\u202Efdp.exe", "invoice_fdp.exe", "exe"},
        {"\u202Aa\u202B\u202Cb\u202D\u2066c\u2067d\u2068\u2069.\u202Epdf", "abcd.pdf", "pdf"},
        {"\u05E9\u05DC\u05D5\u05DD \u200F\u2060.doc", "\u05E9\u05DC\u05D5\u05DD \u200F\u2060.doc", "doc"},
    };
    for (const auto& [name, shown, extension] : cases) {
        const std::string path = directory.write(name, "x");
        const File file{.name = name,
                        .size = 2,
                        .localPath = path,
                        .storage = FileStorageKind::Relayed,
                        .state = State::UploadFailed};
        for (const Error error : {Error::FileZeroSize, Error::FileRemoteBlocked}) {
            File failed = file;
            failed.error = error;
            const std::string html = block(failed, BuilderMode::Cloud, "me@example.com");
            EXPECT_THAT(textsOfClass(html, "fileName"), ElementsAre(shown)) << html;
            EXPECT_THAT(attributesOfClass(html, "fileName", "tooltip"), ElementsAre(shown)) << html;
            EXPECT_THAT(attributesOfClass(html, "fileName", "aria-label"), ElementsAre(shown)) << html;
            EXPECT_THAT(textsOfClass(html, "fileErrorText"),
                        ElementsAre(error == Error::FileZeroSize
                                        ? shown + " cannot be transferred. This file is empty or open."
                                        : "Cannot transfer the file. This user cannot accept " + extension +
                                              " files."))
                << html;
        }
        File received = file;
        received.state = State::DownloadCompleted;
        const std::string html = block(received);
        EXPECT_THAT(textsOfClass(html, "fileName"), ElementsAre(shown)) << html;
        EXPECT_THAT(attributesOfClass(html, "filetransferMessage", "localpath"), ElementsAre(path)) << html;
        const std::shared_ptr<ConversationMessage> message =
            chat->add({.id = "t" + std::to_string(++count), .from = "ann@example.com", .files = {file}});
        const std::string transcript =
            AutoSaveBuilder(loader, chat)
                .getMessagesHTML(
                    std::make_shared<std::vector<std::shared_ptr<ConversationMessage>>>(1, message));
        EXPECT_THAT(textsOfClass(transcript, "FT-filename"), ElementsAre(shown)) << transcript;
    }
}

// A stranger names the file, and the name is in its path.
TEST_F(FileMessageTest, TheLogQuotesTheBeginningOfAFileNameAndPathAndTheirLength) {
    const LogCapture log;
    block({.id = "f",
           .name = std::string(100000, 'n') + ".png",
           .storage = FileStorageKind::Cloud,
           .thumbnail = InMemory::Thumbnail{20, 30}});
    block({.localPath = "/received/" + std::string(100000, 'p') + ".png",
           .storage = FileStorageKind::Relayed,
           .state = State::DownloadCompleted});
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
    EXPECT_THAT(log.messages(),
                AllOf(Contains("File Id: f, File Name: " + std::string(64, 'n') + "... (100004 bytes)"),
                      Contains("File local path: /received/" + std::string(54, 'p') +
                               "... (100014 bytes), exists: 0, state: DownloadCompleted")));
    for (const std::string& message : log.messages()) {
        EXPECT_LT(message.size(), 200U) << message.substr(0, 40);
    }
}

TEST_F(FileMessageTest, FailedTransfersExplainTheirError) {
    chat->participant("bob@example.com", "Bob & Co");
    struct Case {
        File file;
        std::string from;
        std::string_view state;
        std::string_view sizeLine;
        std::string_view errorLine;
    };
    const File failedDownload{
        .name = "a.exe", .storage = FileStorageKind::Relayed, .state = State::DownloadFailed};
    const auto with = [](File file, Error error) {
        file.error = error;
        return file;
    };
    const File upload{.name = "a.exe", .size = 2, .state = State::UploadFailed};
    const Case cases[] = {
        {with(upload, Error::FileDeclined), "me@example.com", "error", "2 B",
         "Bob&#x20;&#x26;&#x20;Co has declined the file transfer."},
        {with(upload, Error::FileDeclined), "ann@example.com", "warning", "2 B",
         "You have declined the file."},
        {with(upload, Error::FileZeroSize), "me@example.com", "warning", "2 B",
         "a&#x2e;exe cannot be transferred. This file is empty or open."},
        {with(upload, Error::FileRemoteBlocked), "me@example.com", "warning", "2 B",
         "Cannot transfer the file. This user cannot accept exe files."},
        {with(failedDownload, Error::AFTNotSupported), "ann@example.com", "download",
         "This feature is not available for this user.", ""},
        {with(upload, Error::TransferFileTypeDisallowed), "ann@example.com", "", "2 B", ""},
        {with(upload, Error::TransferFileTypeDisallowedDownload), "me@example.com", "", "2 B", ""},
        {with(failedDownload, Error::UserCancel), "ann@example.com", "download", "File transfer canceled.",
         ""},
        {with(upload, Error::UserCancel), "me@example.com", "info", "File transfer canceled.", ""},
        {with(upload, Error::FileSizeExceedLimit), "me@example.com", "warning", "2 B",
         "The file exceeds the limit of 100.0 MB."},
        {with(failedDownload, Error::FileCanNotBeOpened), "ann@example.com", "download",
         "File has been deleted.", ""},
        {with(failedDownload, Error::FileNameTooLong), "ann@example.com", "warning", "0 B",
         "Cannot download the file because the filename is too long."},
        {with(upload, Error::FileNameTooLong), "me@example.com", "warning", "2 B",
         "File transfer not successful. The person you are sending the file to cannot save it."},
        {with(upload, Error::InconsistentNetwork), "me@example.com", "error", "2 B", "File transfer failed."},
        {with(failedDownload, Error::Unknown), "ann@example.com", "download", "File transfer failed.", ""},
    };
    for (const Case& each : cases) {
        const std::string html = block(each.file, BuilderMode::Cloud, each.from);
        EXPECT_THAT(attributes(html, "filestate"), ElementsAre(std::string(each.state))) << each.errorLine;
        EXPECT_EQ(elementText(html, R"(<p class="fileSize">)"), each.sizeLine);
        EXPECT_EQ(elementText(html, R"(<span class="fileErrorText">)"), each.errorLine);
    }
}

TEST_F(FileMessageTest, TransfersHaveNineButtonsOnlyOutsideTheCloud) {
    const std::string html = block({.id = "f'1"}, BuilderMode::Xmpp);
    EXPECT_THAT(
        attributes(html, "class"),
        testing::IsSupersetOf({"fileButtonContainer download", "fileButtonContainer browse",
                               "fileButtonContainer cancel", "progressPercent", "fileButtonContainer decline",
                               "fileButtonContainer accept", "fileButtonContainer complete",
                               "fileButtonContainer gifplay", "fileButtonContainer gifpause"}));
    EXPECT_THAT(attributes(html, "tooltip"),
                ElementsAre("", "Download original", "Show in folder", "Cancel", "Downloading...", "Decline",
                            "Accept", "", "Play", "Pause"));
    EXPECT_THAT(html,
                HasSubstr(R"~(onclick="palvexEventHandle.fileAction(event, 'f&#x5c;&#x27;1', 'accept')")~"));
    EXPECT_THAT(block({.id = "f"}, BuilderMode::Cloud), HasSubstr(R"(<span class="fileButtons"></span>)"));
}

TEST_F(FileMessageTest, ImagesGetAThumbnailBoxOfAtLeastFiftySixPixels) {
    const std::string html = block({.id = "f",
                                    .name = "p.png",
                                    .state = State::DownloadProgress,
                                    .thumbnail = InMemory::Thumbnail{20, 300}});
    EXPECT_THAT(
        html,
        HasSubstr(R"(<div class="thumbnailContainer" width="56" height="300" style = "display:none;">)"
                  R"(<img class="previewGif" src="" draggable="false"><img class="thumbnail" src="" )"));
    EXPECT_THAT(attributes(html, "type"), ElementsAre("file"));
}

TEST_F(FileMessageTest, InlineImagesSwitchedOffLeaveOnlyTheCloudItsThumbnailBox) {
    services.config->set("EnableInlineImages", "false");
    const std::string kept = directory.write("p.png", "png");
    const File done{.id = "f", .name = "p.png", .localPath = kept, .state = State::DownloadCompleted};
    EXPECT_THAT(block(done, BuilderMode::Xmpp),
                AllOf(Not(HasSubstr("thumbnailContainer")), HasSubstr(R"(type="file")")));
    EXPECT_THAT(block(done, BuilderMode::Cloud),
                AllOf(HasSubstr("thumbnailContainer"), HasSubstr(R"(type="file")")));
    services.config->set("EnableInlineImages", "true");
    EXPECT_THAT(block(done, BuilderMode::Cloud), HasSubstr(R"(type="thumbnail")"));
    // A value that is neither true nor false switches them off, and the log names the key.
    const LogCapture log;
    services.config->set("EnableInlineImages", "ture");
    EXPECT_THAT(block(done, BuilderMode::Xmpp), Not(HasSubstr("thumbnailContainer")));
    EXPECT_THAT(
        log.messages(VaskelLogLevel::Warning),
        ElementsAre("The configuration value is neither true nor false: key=EnableInlineImages, value=ture"));
}

TEST_F(FileMessageTest, ScreenCapturesSayOnlyWhetherThePictureIsThere) {
    const std::pair<State, std::string_view> cases[] = {
        {State::UploadProgress, "screenCaptureLoading"},
        {State::DownloadProgress, "screenCaptureLoading"},
        {State::DownloadFailed, "screenCaptureFailed"},
        {State::DownloadCompleted, "normal"},
        {State::NotStarted, "normal"},
    };
    for (const auto& [state, word] : cases) {
        const std::string html = block({.id = "s", .type = FileType::ScreenCapture, .state = state});
        EXPECT_THAT(attributes(html, "filestate"), ElementsAre(std::string(word)));
        EXPECT_THAT(attributes(html, "type"), ElementsAre("thumbnail"));
        EXPECT_THAT(attributes(html, "progressmode"), ElementsAre("bar"));
    }
    const std::string kept = directory.write("cap.png", "png");
    EXPECT_THAT(block({.id = "s",
                       .localPath = kept,
                       .type = FileType::ScreenCapture,
                       .state = State::DownloadProgress}),
                HasSubstr(R"(<img class="thumbnail" src="" )"));
}

TEST_F(FileMessageTest, CloudStoredFilesFollowTheStoreAndItsAccess) {
    services.fileStorage->loggedIn.set(true);
    services.fileStorage->refreshAvailable = true;
    const File oneDrive{.id = "d",
                        .size = 2621440,
                        .type = FileType::OneDriveBusiness,
                        .storage = FileStorageKind::Cloud,
                        .state = State::UploadCompleted};
    const std::string html = block(oneDrive);
    EXPECT_THAT(attributes(html, "filestate"), ElementsAre("copyOrRefresh"));
    EXPECT_THAT(html, AllOf(HasSubstr("filetransferMessage ecmonedrive"),
                            HasSubstr("<p class=\"fileSize\">OneDrive 2.5 MB")));
    services.fileStorage->refreshAvailable = false;
    EXPECT_THAT(attributes(block(oneDrive), "filestate"), ElementsAre("copy"));
    File sharePoint = oneDrive;
    sharePoint.type = FileType::SharePoint;
    sharePoint.state = State::DownloadFailed;
    const std::string failed = block(sharePoint);
    EXPECT_THAT(failed, AllOf(HasSubstr("ecmsharepoint"), HasSubstr(">SharePoint 2.5 MB<"),
                              HasSubstr(R"(<span class="fileErrorText">Download failed</span>)")));
    const File plain{.id = "p", .storage = FileStorageKind::Cloud, .state = State::DownloadCompleted};
    EXPECT_THAT(attributes(block(plain), "filestate"), ElementsAre("download"));
    EXPECT_THAT(attributes(block(plain, BuilderMode::Xmpp), "filestate"), ElementsAre("normal"));
    services.conversations->cloudFileAccess = CloudFileAccess::None;
    EXPECT_THAT(block(plain), AllOf(HasSubstr(R"(filestate="noPermission")"),
                                    HasSubstr(">You don't have permission to access this file.<")));
}

// Only a whole data:image picture is taken from a cache file, so markup there reaches no attribute.
TEST_F(FileMessageTest, AThumbnailFromADamagedCacheFileReachesNoAttribute) {
    std::ofstream(ThumbnailCache::getThumbnailCacheDir() + "/damaged")
        << R"(7 9 data:x"><img/src=x/onerror=f()>)";
    const File file{
        .id = "damaged", .storage = FileStorageKind::Cloud, .thumbnail = InMemory::Thumbnail{7, 9}};
    block(file);
    OstrimCoreUtils::ThreadUtils::waitUntilIdle();
    EXPECT_THAT(block(file),
                HasSubstr(R"(<div class="thumbnailContainer" width="7" height="9" >)"
                          R"(<img class="previewGif" src="" draggable="false"><img class="thumbnail" )"
                          R"(src="" draggable="false">)"));
}

TEST_F(FileMessageTest, CloudStoredFilesHaveButtonsOnlyInTheCloudModes) {
    const File file{.id = "d", .storage = FileStorageKind::Cloud, .progress = 40};
    EXPECT_THAT(attributes(block(file, BuilderMode::BasicCloud), "data-percent"), ElementsAre("40", "40"));
    EXPECT_THAT(block(file, BuilderMode::BasicCloud), HasSubstr("fileButtonContainer complete"));
    EXPECT_THAT(block(file, BuilderMode::Xmpp), HasSubstr(R"(<span class="fileButtons"></span>)"));
    EXPECT_THAT(attributes(block(file, BuilderMode::Cloud), "tooltip"),
                ElementsAre("", "Download", "Show in folder", "Copy share link", "Refresh", "Downloading...",
                            "Copied", "", "Pause", "Play"));
}

TEST_F(FileMessageTest, TheFirstFileDecidesTheKindAndAMessageWithoutFilesKeepsItsPlace) {
    const std::string mixed =
        render({.id = "m1",
                .from = "ann@example.com",
                .files = {{.id = "a", .type = FileType::ScreenCapture, .storage = FileStorageKind::Cloud},
                          {.id = "b"}}});
    EXPECT_THAT(attributes(mixed, "progressmode"), ElementsAre("percent", "percent"));
    EXPECT_EQ(
        render({.id = "m2", .time = 1999, .kind = MessageKind::File}),
        R"(<div class="unsupportMessageContainer " messageid="m2" tabindex="-1" ishistory="false" )"
        R"(style="display:none"><span messageid="m2" timestamp="1" style="display:none"></span></div>)");
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                testing::Contains("AdvancedFileMessage::getFileList return nullptr!"));
}

}  // namespace
}  // namespace VaskelUnified::Testing
