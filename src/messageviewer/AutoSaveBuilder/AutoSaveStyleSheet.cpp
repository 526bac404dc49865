#include "messageviewer/AutoSaveBuilder/AutoSaveStyleSheet.h"

#include <string>

#include "frame/Base64.h"

namespace VaskelUnified {
namespace {

// The transcript's icons, drawn for it.
constexpr std::string_view kFileIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><path fill="none" stroke="#858688" stroke-width="1.5" stroke-linejoin="round" d="M5 2.75h9.5l4.75 4.75v13.75H5z"/><path fill="none" stroke="#858688" stroke-width="1.5" stroke-linejoin="round" d="M14.5 2.75v4.75h4.75"/></svg>)svg";

constexpr std::string_view kTickIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11"><path fill="none" stroke="#43A942" stroke-width="1.6" stroke-linecap="round" d="M1.6 5.9l2.6 2.6 5.2-5.9"/></svg>)svg";

constexpr std::string_view kHyphenIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="11" viewBox="0 0 6 11"><rect x="0.5" y="4.75" width="5" height="1.5" rx="0.5" fill="#858688"/></svg>)svg";

constexpr std::string_view kUploadIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11"><path fill="#AEAEAF" d="M5.5 0.8L1.8 4.6h2.5V8h2.4V4.6h2.5z"/><rect x="1" y="9.2" width="9" height="1.3" fill="#AEAEAF"/></svg>)svg";

constexpr std::string_view kDownloadIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11"><path fill="#AEAEAF" d="M4.3 0.8h2.4v3.4h2.5L5.5 8 1.8 4.2h2.5z"/><rect x="1" y="9.2" width="9" height="1.3" fill="#AEAEAF"/></svg>)svg";

constexpr std::string_view kAlertIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11"><path fill="#F5A623" d="M5.5 0.6l5.2 9.6H0.3z"/><rect x="4.9" y="3.6" width="1.2" height="3.6" fill="#FFFFFF"/><rect x="4.9" y="8" width="1.2" height="1.2" fill="#FFFFFF"/></svg>)svg";

constexpr std::string_view kWhiteAlertIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path fill="#FFFFFF" d="M8 1l7.4 13.6H0.6z"/><rect x="7.2" y="5.4" width="1.6" height="5" fill="#F5A623"/><rect x="7.2" y="11.6" width="1.6" height="1.6" fill="#F5A623"/></svg>)svg";

struct StyleRule {
    std::string_view selectors;
    std::string_view declarations;
    std::string_view icon;  ///< drawn as the background, when there is one
};

// Only some of these classes are written by the transcript itself; the others style what a client
// adds to a saved file.
// clang-format off
constexpr StyleRule kRules[] = {
    {"body", R"(font-family:"Segoe UI",Tahoma,sans-serif;font-size:9pt;)", {}},
    {".messageTable", "width:500px;border-collapse:collapse;", {}},
    {".buddyName", "padding:3px 0 3px 8px;font-weight:bold;word-wrap:break-word;word-break:break-word;", {}},
    {".timeStamp", "white-space:nowrap;color:#AAAAAA;font-weight:normal;vertical-align:top;padding-left:11px;"
                   "padding-right:11px;", {}},
    {".dateRollover", "padding:3px 0 3px 8px;font-weight:bold;word-wrap:break-word;word-break:break-word;"
                      "vertical-align:middle;text-align:center;color:#1E2126;", {}},
    {".hiddenRow td", "height:0;padding:0;", {}},
    // A body is what its sender made it, who may have it paint beyond its cell, over others' rows. The
    // markers of a list stand left of its padding, so the cell leaves them room inside the clip, and its
    // text starts where the sender's name above it does. Long words, addresses and preformatted lines
    // wrap; what still is wider than the cell, such as quotes nested deep, scrolls inside it. The column
    // takes what the time's column, as wide as its text in the reader's font, leaves of the table, and
    // what a body holds asks for no width, so that no message widens the others.
    {".msgText", "width:100%;max-width:0;overflow-x:auto;overflow-y:hidden;padding-left:8px;"
                 "word-wrap:break-word;word-break:break-word;", {}},
    {".msgText pre", "white-space:pre-wrap;", {}},
    // A rule marks each quote, so that one nested too deep for the cell still shows where it is.
    {".msgText blockquote", "border-left:2px solid #d5d5d7;padding-left:6px;", {}},
    {".partyMsgText", "color:#808080;font-style:italic;font-size:10pt;", {}},
    {".progress-bg", "position:relative;width:100%;height:1.5pt;background-color:#ebebec;", {}},
    {".progress-bg img", "display:block;float:left;height:100%;", {}},
    {".pgr", "position:absolute;top:0;right:0;", {}},
    {".FT, .FT-historical", "border:1px solid #ebebec;border-radius:1.5pt;margin-top:3pt;margin-bottom:3pt;", {}},
    {".FT .btn", "min-width:45pt;", {}},
    {".FT-details", "padding:3.75pt 9pt 3pt 6pt;min-height:30pt;overflow:auto;", {}},
    {".FT-actions", "border-top:1px solid #ebebec;padding:3pt;clear:both;min-height:24pt;", {}},
    {".FT-stateicon", "float:left;width:8.25pt;height:8.25pt;background-repeat:no-repeat;background-size:contain;"
                      "margin-top:2.25pt;", {}},
    {".FT-fileicon", "float:left;margin-right:9pt;margin-top:3pt;width:18pt;height:18pt;"
                     "background-repeat:no-repeat;background-size:contain;", kFileIcon},
    {".FT-tick", "", kTickIcon},
    {".FT-hyphen", "height:8.25pt;width:4.5pt;", kHyphenIcon},
    {".FT-upload", "", kUploadIcon},
    {".FT-download", "", kDownloadIcon},
    {".FT-alert", "", kAlertIcon},
    {".FT-white-alert", "width:12pt;height:12pt;margin:auto;background-repeat:no-repeat;background-size:contain;",
     kWhiteAlertIcon},
    {"td.FT-large-fileicon", "background-color:#f5a623;height:100%;border-radius:2px 0 0 2px;width:34.5pt;", {}},
    {"td.FT-warning-text", "border-right:1px solid #e5e5e5;border-top:1px solid #e5e5e5;"
                           "border-bottom:1px solid #e5e5e5;border-radius:0 2px 2px 0;vertical-align:top;", {}},
    {".FT-warningdetails", "padding:5.25pt;", {}},
    {".FT-filedetails", "float:left;width:85%;vertical-align:top;", {}},
    {".FT-filedetails .FT-filename", "font-weight:normal;word-wrap:break-word;word-break:break-all;", {}},
    {".FT-warning-filesize", "margin:0;color:#999;font-size:9pt;padding-right:2.25pt;", {}},
    {".FT-filedetails p, .FT-filedetails .FT-filesize, .FT-warningdetails .FT-filesize",
     "margin:0;color:#858688;font-size:8pt;margin-right:4.5pt;", {}},
    {".FT-filesize", "float:left;margin-right:4.5pt;", {}},
    {".FT-feedback", "float:left;margin-left:4.5pt;color:#858688;font-size:8pt;", {}},
    {".FT-actions .FT-progress", "width:100%;clear:both;display:table;", {}},
    {".FT-actions .progress-bg-container", "display:table-cell;padding:8.25pt 4.5pt 8.25pt 0;", {}},
    {".FT-actions .progress-bg", "height:1.5pt;", {}},
    {".FT-actions .FT-progress .btn, .FT-actions .btn", "min-width:45pt;", {}},
    {".FT-actions .FT-progress .btn", "display:table-cell;", {}},
    {".FT-warning", "float:left;overflow:hidden;border-collapse:separate;border-spacing:0;width:100%;border:none;", {}},
};
// clang-format on

std::string buildStyleSheet() {
    std::string sheet;
    for (const StyleRule& rule : kRules) {
        sheet.append(rule.selectors).append("{").append(rule.declarations);
        if (!rule.icon.empty()) {
            sheet.append("background-image:url(data:image/svg+xml;base64,")
                .append(encodeBase64(rule.icon.data(), rule.icon.size(), false))
                .append(");");
        }
        sheet.append("}");
    }
    return sheet;
}

}  // namespace

std::string_view transcriptStyleSheet() {
    static const std::string sheet = buildStyleSheet();
    return sheet;
}

}  // namespace VaskelUnified
