/*
 * Runs the dialog for choosing reports, RTF files and image databases, and opens the report a host
 * command names. The mode bits pick the dialog's flags and filter and whether the host loads the
 * chosen files, while a path passed in supplies the starting folder, name and extension. A command
 * without a usable argument goes through the same dialog. The read-only tick is kept in the module
 * between calls, and CException failures are reported here and become result codes.
 */
#include "open_command.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "rep_file_io_dlg.h"

#include <afx/commdlg.h>
#include <afx/module_state.h>
#include <hosa/arguments.h>
#include <zylbase/file_filters.h>
#include <zylbase/file_types.h>
#include <zylmain/documents.h>
#include <zylutil/paths.h>

#include <cstring>
#include <memory>

namespace {

constexpr DWORD kShareAware = 0x00004000;
constexpr DWORD kGroupSaveFilter = 0x2402040;
constexpr DWORD kGroupOpenFilter = 0x1402040;
constexpr DWORD kLoadFlags = 0x10000;
constexpr DWORD kDialogFolderFlags = 0x1002000;
constexpr WORD kReportWindows = 13;
constexpr UINT kOpenReportTitle = 329;
constexpr UINT kRtfFilterText = 573;
constexpr UINT kDatabaseFilterText = 574;
constexpr int kPathSize = 260;
constexpr LONG kNoReportForGroup = 5130021;
constexpr LONG kNoReportToAsk = 5130041;

enum : WORD { kDocumentType = 211, kTemplateType = 212, kReportGroup = 213, kDocumentContainer = 214, kTemplateContainer = 241 };

// The registered report file types a title offers.
std::vector<WORD> typesOfTitle(UINT title) {
    switch (title) {
    case 323: case 328: return {kTemplateType, kTemplateContainer};
    case 322: case 327: return {kDocumentType, kDocumentContainer};
    case 330: case 331: return {kDocumentContainer};
    case 332: case 333: return {kTemplateContainer};
    default: return {kReportGroup, kDocumentType, kTemplateType, kDocumentContainer, kTemplateContainer};
    }
}

// A zero-separated filter in the dialog's "|" form.
CString dialogFilter(LPCSTR zeroSeparated) {
    CString filter;
    if (!zeroSeparated) return filter;
    // The list ends at an empty part: "A\0*.a\0\0" becomes "A|*.a|" here, and the bar added below
    // closes it.
    for (LPCSTR part = zeroSeparated; *part; part += std::strlen(part) + 1) filter += CString(part) + "|";
    return filter + "|";
}

// A fixed filter: the description (at most 251 characters) and the pattern.
CString fixedFilter(UINT description, LPCSTR pattern) {
    CString text = repLoadString(description);
    if (text.GetLength() >= 252) text = text.Left(251);
    return text + "|" + pattern + "||";
}

// The filter of the mode and the index to start with.
CString filterOf(CZylReportDoc* document, UINT title, DWORD mode, int& index) {
    index = 1;
    // The bits are tested in a fixed order: the report group wins over the image database, that
    // over RTF, and the title counts only when none is set.
    if (mode & REP_FD_REPORT_GROUP) {
        CZylReportModel* model = document ? &document->GetModel() : nullptr;
        if (!model) repThrowError(1001, kNoReportForGroup);
        const std::unique_ptr<char, decltype(&free)> group(
            sysGetGroupFilterString((mode & REP_FD_SAVE) ? kGroupSaveFilter : kGroupOpenFilter), &free);
        // A template report starts with the second entry, any other with the first, which is why
        // an open report is needed.
        index = model->IsTemplateReport() ? 2 : 1;
        return group ? CString(group.get()) : CString();
    }
    if (mode & REP_FD_IMAGE_DATABASE) return fixedFilter(kDatabaseFilterText, "*.MDB");
    if (mode & REP_FD_RTF) return fixedFilter(kRtfFilterText, "*.RTF");
    const std::vector<WORD> types = typesOfTitle(title);
    const std::unique_ptr<char, decltype(&sysFileFilterFree)> list(
        sysGetFileFilterString(types.data(), int(types.size()), 0), &sysFileFilterFree);
    return dialogFilter(list.get());
}

}  // namespace

int repDoFileDialog(CZylReportDoc* document, CString& path, UINT titleId, DWORD mode) {
    CAfxResourceScope resources(repGetModule().GetResourceHandle());
    try {
        const BOOL save = (mode & REP_FD_SAVE) != 0;
        // Where the user left the dialog last, for the next time.
        static tagDLGPOS s_position{};
        CRepFileIODlg dialog(&s_position, !save);
        dialog.m_dwFlags |= OFN_FILEMUSTEXIST | OFN_SHOWHELP;
        dialog.m_strTitle = repLoadString(titleId);
        if (mode & REP_FD_READ_ONLY_BOX) {
            dialog.m_dwFlags &= ~DWORD(OFN_HIDEREADONLY);
            if (repGetModule().m_readOnlyRequest == 1) dialog.m_dwFlags |= OFN_READONLY;
        }
        // Takes back the must-exist flag set above, since a save may name a new file.
        if (save) dialog.m_dwFlags = (dialog.m_dwFlags & ~DWORD(OFN_FILEMUSTEXIST)) | kShareAware;
        dialog.m_strFilter = filterOf(document, titleId, mode, dialog.m_nFilterIndex);
        char folder[kPathSize] = "";
        if (!path.IsEmpty()) {
            CString stem = path;
            const int dot = stem.ReverseFind('.');
            const int slash = std::max(stem.ReverseFind('/'), stem.ReverseFind('\\'));
            // A dot inside a folder name is no extension: in "/a.b/r" the dot is at 2 and the
            // slash at 4, so nothing is cut; "/a/r.x" gives "x" and "/a/r".
            if (dot > slash) {
                // The name is offered without its extension; a save takes
                // the chosen type's, or this one, when none is typed.
                if (save) dialog.m_strDefExt = stem.Mid(dot + 1);
                stem = stem.Left(dot);
            }
            // The buffer begins as zeros and its last byte is never written, so a long folder is
            // cut but still ends in a zero.
            std::strncpy(folder, stem.Left(std::max(slash, 0)), sizeof folder - 1);
            dialog.m_strFileName = stem.Mid(slash + 1);
            // The whole path is looked up, because the stem has lost its extension; without a
            // match filterOf's index stays.
            const int index = sysGetFilterIndexOfFile((mode & REP_FD_SAVE) ? kGroupSaveFilter : kGroupOpenFilter, path);
            if (index > 0) dialog.m_nFilterIndex = index;
        } else {
            // The folder the host remembers for the first file type of report windows.
            const WORD firstType = sysGetFirstFileTypeOfMDI(kReportWindows);
            sysGetDlgDir(firstType ? firstType : WORD(kDocumentType), kDialogFolderFlags, folder, sizeof folder);
        }
        dialog.m_strInitialDir = sysMakeCommdlgDir(folder);
        if (dialog.DoModal() != IDOK) return 0;
        // Reached only after OK, so a cancelled dialog leaves both the stored request and the path
        // as they were.
        repGetModule().m_readOnlyRequest = dialog.GetReadOnlyPref() ? 1 : 0;
        path = dialog.GetPathName();
        // The path is already set here, so a failed load returns 0 with the new path in it.
        if ((mode & REP_FD_LOAD_CHOSEN) && dlgLoadFiles(dialog.m_fileBuffer.c_str(), kLoadFlags) != 1) return 0;
        return 1;
    } catch (CException* e) {
        repReportException(e);
        return 0;
    }
}

int repOpenFromCommandArgs(const tagHOSACMD* command) {
    LPCSTR first = command && HOSAGetArgCount(command) > 0 ? HOSAGetArgText(command, 0) : nullptr;
    const size_t length = first ? std::strlen(first) : 0;
    const BOOL askAnyway = command && (command->nArgFlags & 1);
    // Only 1 to 259 characters fit the buffer with its zero; a longer argument leads to the dialog
    // instead of being cut.
    if (length >= 1 && length < kPathSize && !askAnyway) {
        char path[kPathSize] = "";
        sysCvtToAbsPath(first, path, sizeof path);
        if (!*path) return 0;
        return docLoad(path, 0) ? 1 : 2;
    }
    try {
        CZylReportDoc* document = repGetCurrentDoc(TRUE);
        if (!document) repThrowError(1001, kNoReportToAsk);
        CString path;
        // The dialog's 0 becomes 2, as 0 is kept for an argument that made an empty path.
        return repDoFileDialog(document, path, kOpenReportTitle, REP_FD_LOAD_CHOSEN | REP_FD_READ_ONLY_BOX | REP_FD_REPORT_GROUP) ? 1 : 2;
    } catch (CException* e) {
        repReportException(e);
        return 2;
    }
}
