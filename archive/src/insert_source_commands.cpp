/*
 * Collects images from open documents or from files into the shared insert source and files them
 * as records in the active archive. Both commands answer a state query first, without touching the
 * source; otherwise they set its kind, gather the items and call arcInsertPendingItems, which
 * inserts them and resets the source. The functions all reach the same source through
 * arcInsertSource(), so whatever one leaves in it is what the next one finds. File names come from
 * the previewing dialog in arcOpenImageFiles or straight from a macro argument.
 */
#include "insert_source_commands.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <afx/winapp.h>

#include "document.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "insert_source.h"
#include "util.h"
#include "zylbase/file_filters.h"
#include "zylbase/file_preview.h"
#include "zylbase/file_types.h"
#include "zylmain/documents.h"
#include "zylutil/file_name_dialogs.h"

namespace arc_insert_source_commands {

constexpr UINT kInsertDocumentsCommand = 3464;
constexpr UINT kFilesTitle = 3805, kFilesOkText = 3806;
// Counts the terminator too: a macro path of 32767 characters still fits, one of 32768 is dropped.
constexpr size_t kPathBufferSize = 32768;
constexpr DWORD kSendFlags = 256;


// The active archive when new records may go into it.
CArcDoc* writableArchive() {
    CArcDoc* archive = CArcUtil::GetActiveDoc();
    return archive && !archive->IsReadOnly() ? archive : nullptr;
}

HWND activeFrameChild() {
    // Falls back from the active document window to the main window, and to null when there is
    // neither, so callers must accept a null owner.
    HWND window = docGetActive(nullptr);
    return window ? window : (AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr);
}

}  // namespace arc_insert_source_commands

bool arcInsertPendingItems(CArcDoc* archive, bool direct) {
    CArcDlgInsertSource& source = arcInsertSource();
    // The insertion takes the items from the source, the record dialog
    // for them as the source's mode says.
    const bool made = archive && source.HasPending() &&
                      archive->InsertImage(CArcDlgInsertSource::kNoBuffer, "", direct, nullptr) == 0;
    // Runs whether or not the insertion worked, so items of a failed insertion are not offered
    // again by the next command.
    source.Reset();
    return made;
}

LRESULT CALLBACK arcCmdInsertFromDocuments(tagHOSACMD* command) {
    using namespace arc_insert_source_commands;
    CArcDoc* archive = writableArchive();
    if (HOSAAsksForState(command))
        return archive && docGetCount(DOCTYPE_VIEWPORT, TRUE) > 0 ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!archive) return 0;
    CArcDlgInsertSource& source = arcInsertSource();
    source.SetKind(CArcDlgInsertSource::kBuffers);
    source.SetSelectionSwitch(true);
    // Leaving the dialog without OK answers 2, which keeps a cancel apart from 0 (no writable
    // archive, or nothing inserted) and 1 (records made).
    if (source.ChooseDocuments(CWnd::FromHandle(activeFrameChild()), archive) != IDOK) return 2;
    return arcInsertPendingItems(archive, false) ? 1 : 0;
}

LRESULT CALLBACK arcCmdInsertFromFiles(tagHOSACMD* command) {
    using namespace arc_insert_source_commands;
    CArcDoc* archive = writableArchive();
    if (HOSAAsksForState(command)) return archive ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!archive) return 0;
    // Being a macro call implies a command record, which is why nArgFlags can be read further down
    // without another null test.
    const bool macro = command && HOSAGetArgCount(command) > 0;
    const char* argument = macro ? HOSAGetArgText(command, 0) : nullptr;
    std::string path = argument ? argument : "";
    // An overlong path counts as no path: the dialog then opens without a suggestion, while the
    // variant without a dialog ends with 0.
    if (path.size() >= kPathBufferSize) path.clear();
    const bool withDialog = !macro || (command->nArgFlags & 1);
    CArcDlgInsertSource& source = arcInsertSource();
    // Items left from an earlier use would otherwise be inserted along with the new files.
    source.Reset();
    source.SetKind(CArcDlgInsertSource::kFiles);
    if (!source.EnsureScratchBuffer()) return 0;
    if (withDialog) {
        std::vector<std::string> files;
        // The dialog's preview draws into the scratch buffer. The destination is set back to 0
        // before the result is looked at, so a cancelled dialog leaves no redirection behind.
        prvSetDestFB(source.ScratchBuffer());
        const int chosen = arcOpenImageFiles(path, &files, kFilesTitle);
        prvSetDestFB(0);
        if (!chosen) return chosen;
        for (std::string& file : files) source.AddFile(std::move(file));
        source.SetItemCount(static_cast<int>(source.Files().size()));
        if (source.ItemCount() == 0) return 0;
        source.SetMode(CArcDlgInsertSource::kDialogEach);
        // The mode question is put only for several files; a single one keeps kDialogEach. A
        // negative answer drops the chosen files again.
        if (source.ItemCount() > 1 && source.AskMode(true, archive) < 0) {
            source.Reset();
            return 0;
        }
    } else {
        // A file named relative to where the workbench runs.
        std::error_code error;
        // Both file system calls take an error code and so report failure without throwing. An
        // empty path, a failed conversion and a folder all end in the return of 0 below.
        const std::filesystem::path file = path.empty() ? std::filesystem::path() : std::filesystem::absolute(path, error);
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) return 0;
        source.AddFile(file.lexically_normal().string());
        source.SetItemCount(1);
        source.SetMode(CArcDlgInsertSource::kNoDialog);
    }
    // A macro that names the file files it without asking.
    arcInsertPendingItems(archive, !withDialog);
    return 1;
}

LRESULT arcSendInsertDocuments(LPARAM argument, bool selection) {
    CArcDlgInsertSource& source = arcInsertSource();
    // Kept so that the shared source has the same switch after this call as before it.
    const bool previous = source.SelectionSwitch();
    source.SetSelectionSwitch(selection);
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = arc_insert_source_commands::kInsertDocumentsCommand;
    record.nFlags = arc_insert_source_commands::kSendFlags;
    record.lArgument = argument;
    const LRESULT result = HOSASendCommand(&record);
    source.SetSelectionSwitch(previous);
    return result;
}

int arcOpenImageFiles(const std::string& startPath, std::vector<std::string>* files, UINT titleId) {
    using namespace arc_insert_source_commands;
    if (!files) return 0;
    // Splits at the last separator of either kind: "pics\a.tif" gives the folder "pics" and the
    // name "a.tif", while "a.tif" alone gives an empty folder.
    const size_t cut = startPath.find_last_of("\\/");
    std::string directory = cut == std::string::npos ? "" : startPath.substr(0, cut);
    const std::string name = cut == std::string::npos ? startPath : startPath.substr(cut + 1);
    std::vector<char> folder(directory.begin(), directory.end());
    // Leaves at least two zero bytes after the text and never less than MAX_PATH, because
    // sysMakeCommdlgDir works on the buffer in place. A folder of 300 characters gets 302 bytes.
    folder.resize(std::max<size_t>(folder.size() + 2, MAX_PATH), '\0');
    if (!directory.empty()) sysMakeCommdlgDir(folder.data());
    std::vector<char> chosen(kPathBufferSize, '\0');
    // The dialog reads its suggested name from this buffer and writes the selection back into it.
    // Copying one byte less than its size keeps the last byte zero.
    std::strncpy(chosen.data(), name.c_str(), chosen.size() - 1);
    LPSTR filter = sysGetFileFilterString(nullptr, 0, SYSFF_IMAGE_FILES);
    // Named strings, because the request keeps only pointers to their text and they must live
    // until the dialog closes.
    const std::string title = arcUtil().GetString(titleId), okText = arcUtil().GetString(kFilesOkText);
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = activeFrameChild();
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen.data();
    request.nMaxFile = static_cast<DWORD>(chosen.size());
    request.lpstrInitialDir = folder[0] ? folder.data() : nullptr;
    request.lpstrTitle = title.c_str();
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                    OFN_HIDEREADONLY;
    request.hInstance = dlgGetPreviewInstance();
    request.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_PREVIEW);
    request.lpfnHook = &dlgPreviewHookProc;
    // The button text is set outside the request, so it has to be cleared after the dialog on both
    // outcomes, or a later preview dialog could show it.
    prvSetOKButtonText(okText.c_str());
    const BOOL confirmed = GetOpenFileNameNew(&request);
    prvSetOKButtonText(nullptr);
    if (filter) sysFileFilterFree(filter);
    if (!confirmed) return 0;
    // With multiple selection the buffer may hold a folder followed by separate names, each ended
    // by a zero, so it can't be read as one path.
    CArcUtil::ExpandFileList(chosen.data(), files, true);
    return 1;
}
