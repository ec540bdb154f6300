// The field arrangement sheet: its pages, its modal run in the three
// settings, and command 3475.
#include "arrangement_sheet.h"

#include "document.h"
#include "main_window.h"
#include "module.h"
#include "module_commands.h"
#include "record_bar.h"
#include "texts.h"
#include "util.h"

IMPLEMENT_DYNAMIC(CArcStructureSheet, CPropertySheet)

namespace arc_arrangement_sheet {

// The captions of views 0 to 4 are consecutive: the constructor adds the view number to
// kFirstPageCaption, so view 4 uses 4111, directly below the entry page's 4112.
constexpr UINT kCaption = 4106, kFirstPageCaption = 4107, kEntryPageCaption = 4112;
constexpr UINT kPictures = 2004;
constexpr COLORREF kPictureMask = RGB(255, 0, 255);
constexpr int kPictureWidth = 16, kPictureCount = 6;
constexpr UINT kHelpCommand = 57670;
constexpr DWORD kHelpContext = 32075;

// The view whose page command 3475 opens over the gallery: the one last
// confirmed (the form view's page at first).
int g_galleryView = 1;

HIMAGELIST loadPictures() {
    HBITMAP strip = ::LoadBitmap(arc::resourceInstance(), MAKEINTRESOURCE(kPictures));
    if (!strip) return nullptr;
    BITMAP info{};
    ::GetObject(strip, sizeof info, &info);
    HIMAGELIST list = ImageList_Create(kPictureWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, kPictureCount, 0);
    // The image list takes its own copy of the pixels, so the strip can be deleted right after.
    // Pixels in the mask colour become transparent.
    if (list) ImageList_AddMasked(list, strip, kPictureMask);
    ::DeleteObject(strip);
    return list;
}

}  // namespace arc_arrangement_sheet

// The sheet keeps the working pointer without owning it, so the state must outlive the sheet. The
// page objects belong to the sheet and are deleted in its destructor.
CArcStructureSheet::CArcStructureSheet(CArcDoc* archive, int setting, ArcArrangement* working, CWnd* parent)
    : CPropertySheet(arcUtil().GetString(arc_arrangement_sheet::kCaption).c_str(), parent),
      archive_(archive), setting_(setting), working_(working) {
    using namespace arc_arrangement_sheet;
    arc::ResourceScope resources;
    // The sheet has no Apply button, so edits are taken at OK only. The Help button it shows is
    // answered in OnCommand.
    m_dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    for (int view = 0; view < kEntryView; ++view)
        pages_.push_back(new CArrangeFieldsPP(this, kFirstPageCaption + static_cast<UINT>(view), view, view));
    // A read-only archive takes no new records: no entry view page.
    if (!archive_ || !archive_->IsReadOnly()) {
        insertPage_ = new CArrangeInsertFieldsPP(this);
        pages_.push_back(insertPage_);
        AddPage(insertPage_);
    }
    // The entry page, when there is one, was added first, so tab index and view number differ:
    // view 2 is tab 3 then, but tab 2 for a read-only archive. PageOfView does this translation.
    for (int view = 0; view < kEntryView; ++view) AddPage(pages_[static_cast<size_t>(view)]);
    icons_ = loadPictures();
}

// The window goes first, because its tabs still use the page objects and the image list. A tab
// control does not destroy its image list, so that is done here.
CArcStructureSheet::~CArcStructureSheet() {
    if (m_hWnd) DestroyWindow();
    for (CArrangeFieldsPP* page : pages_) delete page;
    if (icons_) ImageList_Destroy(icons_);
}

// Every page is prepared up front, including those the user never opens. The 3 is distinct from
// IDOK and IDCANCEL, so the caller can tell a refused page from a cancelled sheet.
INT_PTR CArcStructureSheet::DoModal() {
    for (CArrangeFieldsPP* page : pages_)
        if (!page->PrepareData()) return 3;
    arc::ResourceScope resources;
    return CPropertySheet::DoModal();
}

int CArcStructureSheet::PageOfView(int view) const {
    // The cast holds because the constructor adds only pages of this class or derived from it; a
    // page of another kind would break it.
    for (int i = 0; i < GetPageCount(); ++i)
        if (static_cast<CArrangeFieldsPP*>(GetPage(i))->View() == view) return i;
    return -1;
}

CArrangeFieldsPP* CArcStructureSheet::PageForView(int view) const {
    const int index = PageOfView(view);
    return index < 0 ? nullptr : static_cast<CArrangeFieldsPP*>(GetPage(index));
}

void CArcStructureSheet::ShowTabIcons() {
    HWND tabs = GetTabControl();
    // An image list already on the tabs means the pictures are set, so repeated calls do nothing.
    if (!tabs || !icons_ || ::SendMessage(tabs, TCM_GETIMAGELIST, 0, 0)) return;
    ::SendMessage(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(icons_));
    for (int i = 0; i < GetPageCount(); ++i) {
        TCITEM item{};
        // Only the picture is marked as valid, so the tab keeps its caption.
        item.mask = TCIF_IMAGE;
        item.iImage = static_cast<CArrangeFieldsPP*>(GetPage(i))->Icon();
        ::SendMessage(tabs, TCM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

BOOL CArcStructureSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDHELP || id == arc_arrangement_sheet::kHelpCommand) {
        arcShowHelp(arc_arrangement_sheet::kHelpContext);
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

// On false the working state is untouched, since the settings are read before anything is copied.
bool arcPrepareArrangement(CArcDoc* archive, ArcArrangement* working) {
    if (!archive || !working || !archive->LoadViewFieldSettings()) return false;
    working->fields = archive->FieldTable();
    for (int view = 0; view < kViewCount; ++view) working->orders[view] = archive->ViewMap(view);
    return true;
}

int arcRunArrangementSheet(CArcDoc* archive, int setting, int startView, ArcArrangement* working) {
    const bool editing = setting == kArrangeForEditing;
    // Editing needs the caller's working copy, while the other two settings need an archive to
    // store into.
    if (editing ? !working : !archive) return IDCANCEL;
    // The sheet edits a copy: Cancel leaves the caller's state as it was.
    ArcArrangement edited;
    if (editing) edited = *working;
    // Over the archive's window, to which the keyboard returns afterwards.
    CArcStructureSheet sheet(archive, setting, &edited, archive ? CArcUtil::GetDocFrame(archive) : nullptr);
    const int page = sheet.PageOfView(startView);
    // This has to come before DoModal, which opens the sheet at the active page. A view without a
    // page, such as view 5 of a read-only archive, falls back to the first tab.
    sheet.SetActivePage(page < 0 ? 0 : page);
    const INT_PTR result = sheet.DoModal();
    if (result == 3) return 3;
    if (result != IDOK) return IDCANCEL;
    if (editing) {
        *working = edited;
        return IDOK;
    }
    // Storing comes first: if the orders do not fit the archive, nothing is refreshed or saved.
    // The bar and the views are then redrawn from the new orders.
    if (arcStoreFieldOrders(archive, edited) != 0) return IDCANCEL;
    arcRecordBarRefresh(archive);
    archive->UpdateAllViews(nullptr, 2);
    archive->SaveViewFieldSettings();
    // A confirmed view of -1 means that no page was noted, and the remembered view stays.
    if (sheet.ConfirmedView() >= 0) arc_arrangement_sheet::g_galleryView = sheet.ConfirmedView();
    return IDOK;
}

LRESULT CALLBACK arcCmdFieldArrangement(tagHOSACMD* command) {
    CArcDoc* archive = CArcUtil::GetValidActiveDoc();
    // A state query must be answered before the sheet can open, and it also covers the case of no
    // active archive.
    if (HOSAAsksForState(command)) return arcModuleReady() && archive ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!archive) return 0;
    // The page of the view the window shows: the form's, the sheet's, or
    // over the gallery the one confirmed last.
    int view = arc_arrangement_sheet::g_galleryView;
    if (CArcMainMDI* frame = CArcUtil::GetActiveFrame()) {
        if (frame->ViewKind() == CArcMainMDI::kFormView) view = 1;
        if (frame->ViewKind() == CArcMainMDI::kSheetView) view = 2;
    }
    // The sheet's result is not passed on: the command returns 1 after Cancel as well.
    arcRunArrangementSheet(archive, kArrangeForCommand, view, nullptr);
    return 1;
}
