/*
 * Shows one archive record as a form, with a picture panel at the left and tab pages of read-only
 * entries beside it. OnInitialUpdate or an update hint has BuildPages create the controls, and a
 * resize only moves them; ShowRecord then fills them from the archive's record cache. Controls are
 * found by number, the field index plus a base, so fields_, memo_ and pages_ must stay in step
 * with the windows. Navigation commands go through MoveTo, which brings a record into the cache
 * before showing it. The laying_ flag keeps size messages raised during layout from starting
 * another layout.
 */
#include "form_view.h"

#include <afx/gdi.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document.h"
#include "hosa/commands.h"
#include "load_guard.h"
#include "long_text_dialog.h"
#include "main_window.h"
#include "open_documents.h"
#include "record_bar.h"
#include "record_panel.h"
#include "record_printing.h"
#include "settings.h"
#include "texts.h"
#include "util.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylpal/msg_hook.h"
#include "zylpal/palette.h"
#include "zylutil/texts.h"

IMPLEMENT_DYNCREATE(CArcVwForm, CFormView)

BEGIN_MESSAGE_MAP(CArcVwForm, CFormView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_LBUTTONDBLCLK()
ON_WM_CTLCOLOR()
ON_NOTIFY(TCN_SELCHANGE, CArcVwForm::kTabId, &CArcVwForm::OnTabChanged)
ON_COMMAND(3453, &CArcVwForm::OnPrevious)
ON_COMMAND(3485, &CArcVwForm::OnRowUp)
ON_COMMAND(3488, &CArcVwForm::OnPrevious)
ON_COMMAND(3482, &CArcVwForm::OnFirst)
ON_COMMAND(3454, &CArcVwForm::OnNext)
ON_COMMAND(3486, &CArcVwForm::OnRowDown)
ON_COMMAND(3487, &CArcVwForm::OnNext)
ON_COMMAND(3483, &CArcVwForm::OnLast)
ON_UPDATE_COMMAND_UI(3453, &CArcVwForm::OnUpdateBackward)
ON_UPDATE_COMMAND_UI(3485, &CArcVwForm::OnUpdateBackward)
ON_UPDATE_COMMAND_UI(3488, &CArcVwForm::OnUpdateBackward)
ON_UPDATE_COMMAND_UI(3482, &CArcVwForm::OnUpdateBackward)
ON_UPDATE_COMMAND_UI(3454, &CArcVwForm::OnUpdateForward)
ON_UPDATE_COMMAND_UI(3486, &CArcVwForm::OnUpdateForward)
ON_UPDATE_COMMAND_UI(3487, &CArcVwForm::OnUpdateForward)
ON_UPDATE_COMMAND_UI(3483, &CArcVwForm::OnUpdateForward)
ON_COMMAND(3458, &CArcVwForm::OnLoadImagesCommand)
ON_COMMAND(107, &CArcVwForm::OnPrint)
ON_COMMAND(110, &CArcVwForm::OnQuickPrint)
END_MESSAGE_MAP()

namespace arc_form_view {

// Fields of this type get a multi-line entry and a long-text button; the others get a single-line
// entry.
constexpr int kMemoType = 12;
// Compared with a field's id, not with its position in the table or on the form.
constexpr int kUnitField = 24;
constexpr int kValueSize = 256;
constexpr UINT kPageCaptionRange = 3773, kPageCaptionSingle = 3784;
// The key-down message's lParam for a converted arrow-key command.
constexpr LPARAM kArrowKeyData = 0x41000004;

HFONT dialogFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Measures with the same font the controls are given, since the form's layout units are derived
// from this height.
int textHeight(HWND window) {
    const HDC dc = ::GetDC(window);
    const HGDIOBJ old = SelectObject(dc, dialogFont());
    SIZE size{};
    GetTextExtentPoint32(dc, "Tg", 2, &size);
    // The earlier font goes back before the context is released, so the context is not returned
    // with this font still selected.
    SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cy;
}

int galleryCellWidth() {
    const RECT frame = arcRecordPanelFrame(arcUserSettings().galleryThumbnailSize);
    return frame.right - frame.left;
}

bool isEditWindow(HWND window) {
    // A longer class name is cut to nine characters, which still cannot equal "Edit", so the short
    // buffer gives no false match.
    char name[10] = {};
    return window && GetClassName(window, name, 10) > 0 && strcasecmp(name, "Edit") == 0;
}

// The palette manager calls this for the view's window.
int realizeForView(CWnd* window, CPalette* palette, BOOL force) {
    auto* view = dynamic_cast<CArcVwForm*>(window);
    // A window of another class falls back to the general colour update.
    return view ? view->RealizePalette(palette, force != FALSE) : arcUpdateColors(window, palette, force);
}

}  // namespace arc_form_view

CArcVwForm::CArcVwForm() : CFormView(102u) {}

// palette_ is still null if the window was never created, and deleting null does nothing.
CArcVwForm::~CArcVwForm() { delete palette_; }

// Null when there is no document or it is of another class, which is why callers test the result.
CArcDoc* CArcVwForm::Archive() const { return dynamic_cast<CArcDoc*>(GetDocument()); }

int CArcVwForm::OnCreate(LPCREATESTRUCT cs) {
    if (CFormView::OnCreate(cs) == -1) return -1;
    // Lets keyboard navigation with Tab go into the view's child controls.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    palette_ = new CPalMsgHandler;
    // Registered once the window exists; palette requests for it then reach RealizePalette through
    // realizeForView.
    palette_->Register(this, nullptr, &arc_form_view::realizeForView);
    return 0;
}

void CArcVwForm::OnDestroy() {
    // The controls are looked up through m_hWnd, so this must run while the window still exists.
    // The tab control goes with its parent window.
    DestroyFieldControls();
    CFormView::OnDestroy();
}

// ---- building the pages ----------------------------------------------------

void CArcVwForm::OnInitialUpdate() {
    // On the first run the base class's call of OnUpdate returns at once, because built_ is still
    // false and there are no controls to fill.
    CFormView::OnInitialUpdate();
    // Must come before TabRectFor, which takes the tab width from these units.
    units_ = FormUnits::ForTextHeight(arc_form_view::textHeight(m_hWnd));
    // The tab control is made once and kept; later rebuilds replace just the field controls and
    // the tab items.
    if (!tab_) {
        tab_ =
            ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_RAGGEDRIGHT, 0, 0, 10,
                             10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabId)), nullptr, nullptr);
        ::SendMessage(tab_, TCM_SETITEMSIZE, 0, MAKELPARAM(40, 20));
        ::SendMessage(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(arc_form_view::dialogFont()), FALSE);
    }
    // Only the left, top and width of this rectangle are used; the bottom is replaced from the
    // parent's height, and the page area inside it gives pageBottom_.
    CRect tab = TabRectFor(0);
    tab.bottom = ParentRoom() - 56;
    CRect page = tab;
    ::SendMessage(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    pageBottom_ = page.bottom;
    BuildPages(true);
    UpdateScrollSize();
    // Set last, so that OnSize and OnUpdate do nothing until the pages exist.
    built_ = true;
}

// Works in client co-ordinates: the left edge follows the gallery cell's width and moves with the
// horizontal scroll position. One memo field is enough to choose the width for all pages.
CRect CArcVwForm::TabRectFor(int pageBottom) const {
    const bool anyMemo = std::find(memo_.begin(), memo_.end(), true) != memo_.end();
    const int left = arc_form_view::galleryCellWidth() + 20 - GetDeviceScrollPosition().x;
    CRect tab(left, 10, left + FormLayout(units_).TabWidth(anyMemo), 10);
    // The tab control's own margins around a page ending at pageBottom.
    CRect probe(0, 0, 100, 100);
    ::SendMessage(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&probe));
    // The probe measures the margin below a page. If its bottom shrinks from 100 to 96, the margin
    // is 4, and a page ending at 400 gives a tab control ending at 404.
    tab.bottom = pageBottom + (100 - probe.bottom);
    return tab;
}

int CArcVwForm::ParentRoom() const {
    CWnd* parent = GetParent();
    if (!parent) return 0;
    CRect client;
    parent->GetClientRect(&client);
    int room = client.Height();
    CArcRecordBar* bar = arcRecordBar();
    // The bar takes room only when it is visible and a direct child of the same parent; one that
    // floats or sits elsewhere is not subtracted.
    if (bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd) && ::GetParent(bar->m_hWnd) == parent->m_hWnd) {
        CRect barRect;
        bar->GetWindowRect(&barRect);
        room -= barRect.Height();
    }
    return room;
}

// Fills two parallel lists whose index is the field index used for control numbers and pages.
// Without an archive both stay empty.
void CArcVwForm::RebuildFieldList() {
    fields_.clear();
    memo_.clear();
    CArcDoc* archive = Archive();
    if (!archive) return;
    for (int position : archive->ViewMap(1)) {
        // Positions outside the field table are dropped, so a field index can differ from the view
        // map's index: a map of 3, -1, 7 gives fields_ 3, 7, and field 1 is table position 7.
        if (position < 0 || position >= static_cast<int>(archive->FieldTable().size())) continue;
        fields_.push_back(position);
        memo_.push_back(archive->FieldTable()[position].type == arc_form_view::kMemoType);
    }
}

// Finds the controls by number rather than through fields_, so it also works after
// RebuildFieldList has replaced the list.
void CArcVwForm::DestroyFieldControls() {
    for (int base : {kLabelBase, kButtonBase}) {
        for (int i = 0; i < kButtonBase - kLabelBase; ++i) {
            const HWND control = ::GetDlgItem(m_hWnd, base + i);
            // Fields without a long-text button leave gaps among the buttons.
            if (!control && base == kLabelBase) break;
            if (control) ::DestroyWindow(control);
        }
    }
    for (int i = kEntryBase;; ++i) {
        const HWND control = ::GetDlgItem(m_hWnd, i);
        // Entries have no gaps either, so the first missing number ends the search. The tab
        // control is never destroyed here.
        if (!control || control == tab_) break;
        ::DestroyWindow(control);
    }
}

void CArcVwForm::BuildPages(bool create) {
    if (!tab_) return;
    // Moving the tab control and its neighbours can raise size messages; OnSize returns early
    // while this is set.
    laying_ = true;
    const HWND focus = ::GetFocus();
    // Remembered before the controls are destroyed, because a focused entry's number tells which
    // page to keep in front. The value -1 means that no direct child has the focus.
    const int focusId = focus && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : -1;
    if (create) {
        RebuildFieldList();
        DestroyFieldControls();
    }
    // The tab rectangle is worked out twice: first for the room available, to learn the page area,
    // then for the bottom that Arrange settled on.
    tabRect_ = TabRectFor(pageBottom_);
    pageRect_ = tabRect_;
    ::SendMessage(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pageRect_));
    const FormLayout layout(units_);
    pages_ = layout.Arrange(memo_, pageRect_.top, pageRect_.bottom);
    pageRect_.bottom = pages_.pageBottom;
    tabRect_ = TabRectFor(pageRect_.bottom);
    // pages_.y and pages_.page are indexed by field, in the same order as memo_, from which
    // Arrange made them.
    for (int i = 0; i < FieldCount(); ++i) {
        const FormFieldControls place = layout.Controls(memo_[i], pageRect_.left, pages_.y[i]);
        if (create)
            CreateFieldControls(i, place);
        else
            MoveFieldControls(i, place);
    }
    // The page holding the focused entry wins over the earlier selection, as re-layout may have
    // moved that field to another page.
    if (focusId >= kEntryBase && focusId < FieldCount()) selectedPage_ = pages_.page[focusId];
    // The page count may have shrunk: with 3 pages left, an earlier selection of 4 becomes 2.
    selectedPage_ = std::clamp(selectedPage_, 0, pages_.pageCount - 1);
    UpdateTabItems();
    ::SetWindowPos(tab_, HWND_BOTTOM, tabRect_.left, tabRect_.top, tabRect_.Width(), tabRect_.Height(), SWP_NOACTIVATE);
    ShowPage(selectedPage_);
    laying_ = false;
}

// Reached only for indexes of fields_, which BuildPages has just refilled and which is empty
// without an archive, so the archive is not tested here.
void CArcVwForm::CreateFieldControls(int field, const FormFieldControls& place) {
    CArcDoc* archive = Archive();
    const ARC_FIELD& definition = archive->FieldTable()[fields_[field]];
    const HFONT font = arc_form_view::dialogFont();
    const auto make = [&](DWORD exStyle, const char* className, const std::string& text, DWORD style, const RECT& r,
                          int id) {
        const HWND control =
            ::CreateWindowEx(exStyle, className, text.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    // A copy, because FitText changes the string and the table's own name must keep its full
    // length.
    std::string label = definition.name;
    const HDC dc = ::GetDC(m_hWnd);
    CArcUtil::FitText(dc, place.label.right - place.label.left, &label, font);
    ::ReleaseDC(m_hWnd, dc);
    make(0, "STATIC", label, WS_CHILD | WS_VISIBLE, place.label, kLabelBase + field);
    const DWORD entryStyle =
        memo_[field] ? WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_READONLY
                     : WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
    make(WS_EX_CLIENTEDGE, "EDIT", "", entryStyle, place.entry, kEntryBase + field);
    // Only memo fields have a button, hence the gaps in the button numbers.
    if (memo_[field]) make(0, "BUTTON", "...", WS_CHILD | WS_VISIBLE, place.button, kButtonBase + field);
}

void CArcVwForm::MoveFieldControls(int field, const FormFieldControls& place) {
    // Moves without repainting each control; ShowPage invalidates the view once at the end of the
    // layout.
    const auto move = [&](int id, const RECT& r) {
        if (const HWND control = ::GetDlgItem(m_hWnd, id))
            ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    };
    move(kLabelBase + field, place.label);
    move(kEntryBase + field, place.entry);
    if (memo_[field]) move(kButtonBase + field, place.button);
}

void CArcVwForm::UpdateTabItems() {
    // Existing items are reused. With 5 items and 3 pages, items 4 and 3 are deleted and the rest
    // renamed; with 2 items and 4 pages, two are renamed and two inserted.
    int items = static_cast<int>(::SendMessage(tab_, TCM_GETITEMCOUNT, 0, 0));
    for (; items > pages_.pageCount; --items) ::SendMessage(tab_, TCM_DELETEITEM, items - 1, 0);
    for (int page = 0; page < pages_.pageCount; ++page) {
        // A page of several fields names their positions, a page of one its position.
        int first = -1, last = -1;
        for (int i = 0; i < FieldCount(); ++i)
            if (pages_.page[i] == page) {
                // Captions count from 1: fields 2 to 4 on a page give first 3 and last 5.
                if (first < 0) first = i + 1;
                last = i + 1;
            }
        const std::string caption = first == last ? arcUtil().Format(arc_form_view::kPageCaptionSingle, first)
                                                  : arcUtil().Format(arc_form_view::kPageCaptionRange, first, last);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(caption.c_str());
        ::SendMessage(tab_, page < items ? TCM_SETITEM : TCM_INSERTITEM, page, reinterpret_cast<LPARAM>(&item));
    }
}

// Selecting the tab by message sends no change notification, so this does not come back through
// OnTabChanged. A page out of range leaves everything as it was.
void CArcVwForm::ShowPage(int page) {
    if (page < 0 || page >= pages_.pageCount) return;
    selectedPage_ = page;
    ::SendMessage(tab_, TCM_SETCURSEL, page, 0);
    for (int i = 0; i < FieldCount(); ++i) {
        // Shown without activation, so turning a page does not by itself move the focus.
        const int show = pages_.page[i] == page ? SW_SHOWNA : SW_HIDE;
        for (int id : {kLabelBase + i, kEntryBase + i, kButtonBase + i})
            if (const HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show);
    }
    Invalidate();
}

void CArcVwForm::UpdateScrollSize() {
    // tabRect_ is already shifted by scrolling, so the scroll position is added back: scrolled by
    // 50 with a right edge at 700, the width is 760. The height of 1 leaves only horizontal
    // scrolling.
    const int width = GetDeviceScrollPosition().x + tabRect_.right + 10;
    SetScrollSizes(MM_TEXT, CSize(width, 1));
}

void CArcVwForm::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    if (!built_ || laying_) return;
    pageBottom_ = ParentRoom() - 41;
    BuildPages(false);
    // Setting the scroll size may show or hide the scroll bar and so resize the view again; the
    // flag stops that from recursing.
    laying_ = true;
    UpdateScrollSize();
    laying_ = false;
}

void CArcVwForm::OnUpdate(CView*, LPARAM hint, CObject*) {
    if (!built_) return;
    CArcDoc* archive = Archive();
    if (!archive) return;
    // These two hints rebuild the field list and controls, which leaves the entries empty until
    // ShowRecord below fills them.
    if (hint == 2 || hint == 4) {
        pageBottom_ = ParentRoom() - 40;
        BuildPages(true);
        UpdateScrollSize();
    }
    if (hint == 0 || hint == 1 || hint == 2 || hint == 3 || hint == 4 || hint == 6)
        ShowRecord(archive->CurrentPosition());
}

// ---- showing records ---------------------------------------------------------

void CArcVwForm::OnViewSwitched(uint32_t) {
    CArcDoc* archive = Archive();
    if (!archive) return;
    // The view may be switched to before its first update, and ShowRecord needs the controls.
    if (!built_) OnInitialUpdate();
    // The record must be cached before its thumbnail is loaded, and both before ShowRecord reads
    // them.
    archive->CacheEnsureRecord(-1);
    archive->CacheLoadThumbnails();
    ShowRecord(archive->CurrentPosition());
}

void CArcVwForm::ShowRecord(int position) {
    CArcDoc* archive = Archive();
    if (!archive || archive->RecordCount() <= 0) return;
    // Cache rows count from the cache's top record: with the top at 40, position 43 is row 3. A
    // record outside the cache is not loaded here, and the form keeps what it showed.
    const int row = position - archive->CacheTop();
    if (row < 0 || row >= archive->CachedRows()) return;
    // Borrowed from the cache; OnDraw paints it and nothing here frees it.
    picture_ = archive->CacheThumbnail(row);
    for (int i = 0; i < FieldCount(); ++i) {
        const ARC_FIELD& field = archive->FieldTable()[fields_[i]];
        std::string text;
        arcUtil().FormatFieldValue(field.type, archive->CacheValue(row, fields_[i]), &text,
                                   archive->CacheFlags(row, fields_[i]));
        if (field.id == arc_form_view::kUnitField) {
            char unit[arc_form_view::kValueSize] = {};
            // Copies at most 255 characters, so the zeroed buffer keeps its terminator before it
            // is converted in place.
            std::strncpy(unit, text.c_str(), sizeof unit - 1);
            strHandleCharExtension(unit, 1, sizeof unit);
            text = unit;
        }
        ::SetDlgItemText(m_hWnd, kEntryBase + i, text.c_str());
    }
    // A hidden form takes no focus. When visible, the first field's page is shown first, since its
    // entry could be on a hidden page, and then the whole entry is selected.
    if (FieldCount() > 0 && IsWindowVisible()) {
        ShowPage(pages_.page[0]);
        const HWND first = ::GetDlgItem(m_hWnd, kEntryBase);
        ::SetFocus(first);
        ::SendMessage(first, EM_SETSEL, 0, -1);
    }
    Invalidate();
    if (auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame())) frame->UpdateStatus();
}

CRect CArcVwForm::ImageRect() const {
    CRect picture(arcRecordPanelPicture(arcUserSettings().galleryThumbnailSize));
    picture.OffsetRect(-GetDeviceScrollPosition());
    return picture;
}

void CArcVwForm::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // The scroll view has moved the drawing origin, so the client area is given in scrolled
    // co-ordinates: scrolled by 30, 0 to 800 becomes 30 to 830.
    client.OffsetRect(GetDeviceScrollPosition());
    arcPaintRecordPanel(dc->GetSafeHdc(), client, Archive(), picture_, ArcPanelMode::Form, nullptr);
}

HBRUSH CArcVwForm::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const int id = wnd ? wnd->GetDlgCtrlID() : -1;
    // Takes in just the label numbers, 500 to 599. The system owns the returned brush, so nobody
    // deletes it.
    if (id >= kLabelBase && id < kButtonBase) {
        dc->SetBkMode(TRANSPARENT);
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    return CFormView::OnCtlColor(dc, wnd, ctlColor);
}

int CArcVwForm::RealizePalette(CPalette* given, bool force) {
    // A missing or empty palette object is replaced by the handle of the active palette type.
    const HPALETTE palette = given && given->m_hObject ? static_cast<HPALETTE>(given->m_hObject)
                                                       : palGetPaletteHandle(palGetActivPaletteType());
    int changed = 0;
    if (palette) {
        const HDC dc = ::GetDC(m_hWnd);
        const HPALETTE old = SelectPalette(dc, palette, FALSE);
        const UINT realised = ::RealizePalette(dc);
        // A failed realisation counts as no changed colours, so the error value is not reported as
        // a huge count.
        changed = realised == GDI_ERROR ? 0 : static_cast<int>(realised);
        SelectPalette(dc, old, FALSE);
        ::ReleaseDC(m_hWnd, dc);
    }
    palSetNumColorChanged(changed);
    if (changed > 0 || force) Invalidate();
    return changed;
}

// ---- navigation --------------------------------------------------------------

void CArcVwForm::MoveTo(int position) {
    CArcDoc* archive = Archive();
    if (!archive || position < 0 || position >= archive->RecordCount() || position == archive->CurrentPosition())
        return;
    archive->SetCurrentPosition(position);
    // ShowRecord ignores records outside the cache, so this must precede it.
    archive->CacheEnsureRecord(position);
    archive->CacheLoadThumbnails();
    ShowRecord(position);
    archive->SelectRecords(position, true, true);
    if (auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame())) frame->UpdateStatus();
    arcRecordBarRefresh(archive);
}

// Requires a command started from the keyboard and the focus in an edit inside this view; a menu
// or toolbar choice therefore still moves between records.
UINT CArcVwForm::CaretKeyOf(UINT id) {
    tagHOSACMD info{};
    if (!HOSAGetOnCommandInfo(id, &info) || !(info.nFlags & HOSACMD_KEYBOARD)) return 0;
    const HWND focus = ::GetFocus();
    if (!arc_form_view::isEditWindow(focus) || !::IsChild(m_hWnd, focus)) return 0;
    switch (id) {
        case 3453:
            return VK_LEFT;
        case 3454:
            return VK_RIGHT;
        case 3485:
            return VK_UP;
        case 3486:
            return VK_DOWN;
        default:
            return 0;
    }
}

bool CArcVwForm::CommandIsCaretKey(UINT id) {
    const UINT key = CaretKeyOf(id);
    // Sent straight to the edit, so the key does not pass through the message loop and become the
    // same command again.
    if (!key) return false;
    ::SendMessage(::GetFocus(), WM_KEYDOWN, key, arc_form_view::kArrowKeyData);
    return true;
}

void CArcVwForm::OnPrevious() {
    if (CommandIsCaretKey(3453)) return;
    if (CArcDoc* archive = Archive()) MoveTo(archive->CurrentPosition() - 1);
}

void CArcVwForm::OnNext() {
    if (CommandIsCaretKey(3454)) return;
    if (CArcDoc* archive = Archive()) MoveTo(archive->CurrentPosition() + 1);
}

void CArcVwForm::OnRowUp() {
    if (CommandIsCaretKey(3485)) return;
    if (CArcDoc* archive = Archive()) MoveTo(archive->CurrentPosition() - 1);
}

void CArcVwForm::OnRowDown() {
    if (CommandIsCaretKey(3486)) return;
    if (CArcDoc* archive = Archive()) MoveTo(archive->CurrentPosition() + 1);
}

void CArcVwForm::OnFirst() { MoveTo(0); }

void CArcVwForm::OnLast() {
    if (CArcDoc* archive = Archive()) MoveTo(archive->RecordCount() - 1);
}

void CArcVwForm::OnUpdateBackward(CCmdUI* cmdUI) {
    const CArcDoc* archive = Archive();
    // An arrow key typed in an edit stays enabled at the ends: it moves the caret.
    cmdUI->Enable((archive && archive->CurrentPosition() > 0) || CaretKeyOf(cmdUI->m_nID));
}

// With 10 records the last position is 9, and 9 + 1 < 10 fails, so moving forward is disabled
// there unless the command is a caret key.
void CArcVwForm::OnUpdateForward(CCmdUI* cmdUI) {
    const CArcDoc* archive = Archive();
    cmdUI->Enable((archive && archive->CurrentPosition() + 1 < archive->RecordCount()) || CaretKeyOf(cmdUI->m_nID));
}

// ---- commands ------------------------------------------------------------------

int CArcVwForm::OnLoadImages(WORD startBuffer) { return arcLoadSelectedRecordImages(Archive(), startBuffer); }

void CArcVwForm::OnLoadImagesCommand() { OnLoadImages(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT)); }

void CArcVwForm::OnPrint() { arcPrintRecords(Archive(), true); }

void CArcVwForm::OnQuickPrint() { arcPrintRecords(Archive(), false); }

void CArcVwForm::OnTabChanged(NMHDR*, LRESULT* result) {
    // The notification arrives after the selection has changed, so the tab control already reports
    // the new page.
    ShowPage(static_cast<int>(::SendMessage(tab_, TCM_GETCURSEL, 0, 0)));
    *result = 0;
}

BOOL CArcVwForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // A menu command also has zero in the high word, just like BN_CLICKED; the non-zero lParam
    // shows that a control sent it. Number 603 is the button of field 3.
    if (lParam && HIWORD(wParam) == BN_CLICKED && id >= kButtonBase && id < kButtonBase + FieldCount()) {
        ShowLongText(id - kButtonBase);
        return TRUE;
    }
    return CFormView::OnCommand(wParam, lParam);
}

void CArcVwForm::ShowLongText(int field) {
    CArcDoc* archive = Archive();
    if (!archive) return;
    const HWND entry = ::GetDlgItem(m_hWnd, kEntryBase + field);
    const int length = ::GetWindowTextLength(entry);
    // One character more than the text for the terminator, which the resize below removes again;
    // an empty entry gives an empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowText(entry, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    arcShowLongText(m_hWnd, archive->FieldTable()[fields_[field]].name, text);
    ::SetFocus(entry);
}

void CArcVwForm::OnLButtonDblClk(UINT, CPoint point) {
    CArcDoc* archive = Archive();
    if (!archive || archive->RecordCount() <= 0) return;
    CRect mark(arcRecordPanelDocumentsMark());
    mark.OffsetRect(-GetDeviceScrollPosition());
    // Tested before the picture, so the mark wins where both contain the point.
    if (archive->HasAttachedDocuments(-1) && mark.PtInRect(point)) {
        tagHOSACMD command{};
        command.nSize = sizeof command;
        command.nID = 3470;
        arcCmdOpenDocuments(&command);
        return;
    }
    if (!ImageRect().PtInRect(point)) return;
    // The image is brought to the front only if at least one was loaded; 0 or a failure leaves the
    // active document alone.
    if (OnLoadImages(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT)) > 0) docSetActive(docGetActiveImage(), 0);
}

BOOL CArcVwForm::PreTranslateMessage(MSG* msg) {
    // Ctrl+Page Up and Ctrl+Page Down turn the pages, wrapping at the ends.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT) &&
        (GetKeyState(VK_CONTROL) & 0x8000) && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        if (pages_.pageCount > 1) {
            const int step = msg->wParam == VK_PRIOR ? -1 : 1;
            // Adding the page count keeps the remainder from going negative: of 3 pages, back from
            // page 0 gives (0 - 1 + 3) % 3 = 2.
            ShowPage((selectedPage_ + step + pages_.pageCount) % pages_.pageCount);
        }
        // The key is consumed even with a single page, so the focused entry does not get it.
        return TRUE;
    }
    return CFormView::PreTranslateMessage(msg);
}
