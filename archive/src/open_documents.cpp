#include "open_documents.h"

#include <dirent.h>

#include <algorithm>

#include <afx/commdlg.h>
#include "document.h"
#include "hosa/commands.h"
#include "kpx/views.h"
#include "record_files.h"
#include "texts.h"
#include "thumbnail_drawing.h"
#include "util.h"
#include "vault.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylmain/documents.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNAMIC(CArcDlgDocumentList, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgDocumentList, CDialog)
ON_LBN_SELCHANGE(1000, &CArcDlgDocumentList::OnSelectionChange)
END_MESSAGE_MAP()

CArcDlgDocumentList::CArcDlgDocumentList(CWnd* parent) : CDialog(166u, parent) {}

BOOL CArcDlgDocumentList::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& text : texts)
        ::SendDlgItemMessage(m_hWnd, 1000, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    OnSelectionChange();
    return TRUE;
}

void CArcDlgDocumentList::OnSelectionChange() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ::SendDlgItemMessage(m_hWnd, 1000, LB_GETSELCOUNT, 0, 0) > 0);
}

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

int arcOpenDocumentFile(const std::string& path, bool next) {
    arc::ResourceScope resources;
    if (!docIsImageFile(path.c_str(), 0, 0)) return docLoad(path.c_str(), 0) ? 11 : -1;
    WORD buffer = viewGetImage(0);
    if (buffer == 0xFFFF) {
        buffer = arcFindFreeImageBuffer(1);
    } else if (next) {
        ++buffer;
    }
    if (buffer != 0 && arcSkipUsedImageBuffers()) buffer = arcFindFreeImageBuffer(buffer);
    if (buffer == 0 || buffer == 0xFFFF) {
        arcMessageBox(3991, nullptr, MB_ICONSTOP, IDOK);
        return -1;
    }
    if (!imgLoadTitled(buffer, path.c_str())) return -1;
    opSetDisplay(buffer);
    return 0;
}

bool arcRecordDocumentsFolder(CArcDoc* doc, int recordId, std::string* folder) {
    const HDBRECORDSET rs = doc->Images();
    char source[11] = {};
    int number = recordId;
    std::string archiveId = doc->ArchiveId();
    if (dbGetField(rs, doc->GetFieldName(12, true).c_str(), source, 11) == 0 && source[0] &&
        dbGetField(rs, doc->GetFieldName(13, true).c_str(), &number) == 0)
        archiveId = source;
    std::string location;
    if (CArcImgFiles::HandleGetSafeVolLocation(&location, doc, recordId) != 0) return false;
    *folder = CArcUtil::JoinPath(location, CArcImgFiles::GetRecordFolder(archiveId, doc, number, true).c_str());
    return true;
}

bool arcChooseDocumentFiles(const std::string& folder, std::vector<std::string>* files) {
    arc::ResourceScope resources;
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_NOCHANGEDIR,
                       nullptr);
    dialog.m_strTitle = arcUtil().GetString(3803).c_str();
    dialog.m_strInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return false;
    POSITION at = dialog.GetStartPosition();
    while (at) files->emplace_back(static_cast<const char*>(dialog.GetNextPathName(at)));
    return !files->empty();
}

LRESULT CALLBACK arcCmdOpenDocuments(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command))
        return doc && doc->HasAttachedDocuments(doc->CurrentPosition()) ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc || !doc->Images()) return 0;
    const int recordId = doc->GetCurrentRecordId(1);
    std::string folder;
    if (recordId <= 0 || !arcRecordDocumentsFolder(doc, recordId, &folder)) return 0;
    std::vector<std::string> files;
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
    bool next = false;
    for (const std::string& file : files) {
        if (arcOpenDocumentFile(file, next) < 0) return 0;
        next = true;
    }
    doc->UpdateAllViews(nullptr, 3);
    return 1;
}

int arcLoadRecordImages(CArcDoc*) { return 0; }
