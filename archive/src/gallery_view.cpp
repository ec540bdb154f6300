/*
 * Connects the gallery's window to GalleryModel, which decides what is visible and selected.
 * OnCreate builds the archive adapter, then the model on top of it, and handlers test model_
 * because messages can arrive without one. A handler passes its input to the model and then
 * repaints what changed: AfterScroll redraws the whole page, AfterSelection only the frames the
 * model noted. Commands such as editing a record are sent on through RunCommand and act on the
 * selection made before.
 */
#include "gallery_view.h"

#include <afx/frame.h>

#include "document.h"
#include "hosa/commands.h"
#include "hosa/records.h"
#include "load_guard.h"
#include "main_window.h"
#include "record_bar.h"
#include "record_printing.h"
#include "settings.h"
#include "texts.h"
#include "thumbnail_drawing.h"
#include "util.h"
#include "zylpal/msg_hook.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNCREATE(CArcVwGallery, CView)

BEGIN_MESSAGE_MAP(CArcVwGallery, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_COMMAND(3453, &CArcVwGallery::OnPreviousRecord)
ON_COMMAND(3454, &CArcVwGallery::OnNextRecord)
ON_COMMAND(3485, &CArcVwGallery::OnRowUp)
ON_COMMAND(3486, &CArcVwGallery::OnRowDown)
ON_COMMAND(3487, &CArcVwGallery::OnPageDown)
ON_COMMAND(3488, &CArcVwGallery::OnPageUp)
ON_COMMAND(3482, &CArcVwGallery::OnFirstRecord)
ON_COMMAND(3483, &CArcVwGallery::OnLastRecord)
ON_COMMAND(3481, &CArcVwGallery::OnSelectAll)
ON_COMMAND(3484, &CArcVwGallery::OnRecordBar)
ON_COMMAND(107, &CArcVwGallery::OnPrint)
ON_COMMAND(110, &CArcVwGallery::OnQuickPrint)
ON_UPDATE_COMMAND_UI_RANGE(3481, 3483, &CArcVwGallery::OnUpdateNeedsRecords)
ON_UPDATE_COMMAND_UI_RANGE(3485, 3488, &CArcVwGallery::OnUpdateNeedsRecords)
ON_UPDATE_COMMAND_UI_RANGE(3453, 3454, &CArcVwGallery::OnUpdateNeedsRecords)
ON_UPDATE_COMMAND_UI(3484, &CArcVwGallery::OnUpdateRecordBar)
END_MESSAGE_MAP()

namespace arc_gallery_view {

// Command ids of the double-click actions.
constexpr UINT kOpenDocuments = 3470, kEditRecord = 3455, kLoadImage = 3458;

// The high bit is set while the key is down, as of the message being handled and not of this very
// moment.
bool held(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

HBITMAP loadBitmap(UINT id) { return ::LoadBitmap(arc::resourceInstance(), MAKEINTRESOURCE(id)); }

}  // namespace arc_gallery_view

using arc_gallery_view::held;

// The view owns these bitmaps and deletes them in its destructor. The last one is loaded only if
// the profile value is not 0, one reason why the destructor tests each handle for null.
CArcVwGallery::CArcVwGallery() {
    badge_ = arc_gallery_view::loadBitmap(2000);
    badgeSelected_ = arc_gallery_view::loadBitmap(2001);
    placeholder_ = arc_gallery_view::loadBitmap(2002);
    if (appGetProfileInt("Database", "SpectrumRecordBitmaps", 0, 3))
        spectrumPlaceholder_ = arc_gallery_view::loadBitmap(2003);
}

CArcVwGallery::~CArcVwGallery() {
    for (HBITMAP bitmap : {badge_, badgeSelected_, placeholder_, spectrumPlaceholder_})
        if (bitmap) ::DeleteObject(bitmap);
}

// Null when there is no document or one of another class, so callers test the result.
CArcDoc* CArcVwGallery::Archive() const { return dynamic_cast<CArcDoc*>(GetDocument()); }

// The base call goes first because it can fill in cs.lpszClass, which is copied below. The copy is
// registered once; further views find it by name. CS_DBLCLKS is needed for Windows to send
// double-click messages at all.
BOOL CArcVwGallery::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CView::PreCreateWindow(cs)) return FALSE;
    // The view paints every pixel itself: a class without background brush
    // keeps the page from flickering while it scrolls.
    WNDCLASS own{};
    if (!::GetClassInfo(cs.hInstance, kWindowClass, &own)) {
        WNDCLASS base{};
        if (!::GetClassInfo(cs.hInstance, cs.lpszClass, &base) && !::GetClassInfo(nullptr, cs.lpszClass, &base))
            return FALSE;
        base.hbrBackground = nullptr;
        base.style |= CS_DBLCLKS;
        base.lpszClassName = kWindowClass;
        base.hInstance = cs.hInstance;
        if (!::RegisterClass(&base)) return FALSE;
    }
    cs.lpszClass = kWindowClass;
    return TRUE;
}

// The model keeps a reference to *archive_, so the adapter is built first and must outlive it.
// Each return of -1 makes the creation of the window fail.
int CArcVwGallery::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    CArcDoc* doc = Archive();
    if (!doc) return -1;
    archive_ = std::make_unique<GalleryDocument>(*doc);
    model_ = std::make_unique<GalleryModel>(*archive_);
    // Only the width counts here; OnSize gives the bar its place and height. It is created without
    // WS_VISIBLE and stays hidden until UpdateScrollBar finds it needed.
    const RECT bar{0, 0, ::GetSystemMetrics(SM_CXVSCROLL), 10};
    if (!scrollBar_.Create(WS_CHILD | SBS_VERT, bar, this, kScrollBarId)) return -1;
    if (auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame())) frame->SetGallery(this);
    // Palette changes reach the archive window through arcUpdateColors.
    palette_ = std::make_unique<CPalMsgHandler>();
    palette_->Register(this, nullptr, &arcUpdateColors);
    return 0;
}

void CArcVwGallery::OnDestroy() {
    auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame());
    // Another gallery may have registered with the frame since, and its entry must not be cleared.
    if (frame && frame->Gallery() == this) frame->SetGallery(nullptr);
    if (palette_) palette_->Unregister(this);
    if (scrollBar_.m_hWnd) scrollBar_.DestroyWindow();
    CView::OnDestroy();
}

void CArcVwGallery::OnInitialUpdate() {
    CView::OnInitialUpdate();
    CArcDoc* doc = Archive();
    if (!doc || !model_) return;
    model_->SetAnchor(doc->CurrentPosition());
    Arrange();
    // The page and the row after it come from the cache.
    if (doc->RecordCount() > 0 && doc->CacheTop() + doc->CachedRows() <
                                      model_->FirstVisible() + model_->Layout().Columns() + model_->Layout().PageSize())
        doc->CacheScrollForward();
    if (doc->RecordCount() > 0) model_->SetAnchor(model_->FirstVisible());
    arcInitThumbnailDrawing(m_hWnd);
    RefreshStatus();
    arcRecordBarRefresh(doc);
    Invalidate(FALSE);
}

void CArcVwGallery::OnUpdate(CView*, LPARAM hint, CObject*) {
    CArcDoc* doc = Archive();
    if (!doc || !model_ || !m_hWnd) return;
    switch (hint) {
    case 0:  // everything changed
    case 4:
        // The record count may differ now, and with it the columns, the scroll bar and the first
        // visible record.
        Arrange();
        Invalidate(FALSE);
        break;
    case 1:  // a new query: the page starts at the top and shows the current
             // record
        model_->ScrollBar(GalleryModel::Scroll::Top);
        Arrange();
        // Selects the current record alone. The changed frames need no repaint of their own, as
        // the whole page is invalidated next.
        model_->GoTo(doc->CurrentPosition(), false);
        Invalidate(FALSE);
        break;
    case 3:  // document counts changed
        for (int cell = 0; cell < model_->Layout().PageSize(); ++cell) {
            const RECT badge = model_->Layout().BadgeRect(cell);
            InvalidateRect(&badge, FALSE);
        }
        break;
    case 5:
    case 6: Invalidate(FALSE); break;
    default: break;
    }
}

// Leaves the page alone if it shows the current record and starts inside the cache; otherwise it
// is moved to the current record. Thumbnails are loaded after that, once the cache window has its
// final place.
void CArcVwGallery::OnViewSwitched(uint32_t) {
    CArcDoc* doc = Archive();
    if (!doc || !model_) return;
    BeginWaitCursor();
    const int current = doc->CurrentPosition(), first = model_->FirstVisible();
    const GalleryLayout& layout = model_->Layout();
    const bool currentOffPage = current < first || current >= first + layout.PageSize();
    const bool pageOffCache = first < doc->CacheTop() || first >= doc->CacheTop() + doc->CachedRows();
    if (doc->RecordCount() > 0 && (currentOffPage || pageOffCache)) {
        const int rowStart = current - current % layout.Columns();
        doc->CacheEnsureRecord(current);
        // Puts the current record's row at the bottom of the page: record 50 with 4 columns and 3
        // rows has row start 48, less 8 gives 40, and the page shows 40 to 51. Near the start the
        // result is held at 0.
        model_->ScrollBar(GalleryModel::Scroll::Thumb, std::max(rowStart - (layout.Rows() - 1) * layout.Columns(), 0));
        // Has to follow the scroll, which may have moved the anchor along with the hot cell.
        model_->SetAnchor(current);
    }
    doc->CacheLoadThumbnails();
    UpdateScrollBar();
    Invalidate(FALSE);
    EndWaitCursor();
}

int CArcVwGallery::RecordAt(CPoint client) const {
    if (!model_) return -1;
    const GalleryHit hit = model_->HitTest(client.x, client.y);
    return hit.cell < 0 ? -1 : model_->FirstVisible() + hit.cell;
}

void CArcVwGallery::SelectRecordAlone(int position) {
    if (!model_ || position < 0 || position >= archive_->RecordCount()) return;
    model_->GoTo(position, false);
    AfterSelection();
}

void CArcVwGallery::RedrawAfterPalette() {
    if (m_hWnd) Invalidate(FALSE);
}

void CArcVwGallery::Arrange() {
    RECT client{};
    GetClientRect(&client);
    // The thumbnail size determines the cell pitch, so it is set before the columns and rows are
    // worked out.
    model_->Layout().SetThumbnailClass(arcUserSettings().galleryThumbnailSize);
    model_->Arrange(client.right, client.bottom, ::GetSystemMetrics(SM_CXVSCROLL));
    UpdateScrollBar();
}

void CArcVwGallery::UpdateScrollBar() {
    if (!scrollBar_.m_hWnd) return;
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, hence the last record and not the count. With 100 records and a page
    // of 12, Windows lets the thumb go up to 88, which is count - page, where the model switches
    // to its bottom position.
    info.nMax = std::max(archive_->RecordCount() - 1, 0);
    info.nPage = static_cast<UINT>(model_->Layout().PageSize());
    info.nPos = model_->FirstVisible();
    scrollBar_.SetScrollInfo(&info, TRUE);
    scrollBar_.ShowWindow(model_->ScrollBarShown() ? SW_SHOW : SW_HIDE);
}

void CArcVwGallery::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (!model_) return;
    const int width = ::GetSystemMetrics(SM_CXVSCROLL);
    if (scrollBar_.m_hWnd) scrollBar_.MoveWindow(cx - width, 0, width, cy, TRUE);
    Invalidate(FALSE);
    Arrange();
}

// A nonzero result tells Windows the background is dealt with, so nothing is cleared before the
// page is painted.
BOOL CArcVwGallery::OnEraseBkgnd(CDC*) { return TRUE; }

void CArcVwGallery::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!model_) return;
    using Scroll = GalleryModel::Scroll;
    bool moved = false;
    switch (code) {
    case SB_LINEUP: moved = model_->ScrollBar(Scroll::LineUp); break;
    case SB_LINEDOWN: moved = model_->ScrollBar(Scroll::LineDown); break;
    case SB_PAGEUP: moved = model_->ScrollBar(Scroll::PageUp); break;
    case SB_PAGEDOWN: moved = model_->ScrollBar(Scroll::PageDown); break;
    case SB_TOP: moved = model_->ScrollBar(Scroll::Top); break;
    case SB_BOTTOM: moved = model_->ScrollBar(Scroll::Bottom); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 16-bit position of the message cannot count past 65535 records.
        SCROLLINFO info{};
        int track = static_cast<int>(pos);
        if (scrollBar_.GetScrollInfo(&info, SIF_TRACKPOS)) track = info.nTrackPos;
        // The model rounds down to a row start, so with 4 columns a thumb between 40 and 43 gives
        // the same page and a drag repaints only when it reaches another row.
        moved = model_->ScrollBar(Scroll::Thumb, track);
        break;
    }
    default: break;
    }
    AfterScroll(moved);
}

BOOL CArcVwGallery::OnMouseWheel(UINT, short delta, CPoint) {
    if (model_) AfterScroll(model_->Wheel(delta));
    return TRUE;
}

void CArcVwGallery::AfterScroll(bool moved) {
    if (!moved) return;
    UpdateScrollBar();
    Invalidate(FALSE);
    RefreshStatus();
    arcRecordBarRefresh(Archive());
}

// The cell numbers belong to the page at the time of the selection. If the page has moved since,
// they are out of date, and the whole view must be invalidated as well.
void CArcVwGallery::RepaintChangedFrames() {
    for (int cell : model_->ChangedCells())
        for (const RECT& strip : model_->Layout().FrameRepaintRects(cell)) InvalidateRect(&strip, FALSE);
}

void CArcVwGallery::AfterSelection() {
    RepaintChangedFrames();
    RefreshStatus();
    arcRecordBarRefresh(Archive());
}

void CArcVwGallery::RefreshStatus() {
    if (auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame())) frame->UpdateStatus();
}

void CArcVwGallery::OnLButtonDown(UINT flags, CPoint point) {
    // Taking the focus repaints the view at once through OnSetFocus, before the click changes the
    // selection.
    SetFocus();
    if (!model_) return;
    const int before = model_->FirstVisible();
    model_->ButtonDown(point.x, point.y, (flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0);
    if (model_->FirstVisible() != before) AfterScroll(true);
    AfterSelection();
}

void CArcVwGallery::OnMouseMove(UINT flags, CPoint point) {
    if (model_) model_->MouseMove(point.x, point.y, (flags & MK_LBUTTON) != 0);
}

void CArcVwGallery::OnLButtonUp(UINT, CPoint point) {
    // PendingClick is asked first because ButtonUp clears it. Without a pending click ButtonUp
    // selects nothing, but it still has to reset the press state.
    if (!model_ || !model_->PendingClick()) {
        if (model_) model_->ButtonUp(point.x, point.y);
        return;
    }
    model_->ButtonUp(point.x, point.y);
    AfterSelection();
}

void CArcVwGallery::OnLButtonDblClk(UINT, CPoint point) {
    if (!model_) return;
    const GalleryHit hit = model_->HitTest(point.x, point.y);
    if (hit.cell < 0) return;
    const int position = model_->FirstVisible() + hit.cell;
    // RunCommand passes no record position, so the record must be selected before the command is
    // sent.
    SelectRecordAlone(position);
    if (hit.onBadge) RunCommand(arc_gallery_view::kOpenDocuments);
    else if (hit.onLabel) RunCommand(arc_gallery_view::kEditRecord);
    else DoubleClickOnThumbnail(position);
}

void CArcVwGallery::DoubleClickOnThumbnail(int position) {
    std::string file;
    // On failure the error has been reported already and no command follows. An empty name is no
    // failure: it leads to the attached documents or, without those, to editing the record.
    if (!ReadImageFileName(position, &file)) return;
    if (!file.empty()) RunCommand(arc_gallery_view::kLoadImage);
    else if (archive_->HasDocuments(position)) RunCommand(arc_gallery_view::kOpenDocuments);
    else RunCommand(arc_gallery_view::kEditRecord);
}

bool CArcVwGallery::ReadImageFileName(int position, std::string* name) {
    CArcDoc* doc = Archive();
    char value[MAX_PATH + 1] = {};
    const std::string column = doc->GetFieldName(3, true);
    // Both calls return nonzero on failure. The field is not read if the move failed, and name
    // keeps its old value in either case.
    if (dbMoveTo(doc->Images(), position) || dbGetField(doc->Images(), column.c_str(), value, sizeof value)) {
        arcUtil().ReportDbError();
        return false;
    }
    *name = value;
    return true;
}

void CArcVwGallery::RunCommand(UINT id) {
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = id;
    record.nFlags = 1;  // as the user chose it: with its dialog
    CFrameWnd* frame = GetParentFrame();
    record.hOwner = frame ? frame->m_hWnd : m_hWnd;
    HOSASendCommand(&record);
}

// A right press does nothing by itself; the record is selected in OnContextMenu.
void CArcVwGallery::OnRButtonDown(UINT, CPoint) {}

void CArcVwGallery::OnContextMenu(CWnd* window, CPoint point) {
    if (!model_) return;
    // Converted in a copy, because the frame is sent the original screen coordinates.
    CPoint client = point;
    ScreenToClient(&client);
    const GalleryHit hit = model_->HitTest(client.x, client.y);
    if (hit.cell >= 0) {
        SelectRecordAlone(model_->FirstVisible() + hit.cell);
        if (hit.onLabel) {
            arcRecordBarToggle();
            return;
        }
    }
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window ? window->m_hWnd : m_hWnd),
                           MAKELPARAM(point.x, point.y));
}

// Selected labels are coloured differently with and without the focus, so the page is redrawn, and
// UpdateWindow does it without waiting for the next paint message.
void CArcVwGallery::OnSetFocus(CWnd* oldWnd) {
    CView::OnSetFocus(oldWnd);
    focus_ = true;
    Invalidate(FALSE);
    UpdateWindow();
}

void CArcVwGallery::OnKillFocus(CWnd* newWnd) {
    CView::OnKillFocus(newWnd);
    focus_ = false;
    Invalidate(FALSE);
    UpdateWindow();
}

void CArcVwGallery::Key(GalleryKey key) {
    if (!model_ || archive_->RecordCount() == 0) return;
    const int before = model_->FirstVisible();
    model_->Key(key, held(VK_SHIFT), held(VK_CONTROL));
    // Paging changes no selection, so there are no frames to repaint, and the record bar stays as
    // it is.
    if (key == GalleryKey::PageUp || key == GalleryKey::PageDown) {
        AfterScroll(model_->FirstVisible() != before);
        return;
    }
    AfterKey(before);
}

void CArcVwGallery::AfterKey(int firstBefore) {
    // The model selects before it scrolls for single steps and rows, so its changed cells may
    // refer to the former page; redrawing everything covers that.
    if (model_->FirstVisible() != firstBefore) {
        UpdateScrollBar();
        Invalidate(FALSE);
    }
    AfterSelection();
    // Moving on hides the record bar unless it is to stay open.
    CArcRecordBar* bar = arcRecordBar();
    if (bar && bar->IsShown() && !arcRecordBarKeepOpen()) bar->ShowThroughFrame(false);
}

void CArcVwGallery::OnPreviousRecord() { Key(GalleryKey::Previous); }
void CArcVwGallery::OnNextRecord() { Key(GalleryKey::Next); }
void CArcVwGallery::OnRowUp() { Key(GalleryKey::RowUp); }
void CArcVwGallery::OnRowDown() { Key(GalleryKey::RowDown); }
void CArcVwGallery::OnPageUp() { Key(GalleryKey::PageUp); }
void CArcVwGallery::OnPageDown() { Key(GalleryKey::PageDown); }
void CArcVwGallery::OnFirstRecord() { Key(GalleryKey::First); }
void CArcVwGallery::OnLastRecord() { Key(GalleryKey::Last); }

void CArcVwGallery::OnSelectAll() {
    if (!model_) return;
    model_->SelectAll();
    AfterSelection();
}

void CArcVwGallery::OnRecordBar() { arcRecordBarToggle(); }

void CArcVwGallery::OnPrint() { arcPrintRecords(Archive(), true); }
void CArcVwGallery::OnQuickPrint() { arcPrintRecords(Archive(), false); }

// Greys the record commands while the archive is empty or absent.
void CArcVwGallery::OnUpdateNeedsRecords(CCmdUI* cmdUI) {
    const CArcDoc* doc = Archive();
    cmdUI->Enable(doc && doc->RecordCount() > 0);
}

void CArcVwGallery::OnUpdateRecordBar(CCmdUI* cmdUI) {
    cmdUI->Enable(Archive() != nullptr);
    CArcRecordBar* bar = arcRecordBar();
    // The check mark follows the bar's actual state, so it is also right after AfterKey has hidden
    // the bar.
    cmdUI->SetCheck(bar && bar->IsShown());
}
