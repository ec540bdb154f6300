// The spectrum document: one document for the six spectrum file types,
// working on one slot (the active one unless a save names another), that
// reads and writes the slot by the file's extension.
#include <afx/module_state.h>
#include <afx/commdlg.h>
#include <afx/docmanager.h>
#include <afx/frame.h>
#include <afx/view.h>
#include <afx/winapp.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "document.h"
#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "hosa/module_calls.h"
#include "module.h"
#include "print.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/documents.h"
#include "zylbase/file_types.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylutil/dialog_store.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"
#include "zylutil/recorder.h"
#include "zylutil/system.h"
#include "zylutil/texts.h"

// Ties the framework's documents to the slot table: spectra live in slots, and the document adds
// only a title and a path. The module's documentSlot steers the work: 0xFFFF means the active
// slot, any other value is a one-based slot number. A load enters through openFileByType, which
// opens the matching template, and a save through DoSave; both end in Serialize, which picks a
// reader or writer by extension. vurCreateTemplatesAndWindow must run before documents can be
// opened, and vurReleaseTemplates undoes it.
IMPLEMENT_DYNCREATE(CVurDoc, CDocument)
IMPLEMENT_DYNAMIC(CSpectraDocTemplate, CSnglDocTemplate)

BEGIN_MESSAGE_MAP(CVurDoc, CDocument)
ON_COMMAND(101, &CVurDoc::OnFileOpen)
ON_COMMAND(202, &CVurDoc::OnCopyPicture)
ON_COMMAND(107, &CVurDoc::OnPrint)
ON_COMMAND(110, &CVurDoc::OnQuickPrint)
ON_UPDATE_COMMAND_UI(101, &CVurDoc::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(103, &CVurDoc::OnUpdateSpectrumCommand)
ON_UPDATE_COMMAND_UI(104, &CVurDoc::OnUpdateSpectrumCommand)
ON_UPDATE_COMMAND_UI(107, &CVurDoc::OnUpdateSpectrumCommand)
ON_UPDATE_COMMAND_UI(110, &CVurDoc::OnUpdateSpectrumCommand)
ON_UPDATE_COMMAND_UI(202, &CVurDoc::OnUpdateSpectrumCommand)
END_MESSAGE_MAP()

namespace spectra_document {

// The file types: extension string, host type, description, directions.
struct FileType {
    // A string id from 1130 to 1139. extensionId searches this range, and the switches in
    // Serialize and vurReadSpectrumFile use the same numbers.
    UINT extension;
    WORD type;
    UINT description;
    DWORD directions;
};
// The ids are ordered by direction: 1130 to 1135 can be loaded and 1136 to 1139 are only written.
// Callers of extensionId rely on this when they pass 1135 as the limit for readable types.
constexpr FileType kTypes[] = {
    {1135, 235, 1108, SYSFT_LOAD | SYSFT_SAVE}, {1130, 200, 1100, SYSFT_LOAD | SYSFT_SAVE},
    {1131, 201, 1101, SYSFT_LOAD | SYSFT_SAVE}, {1132, 202, 1102, SYSFT_LOAD | SYSFT_SAVE},
    {1133, 206, 1102, SYSFT_LOAD | SYSFT_SAVE}, {1134, 226, 1107, SYSFT_LOAD},
    {1136, 51, 1103, SYSFT_SAVE},               {1137, 204, 1104, SYSFT_SAVE},
    {1138, 3, 1105, SYSFT_SAVE},                {1139, 12, 1106, SYSFT_SAVE},
};

// The six templates: resource id and the file type each opens.
constexpr struct {
    // The order matters: vurCreateTemplatesAndWindow fills the module's template list in this
    // sequence and openFileByType looks a template up by its position here. The first entry also
    // serves new, untitled documents.
    UINT resource;
    WORD type;
} kTemplates[] = {{1001, 200}, {1006, 201}, {1008, 202}, {1009, 206}, {1013, 226}, {1014, 235}};

// Static because the records of the loadable types carry its address.
tagSYSFILECALLBACKS g_callbacks{};
tagDLGPOS g_savePosition{};
// The filter last confirmed in each direction, used when the proposed path matches no filter.
int g_openFilter = 1, g_saveFilter = 1;

// The result includes the dot. A dot in a folder name does not count: "/data.v1/scan" gives an
// empty string, "/data/scan.csv" gives ".csv". A null path also gives an empty string.
std::string extensionOf(const char* path) {
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return dot && (!slash || dot > slash) ? dot : "";
}

// The index of the document's slot: the active one for 0xFFFF.
WORD documentIndex() {
    // documentSlot counts from one and the index from zero, so slot 3 becomes index 2.
    const WORD slot = spectra::module().documentSlot;
    return slot == 0xFFFF ? vurActiveIndex() : static_cast<WORD>(slot - 1);
}

// The string id (1130 to 1139) whose extension the path has; 0 for none.
UINT extensionId(const char* path, UINT last) {
    // Case is ignored, and the caller's limit decides which types count: 1135 admits the readable
    // ones, 1139 the export formats too.
    const std::string extension = extensionOf(path);
    for (UINT id = 1130; id <= last; ++id)
        if (!extension.empty() && strcasecmp(extension.c_str(), vurLoadString(id)) == 0) return id;
    return 0;
}

// Tells whether the current operation concerns the spectrum on display. SetPathName asks this so
// that saving a background slot does not rename the window.
bool showsSlot() {
    const WORD slot = spectra::module().documentSlot;
    return slot == 0xFFFF || slot == vurActiveIndex() + 1;
}

// Registered as the open callback of the loadable types. Slot 0 stands for the active slot; the
// answer is 1 only if a template really opened the file.
DWORD CALLBACK openFileByType(LPCSTR path, WORD slot, DWORD type) {
    const WORD previous = spectra::module().documentSlot;
    // Serialize has no slot parameter, so the target travels through the module state for the
    // length of this call.
    spectra::module().documentSlot = slot ? slot : 0xFFFF;
    CDocument* opened = nullptr;
    for (const auto& t : kTemplates) {
        if (t.type != type) continue;
        size_t i = static_cast<size_t>(&t - kTemplates);
        if (i < spectra::module().templates.size()) opened = spectra::module().templates[i]->OpenDocumentFile(path, TRUE);
    }
    // Put back after a failed open as well; otherwise later saves and title changes would go to
    // the slot of this load.
    spectra::module().documentSlot = previous;
    return opened ? 1 : 0;
}

// Answers 1 for a type that is not a spectrum and 0 once handled. Mode 0 reads the stored folders
// into paths, any other mode writes them.
DWORD CALLBACK recentDirectories(const tagSYSFILETYPE* type, LPSTR paths, DWORD mode) {
    if (!type || type->wKind != SYSFT_KIND_SPECTRUM) return 1;
    if (mode == 0)
        appGetProfilePaths("SYSTEM", vurLoadString(2001), "", paths, 260, 0);
    else
        appWriteProfilePaths("SYSTEM", vurLoadString(2001), paths, 0);
    return 0;
}

// The initial folder of the module's dialogs.
std::string initialFolder(const CString& path, DWORD groupFlags) {
    const std::string p = path.GetString();
    if (!p.empty() && p[0] == '/') {
        const size_t slash = p.rfind('/');
        // For a file directly under the root the slash itself must stay: "/scan.csv" gives "/",
        // while "/data/scan.csv" gives "/data".
        return p.substr(0, slash == 0 ? 1 : slash);
    }
    char folder[MAX_PATH] = "";
    sysGetDlgDir(200, groupFlags, folder, sizeof folder);
    return sysMakeCommdlgDir(folder);
}

// The document's file for the readers and writers while it lives.
class FileScope {
public:
    // The destructor also runs when an exception ends the load or save, so no stale name remains.
    // It empties the name instead of restoring an earlier one, so two scopes must not be nested.
    explicit FileScope(LPCSTR path) { spectra::module().documentFile = path ? path : ""; }
    ~FileScope() { spectra::module().documentFile.clear(); }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
};

}  // namespace spectra_document

// ---- the document slot and the document as the slot table sees it

void vurResetDocument() {
    if (spectra::module().templates.empty()) return;
    // A null path asks the template for a new document instead of opening a file.
    spectra::module().templates[0]->OpenDocumentFile(nullptr, TRUE);
}

void vurSetDocumentTitle(const char* title, const char* path) {
    CDocument* doc = spectra::module().document;
    if (!doc) return;
    doc->SetTitle(title);
    if (path) {
        // The qualified call bypasses CVurDoc::SetPathName, which would build a title of its own
        // from the active slot. An empty path is replaced by the title; a null path leaves the
        // path name alone.
        static_cast<CVurDoc*>(doc)->CDocument::SetPathName(path[0] ? path : title, FALSE);
        // The base class derives a title from the path it is given, so the wanted title has to be
        // set again.
        doc->SetTitle(title);
    }
}

// Unlike vurSetDocumentTitle this makes the virtual call, so the recent-file and slot rules of
// CVurDoc::SetPathName apply.
void vurSetDocumentPath(const char* path, BOOL addToRecent) {
    if (CDocument* doc = spectra::module().document) doc->SetPathName(path, addToRecent);
}

// ---- CVurDoc

// The templates' shared slot lets go of a document that goes.
CVurDoc::~CVurDoc() {
    // The comparison protects a newer document that may already occupy the shared pointer.
    if (spectra::module().document == this) spectra::module().document = nullptr;
}

// The archive only supplies the file; the readers and writers work on the CFile directly and take
// a zero-based index. Every failure leaves by a user exception, which makes the framework abandon
// the load or save.
void CVurDoc::Serialize(CArchive& ar) {
    namespace sd = spectra_document;
    CFile* file = ar.GetFile();
    // Settles the archive's buffer first, so that the file position is right for code that goes
    // past the archive.
    ar.Flush();
    const std::string path = vurFileName(*file);
    WORD index = sd::documentIndex();
    BOOL done = FALSE;
    if (ar.IsStoring()) {
        tagSPCSLOT* slot = vurSlot(index);
        if (slot && slot->locked && slot->xDomain) AfxThrowUserException();
        switch (sd::extensionId(path.c_str(), 1139)) {
        case 1130: done = vurWriteOldNativeFile(*file, index); break;
        case 1131: done = vurWriteStampedFile(*file, index); break;
        case 1132:
        case 1133: done = vurWriteEmsaFile(*file, index); break;
        case 1135: done = vurWriteNativeFile(*file, index); break;
        case 1136: done = vurExportWmf(*file, index); break;
        case 1137: done = vurExportEmf(*file, index); break;
        case 1138: done = vurExportCsv(*file, index); break;
        case 1139: done = vurExportXls(*file, index); break;
        default: break;  // no type, or the dated text, which is only read
        }
    } else {
        WORD number = 0;
        // A slot number from the multi-load buffer takes precedence over documentSlot. It counts
        // from one, and 0 means the active slot.
        if (vurGetMultiLoadBuffer(&number)) index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
        // The protection check takes the one-based number and must come before the reader, which
        // would overwrite the slot.
        if (vurIsProtected(static_cast<WORD>(index + 1))) {
            vurProtectedWarning(nullptr, static_cast<WORD>(index + 1));
            AfxThrowUserException();
        }
        done = vurReadSpectrumFile(*file, index);
    }
    // The framework regards a user exception as already reported and shows no message of its own.
    if (!done) AfxThrowUserException();
}

BOOL vurReadSpectrumFile(CFile& file, WORD index) {
    // The limit 1135 turns export-only extensions such as those of 1136 to 1139 into 0, so they
    // are refused here.
    switch (spectra_document::extensionId(vurFileName(file).c_str(), 1135)) {
    case 1130: return vurReadOldNativeFile(file, index);
    case 1131: return vurReadStampedFile(file, index);
    case 1132:
    case 1133: return vurReadEmsaFile(file, index);
    case 1134: return vurReadDatedFile(file, index);
    case 1135: return vurReadNativeFile(file, index);
    default: return FALSE;
    }
}

// The recent list is updated for any slot, but the document's path and title change only if the
// operation concerns the active slot. The title always comes from the active slot's header and
// number, not from the file name.
void CVurDoc::SetPathName(LPCSTR path, BOOL addToRecent) {
    namespace sd = spectra_document;
    const bool shows = sd::showsSlot();
    const tagSPCSLOT* active = vurActiveSlot();
    const char* title = vurFormatFrameTitle(active ? active->header.title : "", vurActiveIndex() + 1u);
    if (path && *path) {
        if (addToRecent && sd::extensionId(path, 1135)) menuAddToRecentFileList(path, 0);
        if (shows) {
            std::string cut(path);
            // Leaves room for the terminating zero in a MAX_PATH buffer of 260 characters.
            if (cut.size() > 259) cut.resize(259);
            // FALSE because the recent list was already handled above. The base class also changes
            // the title, hence the SetTitle after it.
            CDocument::SetPathName(cut.c_str(), FALSE);
            SetTitle(title);
        }
    } else if (shows) {
        m_strPathName.Empty();
        SetTitle(title);
    }
}

BOOL CVurDoc::IsModified() {
    // The modified state lives in the slot, not in the framework's own flag, so each spectrum
    // keeps its own. An empty slot counts as unmodified.
    const tagSPCSLOT* slot = vurSlot(spectra_document::documentIndex());
    return slot && slot->inUse && slot->modified ? TRUE : FALSE;
}

void CVurDoc::SetModifiedFlag(BOOL modified) {
    const WORD index = spectra_document::documentIndex();
    tagSPCSLOT* slot = vurSlot(index);
    if (!slot || !slot->inUse) return;
    slot->modified = modified ? 1 : 0;
    // Mirrors the flag in the graph list, which numbers its entries from one; the two would drift
    // apart if the slot were changed alone.
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(index + 1), TBPROP_FLAG, slot->modified, 0);
}

void CVurDoc::DeleteContents() { CDocument::DeleteContents(); }
BOOL CVurDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }
BOOL CVurDoc::OnOpenDocument(LPCSTR path) {
    // Must outlive the base call, because Serialize and the readers run inside it.
    spectra_document::FileScope file(path);
    return CDocument::OnOpenDocument(path) ? TRUE : FALSE;
}

BOOL CVurDoc::OnSaveDocument(LPCSTR path) {
    spectra_document::FileScope file(path);
    return CDocument::OnSaveDocument(path) ? TRUE : FALSE;
}
void CVurDoc::OnCloseDocument() { CDocument::OnCloseDocument(); }
BOOL CVurDoc::SaveModified() { return CDocument::SaveModified() ? TRUE : FALSE; }

BOOL CVurDoc::DoFileSave() {
    const tagSPCSLOT* slot = vurSlot(spectra_document::documentIndex());
    // The document's path belongs to the active slot, so a save of another slot has to take the
    // path stored in that slot.
    std::string path = spectra::module().documentSlot == 0xFFFF ? GetPathName().GetString() : (slot ? slot->path : "");
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(path.c_str());
    // A missing or read-only file cannot simply be saved again; the null path makes DoSave ask for
    // a name.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) return DoSave(nullptr, TRUE);
    return DoSave(path.c_str(), TRUE);
}

// With replace the document takes over the new name; without it a copy is written and the name
// stays. Returns FALSE after a cancelled dialog or a failed write.
BOOL CVurDoc::DoSave(LPCSTR path, BOOL replace) {
    namespace sd = spectra_document;
    CString name = path ? path : "";
    // Only an absolute path with an extension is used unasked. "/data/scan.csv" qualifies,
    // "scan.csv" and "/data/scan" lead to the dialog.
    const bool given = path && *path && !sd::extensionOf(path).empty() && path[0] == '/';
    if (!given) {
        const tagSPCSLOT* slot = vurSlot(sd::documentIndex());
        name = spectra::module().documentSlot == 0xFFFF ? GetPathName() : CString(slot ? slot->path : "");
        if (replace && name.IsEmpty()) {
            char title[SPC_TITLE + 1] = "";
            vurCopyText(title, spectra::module().documentSlot == 0xFFFF ? GetTitle().GetString()
                                                                        : (slot ? slot->header.title : ""));
            // A spectrum never saved has no path, so its title is turned into a proposed file
            // name.
            name = utlCvtTitleToFileName(title);
        }
        if (!vurFileDialog(name, replace ? 1351 : 61444, 0x804, FALSE)) return FALSE;
    }
    BeginWaitCursor();
    const WORD documentSlot = spectra::module().documentSlot;
    const CFrameWnd* frame = spectra::module().frame;
    const DWORD answer = sysSaveFileType(name, frame ? frame->m_hWnd : nullptr, documentSlot, 0x2000080, 0);
    // The framework writes beside the file and moves the result over it, so
    // a failed save leaves an existing file as it was: nothing to delete.
    if (answer == 5 && !OnSaveDocument(name)) {
        EndWaitCursor();
        return FALSE;
    }
    if (replace) SetPathName(name, TRUE);
    EndWaitCursor();
    return TRUE;
}

void CVurDoc::OnUpdateAlways(CCmdUI* ui) { ui->Enable(TRUE); }

void CVurDoc::OnUpdateSpectrumCommand(CCmdUI* ui) {
    // The check takes a one-based slot number, hence the increment.
    ui->Enable(vurCheckSourceSlot(static_cast<WORD>(vurActiveIndex() + 1), true, true));
}

void CVurDoc::OnFileOpen() {
    tagHOSACMD info{};
    const BOOL running = HOSAGetOnCommandInfo(101, &info);
    RECT button{};
    // The drop-down part of the button opens a menu below it; any other way in runs the open
    // command. Without a button rectangle there is nowhere to place the menu, so the command runs
    // as well.
    if (running && (info.nFlags & HOSACMD_DROPDOWN) && HOSAGetButtonRectOfCommand(&info.button, &button, nullptr)) {
        recMarkAsRecorded(TRUE);
        HOSATrackMenu(20028, nullptr, button.left, button.bottom, 0, 0, 0x4000);
        HOSASetCommandReturnValue(101, 1, 1);
        return;
    }
    // A message-map handler returns nothing, so the command's result is handed to the caller this
    // way.
    HOSASetCommandReturnValue(101, vurCmdFile(running ? &info : nullptr), 1);
}

void CVurDoc::OnPrint() { vurPrintDocument(TRUE); }
void CVurDoc::OnQuickPrint() { vurPrintDocument(FALSE); }

void CVurDoc::OnCopyPicture() {
    HENHMETAFILE metafile = vurCreateEnhanceMetaFile(vurActiveIndex());
    if (!metafile) {
        vurWarning(nullptr, 3006, MB_OK | MB_ICONSTOP);
        return;
    }
    CView* view = spectra::module().view;
    if (!OpenClipboard(view ? view->m_hWnd : nullptr)) {
        // Until SetClipboardData succeeds the metafile is ours, so it has to be deleted when the
        // clipboard cannot be opened.
        DeleteEnhMetaFile(metafile);
        return;
    }
    EmptyClipboard();
    // From here the system owns the handle; deleting it would destroy the picture on the
    // clipboard.
    SetClipboardData(CF_ENHMETAFILE, metafile);
    CloseClipboard();
}

// ---- the open command and the module's file dialog

LRESULT vurCmdFile(tagHOSACMD* command) {
    // A state query has to be answered before anything is loaded or shown.
    if (command && (command->nFlags & HOSACMD_QUERYSTATE)) return HOSASTATE_ENABLED;
    CString path;
    LPCSTR argument = HOSAGetArgText(command, 0);
    if (argument && *argument && std::strlen(argument) < MAX_PATH) {
        char full[MAX_PATH] = "";
        if (sysCvtToLongFileName(argument, full, sizeof full)) path = full;
        // With bit 1 of the argument flags set, the path is not loaded at once but only preselects
        // the file in the dialog.
        if (!path.IsEmpty() && !(command->nArgFlags & 1)) return docLoad(path, 0);
    }
    return vurFileDialog(path, 1350, 0x1204, TRUE) ? 1 : 2;
}

// The two directions end differently: opening loads the chosen files here and leaves path
// unchanged, saving writes nothing and returns the chosen name in path.
BOOL vurFileDialog(CString& path, UINT titleId, DWORD flags, BOOL open) {
    namespace sd = spectra_document;
    spectra::ResourceScope resources;
    const DWORD group = open ? 0x14000C0 : 0x2400080;
    char* filter = sysGetGroupFilterString(group);
    if (!filter) {
        OutOfMemoryError();
        return FALSE;
    }
    CString name = path;
    int index = sysGetFilterIndexOfFile(group, path);
    if (index > 0) {
        const std::string extension = sd::extensionOf(path);
        // The matching filter stands for the extension, so it is cut from the proposed name:
        // "/data/scan.csv" becomes "/data/scan".
        name = path.Left(path.GetLength() - static_cast<int>(extension.size()));
    } else {
        index = open ? sd::g_openFilter : sd::g_saveFilter;
    }
    const std::string file = name.GetString();
    const size_t slash = file.rfind('/');
    // Only the last path component is proposed, as the folder is passed separately through
    // m_strInitialDir.
    CFileDialog dialog(open, nullptr, slash == std::string::npos ? file.c_str() : file.substr(slash + 1).c_str(),
                       open ? (flags | OFN_EXPLORER) : (flags | 0x16), filter);
    std::free(filter);
    if (open) dialog.m_ofn.lStructSize = dlgGetOpenFileNameSize();
    dialog.m_nFilterIndex = index;
    dialog.m_strTitle = vurLoadString(titleId);
    dialog.m_strInitialDir = sd::initialFolder(path, open ? 0x1000080 : 0x2000080).c_str();
    if (!open) dlgRestorePos(dialog.m_hWnd, &sd::g_savePosition);
    const INT_PTR result = dialog.DoModal();
    if (!open && ::IsWindow(dialog.m_hWnd)) dlgSavePos(dialog.m_hWnd, &sd::g_savePosition);
    if (result != IDOK) return FALSE;
    if (open) {
        sd::g_openFilter = dialog.m_nFilterIndex;
        std::string buffer;
        for (POSITION pos = dialog.GetStartPosition(); pos;) {
            buffer += dialog.GetNextPathName(pos).GetString();
            buffer += '\0';
        }
        // The second zero ends the list. Two files give "/a/x", zero, "/a/y", zero, zero, and the
        // loop below stops at the empty string.
        buffer += '\0';
        // One full path a file: each goes as a buffer of its own.
        int loaded = 1;
        for (const char* at = buffer.c_str(); *at; at += std::strlen(at) + 1) {
            std::string one(at);
            one += '\0';
            // A file that fails does not stop the others; it only turns the overall answer to
            // FALSE.
            if (dlgLoadFiles(one.c_str(), 0x10000) != 1) loaded = 0;
        }
        return loaded == 1;
    }
    sd::g_saveFilter = dialog.m_nFilterIndex;
    path = dialog.GetPathName();
    // A file of unknown type has no folder entry to update.
    if (const WORD type = sysGetFileType(path)) {
        const std::string chosen = path.GetString();
        sysSetDlgDir(type, 0x2000080, chosen.substr(0, chosen.rfind('/')).c_str());
    }
    return TRUE;
}

// ---- templates and the file types

CSpectraDocTemplate::CSpectraDocTemplate(UINT resourceId, CDocument** document)
    : CSnglDocTemplate(resourceId, RUNTIME_CLASS(CVurDoc), RUNTIME_CLASS(CVurFrm), RUNTIME_CLASS(CVurView), document) {}

void CSpectraDocTemplate::SetDefaultTitle(CDocument* document) {
    CString name;
    if (GetDocString(name, docName) && !name.IsEmpty()) {
        char title[300];
        // The number is fixed at 1 and does not count up, since there is a single document.
        std::snprintf(title, sizeof title, "%s%d", name.GetString(), 1);
        document->SetTitle(title);
        return;
    }
    document->SetTitle(vurFormatFrameTitle(vurLoadString(1004), vurActiveIndex() + 1u));
}

BOOL vurRegisterFileTypes() {
    namespace sd = spectra_document;
    sd::g_callbacks = tagSYSFILECALLBACKS{};
    sd::g_callbacks.pfnOpenFile = &sd::openFileByType;
    sd::g_callbacks.pfnRecentDirs = &sd::recentDirectories;
    for (const sd::FileType& t : sd::kTypes) {
        tagSYSFILETYPE record{};
        record.wType = t.type;
        record.wKind = SYSFT_KIND_SPECTRUM;
        record.dwFlags = t.directions | SYSFT_ALWAYS;
        record.dwExtensionID = t.extension;
        record.dwDescriptionID = t.description;
        record.hInstance = spectra::resources();
        // Save-only types get no callbacks: there is no template that could open them.
        record.pCallbacks = (t.directions & SYSFT_LOAD) ? &sd::g_callbacks : nullptr;
        sysRegisterFileType(&record, -1);
    }
    // A further record that stands for the spectrum types together; it has a description but no
    // extension.
    tagSYSFILETYPE group{};
    group.wType = 205;
    group.wKind = SYSFT_KIND_SPECTRUM;
    group.dwFlags = 0x210000C0;
    group.dwDescriptionID = 1109;
    group.hInstance = spectra::resources();
    sysRegisterFileType(&group, SYSFT_KIND_SPECTRUM);
    return TRUE;
}

BOOL vurCreateTemplatesAndWindow() {
    namespace sd = spectra_document;
    spectra::ModuleState& m = spectra::module();
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    {
        spectra::ResourceScope resources;
        for (const auto& t : sd::kTemplates) {
            // All templates share one document pointer, so whichever type is opened, the module
            // finds the current document in the same place.
            auto* docTemplate = new CSpectraDocTemplate(t.resource, &m.document);
            app->AddDocTemplate(docTemplate);
            m.templates.push_back(docTemplate);
        }
    }
    if (!vurRegisterFileTypes()) return FALSE;
    CDocument* document = m.templates[0]->OpenDocumentFile(nullptr, TRUE);
    // Opening the untitled document also has to produce the frame; without it there is no window
    // to show.
    if (!document || !m.frame) return FALSE;
    const int iconic = appGetProfileInt("Spectra", "Iconic", 1, 0);
    m.frame->ShowWindow(iconic ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    // Greys the close entry, so the user can minimize the window but not close it while the module
    // is in use.
    if (HMENU system = ::GetSystemMenu(m.frame->m_hWnd, FALSE))
        ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

void vurReleaseTemplates() {
    spectra::ModuleState& m = spectra::module();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pDocManager) {
        // The spectrum window goes first: its document belongs to the first
        // template. Templates the application no longer has were deleted
        // with its document manager.
        if (m.frame && ::IsWindow(m.frame->m_hWnd)) m.frame->DestroyWindow();
        for (CMultiDocTemplate* t : m.templates) {
            if (app->m_pDocManager->RemoveDocTemplate(t)) delete t;
        }
    }
    // An empty list also makes a later vurResetDocument do nothing instead of using a deleted
    // template.
    m.templates.clear();
    sysUnregisterFileTypes(spectra::resources());
}
