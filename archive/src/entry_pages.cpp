/*
 * Lays out, creates, shows and reads the entry controls of a record's fields on the pages of a tab
 * control. arcBuildEntryPages has the fields placed, replaces the old controls and shows the
 * selected page; arcCollectEntryValues later turns the texts back into variants. Field i has its
 * label, marker, button and control at the id bases plus i, and the other functions find them that
 * way. Sizes come from sharedUnits, which arcEntryLayoutUnits with a window measures, so that call
 * belongs before a build.
 */
#include "entry_pages.h"

#include <strings.h>
#include <algorithm>

#include "document.h"
#include "fields.h"
#include "long_text_dialog.h"
#include "picklist_editor.h"
#include "texts.h"
#include "util.h"
#include "window_text.h"

namespace arc_entry_pages {

constexpr int kMemoType = 12;
constexpr int kTitleField = 4, kNameField = 10;
constexpr int kNameLimit = 150;
constexpr uint32_t kFieldRestrictedToList = 0x8;
constexpr uint32_t kFieldOfferToList = 0x10;
constexpr UINT kPageCaptionRange = 3773, kPageCaptionSingle = 3784;
constexpr UINT kMandatoryEmpty = 3925, kOfferToList = 3921;
// Ids of one kind lie within this many of their base.
constexpr int kMaxFields = 100;

// Shared by all dialogs: each measurement replaces it for the layouts that follow. The start value
// gives a row height of 18 and a unit of 105.
ArcEntryUnits sharedUnits = ArcEntryUnits::ForTextHeight(13);

HFONT guiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// On the query form a memo field takes a single row like any other field.
bool isTall(const ARC_FIELD& field, int dialogId) { return field.type == kMemoType && dialogId != kArcQueryFormDialog; }

const ARC_FIELD& fieldOf(CArcDoc* archive, const ArcEntryField& entry) {
    return archive->FieldTable()[static_cast<size_t>(entry.position)];
}

// Class names are compared without regard to case, since the controls are created as COMBOBOX and
// looked up as ComboBox. A null window matches nothing.
bool hasClass(HWND window, const char* className) {
    char name[32] = {};
    return window && GetClassName(window, name, sizeof name) > 0 && strcasecmp(name, className) == 0;
}

// The two control kinds take the range differently: a combo box has start and end packed into
// lParam, an edit control has them in wParam and lParam. An end of -1 means the end of the text.
void selectWholeText(HWND control) {
    if (hasClass(control, "ComboBox"))
        ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        ::SendMessage(control, EM_SETSEL, 0, -1);
}

// The tab control's rectangle around a page rectangle.
RECT tabAround(HWND tab, RECT page) {
    ::SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&page));
    return page;
}

// Gives -1 when no tab is selected.
int selectedPage(const ArcEntryPages& pages) { return static_cast<int>(::SendMessage(pages.tab, TCM_GETCURSEL, 0, 0)); }

// Shows the page of field i and gives its control the focus with the text
// selected, so that a refused value can be typed over.
void focusField(ArcEntryPages& pages, CArcDoc* archive, size_t i) {
    ::SendMessage(pages.tab, TCM_SETCURSEL, pages.fields[i].page, 0);
    arcShowEntryPage(pages, archive);
    // arcShowEntryPage has just focused the page's first enabled control, so the wanted field
    // takes the focus after it.
    const HWND control = ::GetDlgItem(pages.dialog, pages.ids.control + static_cast<int>(i));
    ::SetFocus(control);
    selectWholeText(control);
}

HWND makeControl(const ArcEntryPages& pages, DWORD exStyle, const char* className, const std::string& text, DWORD style,
                 const RECT& r, int id) {
    const HWND control =
        ::CreateWindowEx(exStyle, className, text.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         pages.dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
    return control;
}

void destroyControls(const ArcEntryPages& pages) {
    // Goes through the whole id range and not the current field list, because the controls being
    // removed may come from a longer list. A negative base means the dialog has no controls of
    // that kind.
    for (int base : {pages.ids.label, pages.ids.marker, pages.ids.button, pages.ids.control}) {
        if (base < 0) continue;
        for (int i = 0; i < kMaxFields; ++i)
            if (const HWND control = ::GetDlgItem(pages.dialog, base + i)) ::DestroyWindow(control);
    }
}

void createControls(const ArcEntryPages& pages, CArcDoc* archive, size_t i) {
    const ArcEntryUnits units = sharedUnits;
    const ArcEntryField& entry = pages.fields[i];
    const ARC_FIELD& field = fieldOf(archive, entry);
    const bool tall = isTall(field, pages.dialogId);
    const int index = static_cast<int>(i);

    RECT label{entry.x, entry.y, entry.x + units.unit * 120 / 100, entry.y + units.rowHeight};
    // A tall field covers three rows: with a row height of 18 the label grows from 18 to 64, which
    // is the layout step of 69 less the gap of 5.
    if (tall) label.bottom += 2 * (units.rowHeight + 5);
    // A copy, so that fitting the caption to the label's width leaves the field table's name
    // alone.
    std::string caption = field.name;
    const HDC dc = ::GetDC(pages.dialog);
    CArcUtil::FitText(dc, label.right - label.left, &caption, guiFont());
    ::ReleaseDC(pages.dialog, dc);
    makeControl(pages, 0, "STATIC", caption, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, label, pages.ids.label + index);

    if (pages.ids.marker >= 0 && (field.attributes & kFieldMandatory)) {
        // Five wide, in the gap of ten between the label and the box.
        const RECT marker{label.right + 3, label.top, label.right + 8, entry.y + units.rowHeight};
        makeControl(pages, 0, "STATIC", "!", WS_CHILD | WS_VISIBLE, marker, pages.ids.marker + index);
    }

    const int left = label.right + 10;
    // With a unit of 105 the label is 126 wide and the box 231, starting 10 after the label. The
    // box begins 3 above the label, so a single-row box is 21 high.
    const RECT box{left, entry.y - 3, left + units.unit * 220 / 100, label.bottom};
    const int controlId = pages.ids.control + index;
    if (field.attributes & kFieldHasPicklist) {
        // A query may hold text that is not in the list, so on the query form even a restricted
        // field gets a box to type in.
        const bool restricted = (field.attributes & kFieldRestrictedToList) && pages.dialogId != kArcQueryFormDialog;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL |
                            (restricted ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
        // The window's height takes the dropped list, 16 times the box's.
        RECT dropped = box;
        // For a box 21 high the window becomes 357 high, of which 336 are the dropped list.
        dropped.bottom = box.top + 17 * (box.bottom - box.top);
        makeControl(pages, WS_EX_CLIENTEDGE, "COMBOBOX", "", style, dropped, controlId);
        arcUtil().FillFieldCombo(pages.dialog, archive, entry.position, controlId, nullptr);
    } else {
        // ES_WANTRETURN lets Enter start a new line in a tall box instead of pressing the dialog's
        // default button.
        const DWORD style = tall ? WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN
                                 : WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        const HWND edit = makeControl(pages, WS_EX_CLIENTEDGE, "EDIT", "", style, box, controlId);
        // The limit holds for what the user types; a longer text set by the program is not cut.
        if (field.id == kNameField || field.id == kTitleField) ::SendMessage(edit, EM_LIMITTEXT, kNameLimit, 0);
    }

    if (pages.ids.button >= 0 && field.type == kMemoType) {
        // The button is a square, 23 wide at a unit of 105; arcFrameEntryDialog adds the same
        // amount plus the gap of 3 to the tab control.
        const int side = units.unit * 22 / 100;
        const RECT button{box.right + 3, entry.y - 2, box.right + 3 + side, entry.y - 2 + side};
        makeControl(pages, 0, "BUTTON", "...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, button, pages.ids.button + index);
    }
}

// Sets the number of tab items to count (captions follow).
void setPageCount(HWND tab, int count) {
    int items = static_cast<int>(::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0));
    // Removes from the end, so the indexes of the tabs that stay do not shift.
    for (; items > count; --items) ::SendMessage(tab, TCM_DELETEITEM, items - 1, 0);
    for (; items < count; ++items) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>("");
        ::SendMessage(tab, TCM_INSERTITEM, items, reinterpret_cast<LPARAM>(&item));
    }
}

// The converted value of a control's text; false (the user was told) when
// it is refused.
bool convertText(ArcEntryPages& pages, CArcDoc* archive, size_t i, const std::string& text, VARIANT* out) {
    const ARC_FIELD& field = fieldOf(archive, pages.fields[i]);
    // Only a text of no characters counts as empty; a blank goes on to the conversion. An empty
    // optional field becomes VT_NULL, an empty mandatory one is refused with a message.
    if (text.empty()) {
        if (!(field.attributes & kFieldMandatory)) {
            out->vt = VT_NULL;
            return true;
        }
        arcMessageWithText(kMandatoryEmpty, field.name, MB_ICONEXCLAMATION, IDOK);
        focusField(pages, archive, i);
        return false;
    }
    if (!arcUtil().TextToVariant(text, field.type, field.name, out, true, false)) {
        // The failed conversion may have left something in out, and clearing it lets the caller
        // release it like an unused value.
        VariantClear(out);
        focusField(pages, archive, i);
        return false;
    }
    return true;
}

// Offers a value that is not in the field's pick list for it. The list's
// editor is not part of this module yet, so Yes leaves the list as it is.
// Offers a value that is not in the field's pick list for the list: Yes
// runs the pick list editor with it. False when the list could not be
// edited or its bits not stored (reported).
bool offerForPickList(const ArcEntryPages& pages, CArcDoc* archive, const ARC_FIELD& field, size_t i,
                      const std::string& text, const std::string& before) {
    // True means the collecting may go on, not that the list changed. An unchanged value is not
    // offered again, so a record can keep an old value outside the list without a question at
    // every edit.
    if (!(field.attributes & kFieldOfferToList) || text.empty() || text == before) return true;
    const int controlId = pages.ids.control + static_cast<int>(i);
    const HWND control = ::GetDlgItem(pages.dialog, controlId);
    const bool combo = hasClass(control, "ComboBox");
    // The search ignores case, so a text differing only in case counts as already listed.
    if (combo && ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(text.c_str())) != CB_ERR)
        return true;
    const std::string question = arcUtil().Format(kOfferToList, text.c_str(), field.name);
    // No is the default answer, and it keeps the value for this record while leaving the list
    // alone.
    if (arcMessageBox(0, question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) != IDYES) return true;
    const int result = arcAddToPicklist(archive, field.id, text.c_str());
    if (result == kPicklistFailed) return false;
    if (result == IDOK && combo) {
        // Refills the box from the changed list and then puts the typed text back into it, since
        // the refill may not keep it.
        arcUtil().FillFieldCombo(pages.dialog, archive, -1, controlId, &field);
        ::SetWindowText(control, text.c_str());
    }
    return true;
}

}  // namespace arc_entry_pages

ArcEntryUnits ArcEntryUnits::ForTextHeight(int textHeight) {
    ArcEntryUnits units;
    units.rowHeight = textHeight + 5;
    // Integer arithmetic scaled to the standard row of 18: a text height of 13 gives 18 and 105,
    // one of 16 gives 21 and 122.
    units.unit = units.rowHeight * 105 / 18;
    return units;
}

ArcEntryUnits arcEntryLayoutUnits(HWND window) {
    const HDC dc = ::GetDC(window);
    const HGDIOBJ old = SelectObject(dc, arc_entry_pages::guiFont());
    SIZE size{};
    GetTextExtentPoint32(dc, "Tg", 2, &size);
    // The old font goes back before the device context is released, as GDI requires.
    SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    arc_entry_pages::sharedUnits = ArcEntryUnits::ForTextHeight(size.cy);
    return arc_entry_pages::sharedUnits;
}

ArcEntryUnits arcEntryLayoutUnits() { return arc_entry_pages::sharedUnits; }

std::vector<ArcEntryField> arcEntryFieldList(CArcDoc* archive, int view) {
    std::vector<ArcEntryField> fields;
    if (!archive) return fields;
    const int count = static_cast<int>(archive->FieldTable().size());
    for (int position : archive->ViewMap(view))
        if (position >= 0 && position < count) fields.push_back(ArcEntryField{position, 0, 0, 0});
    return fields;
}

// Places the fields from top to bottom without touching a window. For a page from 0 to 100 and a
// row height of 18, the step is 23 and the fields start at 28, 51 and 74. The third gives 74 + 23
// + 5 = 102, past 100, so a fourth opens page 1 at 28 again, and the page bottom becomes 74 + 23 =
// 97.
ArcEntryPlacement arcPlaceEntryFields(const std::vector<bool>& tall, const RECT& page, ArcEntryUnits units) {
    ArcEntryPlacement placed;
    const int y0 = page.top + 28;
    int pageBottom = page.bottom;
    int y = y0, previousStep = 0, pageIndex = 0;
    bool breakBefore = false;
    for (size_t i = 0; i < tall.size(); ++i) {
        const int step = tall[i] ? 3 * (units.rowHeight + 5) : units.rowHeight + 5;
        if (breakBefore) {
            // The pages end where the full page's last field ends.
            pageBottom = y + previousStep;
            placed.pageBottom = pageBottom;
            ++pageIndex;
            y = y0;
            breakBefore = false;
        } else if (i > 0) {
            y += previousStep;
        }
        placed.page.push_back(pageIndex);
        placed.y.push_back(y);
        if (pageIndex == 0) ++placed.firstPageFields;
        // A field that passes the bottom stays on its page; the next one
        // opens the next page.
        breakBefore = y + step + 5 > pageBottom;
        previousStep = step;
    }
    placed.pageCount = pageIndex + 1;
    // A single page ends at its last field. An empty list still counts as one page, with
    // pageBottom left at its initial value.
    if (pageIndex == 0 && !tall.empty()) placed.pageBottom = y + previousStep;
    return placed;
}

ArcEntryLayout arcLayoutEntryFields(ArcEntryPages& pages, CArcDoc* archive) {
    using namespace arc_entry_pages;
    RECT display = pages.tabRect;
    ::SendMessage(pages.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // The bottom comes from pageRect, because arcFrameEntryDialog may have lowered tabRect's
    // bottom for the buttons; using that would let more fields onto a page.
    display.bottom = pages.pageRect.bottom;
    std::vector<bool> tall;
    for (const ArcEntryField& entry : pages.fields) tall.push_back(isTall(fieldOf(archive, entry), pages.dialogId));
    const ArcEntryPlacement placed = arcPlaceEntryFields(tall, display, sharedUnits);

    const HWND focus = ::GetFocus();
    // Only a direct child of the dialog counts. If it is an entry control, the loop selects the
    // page that field now lies on, so the focus is not left on a hidden page.
    const int focusId = focus && ::GetParent(focus) == pages.dialog ? ::GetDlgCtrlID(focus) : -1;
    for (size_t i = 0; i < pages.fields.size(); ++i) {
        ArcEntryField& entry = pages.fields[i];
        entry.page = placed.page[i];
        entry.x = display.left + 8;
        entry.y = placed.y[i];
        if (focusId == pages.ids.control + static_cast<int>(i)) ::SendMessage(pages.tab, TCM_SETCURSEL, entry.page, 0);
    }
    pages.pageRect = display;
    if (placed.pageBottom >= 0) {
        pages.pageRect.bottom = placed.pageBottom;
        // The tab control follows the page's new bottom, so both rectangles fit each other again.
        pages.tabRect = tabAround(pages.tab, pages.pageRect);
    }
    return ArcEntryLayout{placed.pageCount, placed.firstPageFields};
}

void arcBuildEntryPages(ArcEntryPages& pages, CArcDoc* archive) {
    using namespace arc_entry_pages;
    if (!pages.dialog || !pages.tab || !archive) return;
    // More fields than the id range holds would run into the ids of the next kind.
    if (pages.fields.size() > static_cast<size_t>(kMaxFields)) pages.fields.resize(kMaxFields);
    const ArcEntryLayout layout = arcLayoutEntryFields(pages, archive);
    // Must come before createControls: the new controls use the same ids, and GetDlgItem could
    // otherwise find an old one.
    destroyControls(pages);
    setPageCount(pages.tab, layout.pageCount);
    arcSetPageCaptions(pages.tab, pages.fields, layout.pageCount);
    // Fewer pages than before can leave no valid selection; page 0 is taken then.
    if (selectedPage(pages) < 0 || selectedPage(pages) >= layout.pageCount)
        ::SendMessage(pages.tab, TCM_SETCURSEL, 0, 0);
    const RECT& r = pages.tabRect;
    ::SetWindowPos(pages.tab, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    for (size_t i = 0; i < pages.fields.size(); ++i) createControls(pages, archive, i);
    arcShowEntryPage(pages, archive);
}

// Shows the controls of the selected page, hides the rest and moves the focus. It does not select
// a tab, so a caller changes the selection first, and sets any other focus afterwards.
void arcShowEntryPage(const ArcEntryPages& pages, CArcDoc*) {
    using namespace arc_entry_pages;
    const int page = selectedPage(pages);
    HWND first = nullptr;
    for (size_t i = 0; i < pages.fields.size(); ++i) {
        const bool shown = pages.fields[i].page == page;
        const int index = static_cast<int>(i);
        for (int base : {pages.ids.label, pages.ids.marker, pages.ids.button, pages.ids.control}) {
            // A negative base is skipped before the index is added, since the sum could reach the
            // id of some other control.
            if (base < 0) continue;
            if (const HWND control = ::GetDlgItem(pages.dialog, base + index))
                ::ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
        }
        const HWND control = ::GetDlgItem(pages.dialog, pages.ids.control + index);
        // Disabled controls cannot take the focus; a page with none enabled leaves it unchanged.
        if (shown && !first && control && ::IsWindowEnabled(control)) first = control;
    }
    if (first) {
        ::SetFocus(first);
        selectWholeText(first);
    }
    ::InvalidateRect(pages.dialog, nullptr, TRUE);
}

void arcSetPageCaptions(HWND tab, const std::vector<ArcEntryField>& fields, int pageCount) {
    using namespace arc_entry_pages;
    for (int page = 0; page < pageCount; ++page) {
        int first = -1, last = -1;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].page == page) {
                // Captions count fields from 1 across all pages: with three fields on the first
                // page and one on the second they are made from 1 and 3, then from 4 alone.
                if (first < 0) first = static_cast<int>(i) + 1;
                last = static_cast<int>(i) + 1;
            }
        const std::string caption = first == last ? arcUtil().Format(kPageCaptionSingle, first)
                                                  : arcUtil().Format(kPageCaptionRange, first, last);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(caption.c_str());
        ::SendMessage(tab, TCM_SETITEM, page, reinterpret_cast<LPARAM>(&item));
    }
}

// Works in two passes so that a refused entry leaves values untouched: the first converts
// everything into collected, the second moves it over. The array values is indexed by field table
// position, collected by the field's index on the pages. It returns false with the caller's dialog
// still open for correction; changed may be null.
bool arcCollectEntryValues(ArcEntryPages& pages, VARIANT* values, CArcDoc* archive, bool* changed) {
    using namespace arc_entry_pages;
    if (changed) *changed = false;
    if (!archive || !values) return false;
    std::vector<VARIANT> collected(pages.fields.size());
    // Initialized before any conversion, so that release can clear the entries a refusal left
    // unreached.
    for (VARIANT& value : collected) VariantInit(&value);
    const auto release = [&collected] {
        for (VARIANT& value : collected) VariantClear(&value);
    };
    for (size_t i = 0; i < pages.fields.size(); ++i) {
        const ARC_FIELD& field = fieldOf(archive, pages.fields[i]);
        if (field.attributes & kFieldNotInEntry) continue;
        const HWND control = ::GetDlgItem(pages.dialog, pages.ids.control + static_cast<int>(i));
        const std::string text = arcWindowText(control);
        if (!convertText(pages, archive, i, text, &collected[i])) {
            release();
            return false;
        }
        std::string before;
        // The old value in the form the user saw, against which the pick list offer tells a
        // changed text from an unchanged one.
        arcUtil().FormatFieldValue(field.type, values[pages.fields[i].position], &before, 0);
        if (!offerForPickList(pages, archive, field, i, text, before)) {
            release();
            return false;
        }
    }
    for (size_t i = 0; i < pages.fields.size(); ++i) {
        const ARC_FIELD& field = fieldOf(archive, pages.fields[i]);
        if (field.attributes & kFieldNotInEntry) continue;
        VARIANT& target = values[pages.fields[i].position];
        std::string before, after;
        arcUtil().FormatFieldValue(field.type, target, &before, 0);
        arcUtil().FormatFieldValue(field.type, collected[i], &after, 0);
        // Compares the formatted texts, so a difference that formatting does not show is no
        // change. The null test adds the case where a null and a value that is not null look the
        // same.
        if (changed && (before != after || CArcUtil::IsNullVariant(target) != CArcUtil::IsNullVariant(collected[i])))
            *changed = true;
        VariantClear(&target);
        target = collected[i];  // the value's ownership moves
        // Emptied without being freed, because target now owns the contents. Once every shown
        // field has moved, collected holds nothing to release.
        VariantInit(&collected[i]);
    }
    return true;
}

bool arcTabKeys(HWND tab, const MSG* message, bool ctrlTab) {
    // A negative key state means Ctrl is held down; without it the key goes its normal way.
    if (!tab || !message || message->message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0) return false;
    int direction = 0;
    switch (message->wParam) {
        case VK_PRIOR:
            direction = -1;
            break;
        case VK_NEXT:
            direction = 1;
            break;
        case VK_TAB:
            // When ctrlTab is false the key is not taken here and stays with the caller's normal
            // handling.
            if (ctrlTab) direction = ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
            break;
        default:
            break;
    }
    if (!direction) return false;
    const int count = static_cast<int>(::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0));
    // The key counts as handled even with nowhere to go, so it does not reach the focused control.
    if (count <= 1) return true;
    const int current = static_cast<int>(::SendMessage(tab, TCM_GETCURSEL, 0, 0));
    // Wraps at both ends; the extra count is needed because % keeps the sign in C++. Of three
    // tabs, going back from 0 gives (-1 + 3) % 3 = 2, and going on from 2 gives 0.
    const int next = ((current + direction) % count + count) % count;
    // Announced like a click on the tab, so that the owner shows the page.
    const HWND owner = ::GetParent(tab);
    NMHDR header{};
    header.hwndFrom = tab;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(tab));
    header.code = TCN_SELCHANGING;
    // A nonzero answer to TCN_SELCHANGING forbids the change; the tab stays, but the key is still
    // used up.
    if (::SendMessage(owner, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header))) return true;
    ::SendMessage(tab, TCM_SETCURSEL, next, 0);
    header.code = TCN_SELCHANGE;
    ::SendMessage(owner, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    return true;
}

// Replaces the caller's text only when the dialog ends with OK; on false it is as it was.
bool arcEditLongText(HWND owner, const std::string& caption, std::string* text, bool editable) {
    if (!text) return false;
    arc::ResourceScope resources;
    CArcDlgEditText dialog(CWnd::FromHandle(owner), caption, *text, editable);
    if (dialog.DoModal() != IDOK) return false;
    *text = dialog.Text();
    return true;
}
