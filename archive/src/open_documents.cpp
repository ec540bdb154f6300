/*
 * Opens files as documents, by file type: images go to image buffers, spectra to graph slots, and
 * other kinds through docLoad, after a question unless they are plain text. An ArcOpenRequest
 * travels through a series of files and carries the next buffer and slot, so one file does not
 * land on the one before it. Around this core lie the lookup of a record's document folder, the
 * file chooser with its hook, and the command that lets the user pick documents of the current
 * record and opens them.
 */
#include "open_documents.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <afx/commdlg.h>
#include "attached_documents.h"
#include "document.h"
#include "load_guard.h"
#include "hosa/commands.h"
#include "kpx/views.h"
#include "record_files.h"
#include "texts.h"
#include "thumbnail_drawing.h"
#include "util.h"
#include "vault.h"
#include "zylbase/file_types.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylmain/documents.h"
#include "zylgal/requests.h"
#include "zylutil/dialog_store.h"
#include "zylutil/keys.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"
#include "zylutil/property_sheets.h"
#include "zylutil/windows.h"

IMPLEMENT_DYNAMIC(CArcDlgDocumentList, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgDocumentList, CDialog)
ON_LBN_SELCHANGE(1000, &CArcDlgDocumentList::OnSelectionChange)
END_MESSAGE_MAP()

CArcDlgDocumentList::CArcDlgDocumentList(CWnd* parent) : CDialog(166u, parent) {}

BOOL CArcDlgDocumentList::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& text : texts)
        ::SendDlgItemMessage(m_hWnd, 1000, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Sets the OK button for the initial state, as filling the list sends no selection change.
    OnSelectionChange();
    return TRUE;
}

void CArcDlgDocumentList::OnSelectionChange() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ::SendDlgItemMessage(m_hWnd, 1000, LB_GETSELCOUNT, 0, 0) > 0);
}

// The texts member is both input and result: it holds the whole list before the dialog runs and
// only the selected entries after OK. With nothing selected the dialog stays open.
void CArcDlgDocumentList::OnOK() {
    std::vector<std::string> chosen;
    for (size_t i = 0; i < texts.size(); ++i)
        if (::SendDlgItemMessage(m_hWnd, 1000, LB_GETSEL, i, 0) > 0) chosen.push_back(texts[i]);
    if (chosen.empty()) return;
    texts = std::move(chosen);
    checkOut = ::SendDlgItemMessage(m_hWnd, 1001, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}

bool arcSkipUsedImageBuffers() {
    return appGetProfileInt(arcUtil().GetString(4000).c_str(), "SkipImageBuffers", 0, 3) != 0;
}

namespace arc_open_documents {

constexpr WORD kImageKind = 0, kSpectrumKind = 4, kUnknownKind = 11;
constexpr UINT kNoFreeBuffer = 3991, kOpenOtherKind = 3987;

// The values 0, 255 and 0xFFFF all count as no buffer, and callers then fall back to another
// choice.
bool isBuffer(WORD buffer) { return buffer != 0 && buffer != 255 && buffer != 0xFFFF; }

// Plain text only shows: the text kinds open without a question.
bool isPlainText(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A dot followed by a separator belongs to a folder: "/data.txt/readme" has no extension and
    // is not plain text.
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return false;
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".txt" || extension == ".csv" || extension == ".log";
}

// The image buffer the next image goes to; 0 after message 3991.
WORD nextImageBuffer(ArcOpenRequest& request) {
    // Order of choice: the buffer carried by the request, the one viewGetImage(0) names, then a
    // free one. If used buffers are to be skipped, the choice is passed through the search for a
    // free buffer once more.
    WORD buffer = request.imageBuffer;
    if (!isBuffer(buffer)) {
        buffer = viewGetImage(0);
        if (!isBuffer(buffer)) buffer = arcFindFreeImageBuffer(1);
    }
    if (buffer != 0 && request.skipUsedBuffers) buffer = arcFindFreeImageBuffer(buffer);
    if (!isBuffer(buffer)) {
        arcMessageBox(kNoFreeBuffer, nullptr, MB_ICONSTOP, IDOK);
        return 0;
    }
    return buffer;
}

int openImage(ArcOpenRequest& request, const std::string& path) {
    const WORD buffer = nextImageBuffer(request);
    if (buffer == 0) return -1;
    {
        // A document image is kept out of the recent files like the record's
        // own image, but only the record's image learns the record's link.
        CArcLoadGuard guard(request.archive, request.recordImage ? CArcLoadGuard::kLoad : CArcLoadGuard::kSave);
        if (!imgLoadTitled(buffer, path.c_str())) return -1;
    }
    opSetDisplay(buffer);
    // The next image goes one buffer further: after 3 the request holds 4. After 254 it holds 255,
    // which isBuffer refuses, so the next image chooses its buffer afresh.
    request.imageBuffer = static_cast<WORD>(buffer + 1);
    ++request.imagesLoaded;
    return kImageKind;
}

int openSpectrum(ArcOpenRequest& request, const std::string& path) {
    // Falls back from the request's slot to the current graph slot, then to slot 1.
    WORD slot = request.spectrumSlot;
    if (!isBuffer(slot)) slot = tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT);
    if (!isBuffer(slot)) slot = 1;
    if (!arcLoadSpectrumFile(path, slot)) return -1;
    // Reached only after a successful load, so a failed file changes neither the current graph nor
    // the request's next slot.
    tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, slot);
    request.spectrumSlot = static_cast<WORD>(slot + 1);
    return kSpectrumKind;
}

}  // namespace arc_open_documents

bool arcLoadSpectrumFile(const std::string& path, WORD slot) {
    // The spectrum module reads a file into the slot a load names; without
    // one, into the active slot.
    const WORD named = sysSetMultiLoadBuffer(slot);
    const BOOL loaded = docLoad(path.c_str(), slot);
    // The earlier setting is put back whether or not the load worked, so later loads do not
    // inherit this slot.
    sysSetMultiLoadBuffer(named);
    return loaded != FALSE;
}

// Returns the document kind on success, -1 when the load failed and -2 when the user declined.
// Callers working through several files stop only at -1.
int arcOpenDocumentFile(ArcOpenRequest& request, const std::string& path) {
    using namespace arc_open_documents;
    arc::ResourceScope resources;
    const WORD kind = sysFileToMDIType(0, path.c_str(), 0);
    if (kind == kImageKind) return openImage(request, path);
    if (kind == kSpectrumKind) return openSpectrum(request, path);
    // A file from a shared archive that is no plain text may be anything:
    // it opens as a document only when the user wants it.
    if (!isPlainText(path) &&
        arcMessageWithText(kOpenOtherKind, path, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) != IDYES)
        return -2;
    if (!docLoad(path.c_str(), 0)) return -1;
    return kind;
}

int arcOpenDocumentFile(const std::string& path, bool next) {
    ArcOpenRequest request;
    request.archive = CArcUtil::GetActiveDoc();
    request.skipUsedBuffers = arcSkipUsedImageBuffers();
    const WORD shown = viewGetImage(0);
    // Starting after the shown image keeps it on screen's buffer from being reused: with 5 shown,
    // the file goes to 6. Without a usable shown buffer the normal choice applies.
    if (next && arc_open_documents::isBuffer(shown)) request.imageBuffer = static_cast<WORD>(shown + 1);
    return arcOpenDocumentFile(request, path);
}

// Returns 2 when the record has no documents to open or its count cannot be read, -1 when the
// folder lookup or a load fails or the user presses Escape, and 0 at the end of the list.
int arcOpenRecordDocuments(ArcOpenRequest& request, int position, int recordId) {
    CArcDoc* doc = request.archive;
    const std::string countColumn = doc->GetFieldName(11, true);
    int count = 0;
    if (doc->FindFieldIndex(11) < 0 || dbMoveTo(doc->Images(), position) != 0 ||
        dbIsNullValue(doc->Images(), countColumn.c_str()) != 0 ||
        dbGetField(doc->Images(), countColumn.c_str(), &count) != 0 || count <= 0)
        return 2;
    std::string folder;
    // The folder lookup reads fields of the recordset's current row, so it relies on the move to
    // this position made above.
    if (!arcRecordDocumentsFolder(doc, recordId, &folder)) return -1;
    std::error_code error;
    std::vector<std::string> files;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Lock and temporary files of other programs.
        if (entry.is_regular_file(error) && name.rfind("~$", 0) != 0) files.push_back(entry.path().string());
    }
    // Directory iteration has no defined order; sorting makes the sequence of files, and so their
    // buffers, repeatable.
    std::sort(files.begin(), files.end());
    const CUtlEatKey escape(VK_ESCAPE);
    for (const std::string& file : files) {
        // A file the user declined returns -2 and does not end the run.
        if (arcOpenDocumentFile(request, file) == -1) return -1;
        if (utlKeyPressed(VK_ESCAPE)) return -1;
    }
    return 0;
}

bool arcRecordDocumentsFolder(CArcDoc* doc, int recordId, std::string* folder) {
    const HDBRECORDSET rs = doc->Images();
    char source[11] = {};
    int number = recordId;
    std::string archiveId = doc->ArchiveId();
    // When the row names a source archive and a record number, the folder is built from those two
    // instead of this archive and recordId. The volume location is still looked up with recordId.
    if (dbGetField(rs, doc->GetFieldName(12, true).c_str(), source, 11) == 0 && source[0] &&
        dbGetField(rs, doc->GetFieldName(13, true).c_str(), &number) == 0)
        archiveId = source;
    std::string location;
    if (CArcImgFiles::HandleGetSafeVolLocation(&location, doc, recordId) != 0) return false;
    *folder = CArcUtil::JoinPath(location, CArcImgFiles::GetRecordFolder(archiveId, doc, number, true).c_str());
    return true;
}

namespace arc_open_documents {

// The title of the dialog that opens a record's documents; every other
// title shares one saved position and help topic.
constexpr UINT kOpenDocumentsTitle = 3803;
constexpr DWORD kOpenDocumentsHelp = 32070, kOtherFilesHelp = 32067;
// The file types offered: every type that loads, with the groups.
constexpr DWORD kChooseFileTypes = 0x1400040;

// What the hook of one dialog keeps: where the dialog goes and its help.
struct ChooserPlace {
    // Points to storage that outlives the dialog, so a saved position is there for the next one.
    tagDLGPOS* position;
    DWORD help;
};

ChooserPlace chooserPlace(UINT titleId) {
    // The positions are static and last as long as the module is loaded: one for title 3803, one
    // shared by all other titles.
    static tagDLGPOS openDocuments{}, otherFiles{};
    return titleId == kOpenDocumentsTitle ? ChooserPlace{&openDocuments, kOpenDocumentsHelp}
                                          : ChooserPlace{&otherFiles, kOtherFilesHelp};
}

// The chooser's hook: the dialog comes back where it was left, files may be
// dropped on it, and its Help button opens the dialog's topic.
UINT_PTR CALLBACK chooserHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    // An Explorer-style dialog gives its hook a child window; the dialog to move and to accept
    // files is that window's parent.
    const HWND chooser = ::GetParent(hook);
    switch (message) {
        case WM_INITDIALOG:
            ::SetWindowLongPtr(hook, GWLP_USERDATA, reinterpret_cast<const OPENFILENAME*>(lParam)->lCustData);
            return TRUE;
        case WM_NOTIFY: {
            const auto* place = reinterpret_cast<const ChooserPlace*>(::GetWindowLongPtr(hook, GWLP_USERDATA));
            const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
            // The user data is zero until WM_INITDIALOG has stored the place.
            if (!place) return 0;
            // The system sends CDN_INITDONE after it has arranged the dialog's controls, so the
            // position is restored only then.
            if (notify->hdr.code == CDN_INITDONE) {
                dlgRestorePos(chooser, place->position);
                ::DragAcceptFiles(chooser, TRUE);
            } else if (notify->hdr.code == CDN_HELP) {
                ShowHelp(1, place->help);
            }
            return 0;
        }
        case WM_DESTROY:
            if (const auto* place = reinterpret_cast<const ChooserPlace*>(::GetWindowLongPtr(hook, GWLP_USERDATA)))
                dlgSavePos(chooser, place->position);
            return 0;
        default:
            return 0;
    }
}

}  // namespace arc_open_documents

bool arcChooseFiles(const std::string& initialPath, std::vector<std::string>* files, UINT titleId, UINT okTextId,
                    bool noChangeDir) {
    using namespace arc_open_documents;
    arc::ResourceScope resources;
    char* filter = sysGetGroupFilterString(kChooseFileTypes);
    if (!filter) {
        OutOfMemoryError();
        return false;
    }
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_SHOWHELP |
                           OFN_ENABLEHOOK | (noChangeDir ? OFN_NOCHANGEDIR : 0),
                       filter, CWnd::FromHandle(utlGetActiveFrameChild()));
    // The dialog holds its own copy of the filter text by now.
    std::free(filter);
    ChooserPlace place = chooserPlace(titleId);
    dialog.m_ofn.lStructSize = dlgGetOpenFileNameSize();
    dialog.m_ofn.lpfnHook = &chooserHook;
    // The hook keeps this address of a local variable, which is valid because DoModal returns
    // before the function ends.
    dialog.m_ofn.lCustData = reinterpret_cast<LPARAM>(&place);
    dialog.m_strTitle = arcUtil().GetString(titleId).c_str();
    if (okTextId) dialog.m_strOkText = arcUtil().GetString(okTextId).c_str();
    // The initial path is split at its last separator: "/data/12/scan.tif" gives the folder
    // "/data/12" and the file name "scan.tif". A path ending in a separator presets the folder
    // only.
    const size_t separator = initialPath.find_last_of("/\\");
    if (separator != std::string::npos) {
        dialog.m_strInitialDir = initialPath.substr(0, separator).c_str();
        dialog.m_strFileName = initialPath.substr(separator + 1).c_str();
    }
    // Filter indexes count from 1, so a smaller answer is raised to the first filter.
    dialog.m_nFilterIndex = std::max(1, sysGetFilterIndexOfFile(kChooseFileTypes, initialPath.c_str()));
    if (dialog.DoModal() != IDOK) return false;
    POSITION at = dialog.GetStartPosition();
    while (at) files->emplace_back(static_cast<const char*>(dialog.GetNextPathName(at)));
    return !files->empty();
}

bool arcChooseDocumentFiles(const std::string& folder, std::vector<std::string>* files) {
    return arcChooseFiles(CArcUtil::JoinPath(folder, ""), files, 3803, 0, true);
}

// Opens documents of the current record. The state answer depends on whether the record has
// attached documents; the run itself checks the archive, record and folder again and returns 0
// when one is lacking.
LRESULT CALLBACK arcCmdOpenDocuments(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command))
        return doc && doc->HasAttachedDocuments(doc->CurrentPosition()) ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc || !doc->Images()) return 0;
    const int recordId = doc->GetCurrentRecordId(1);
    std::string folder;
    if (recordId <= 0 || !arcRecordDocumentsFolder(doc, recordId, &folder)) return 0;
    std::vector<std::string> files;
    // In this mode the user picks from a plain list of the folder's entries and may check them
    // out; otherwise the file chooser is used.
    if (arcIsFdaSecurity()) {
        CArcDlgDocumentList dialog;
        if (DIR* listing = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(listing)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") dialog.texts.push_back(name);
            }
            ::closedir(listing);
        }
        std::sort(dialog.texts.begin(), dialog.texts.end());
        {
            // The inner scope covers the list dialog only and ends before the documents are
            // opened.
            arc::ResourceScope resources;
            if (dialog.DoModal() != IDOK) return 0;
        }
        for (const std::string& name : dialog.texts) files.push_back(CArcUtil::JoinPath(folder, name.c_str()));
        // Checked-out documents open from their local copies.
        if (dialog.checkOut) arcCheckOutDocuments(files, recordId, true);
    } else if (!arcChooseDocumentFiles(folder, &files)) {
        return 0;
    }
    if (files.empty()) return 0;
    ArcOpenRequest request;
    request.archive = doc;
    request.skipUsedBuffers = arcSkipUsedImageBuffers();
    int opened = 1;
    for (const std::string& file : files)
        if (arcOpenDocumentFile(request, file) == -1) {
            // The first failed load ends the series; documents opened before it stay open.
            opened = 0;
            break;
        }
    // Runs after a failure too, since some documents may already have been opened. The null sender
    // in the next call means that no view is left out of the update.
    arcUpdateDocumentAttributes(doc);
    doc->UpdateAllViews(nullptr, 3);
    return opened;
}
