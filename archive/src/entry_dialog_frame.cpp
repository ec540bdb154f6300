/*
 * Sizes a dialog around its entry pages and gives access to single entries in them.
 * arcFrameEntryDialog creates the tab control, has the pages built, then moves the buttons and
 * resizes the dialog from the rectangles the build left in pages. The other functions find a
 * control by adding the field's index to pages.ids.control, so they need the pages built first.
 */
#include "entry_dialog_frame.h"

#include <algorithm>
#include <string>

#include <afx/wnd.h>

#include "document.h"

namespace arc_entry_frame {

constexpr int kMemoType = 12;

// A RECT is passed as two points, which turns screen coordinates into the dialog's client
// coordinates.
RECT childRect(HWND dialog, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool anyMemo(const ArcEntryPages& pages, CArcDoc* archive) {
    const auto& table = archive->FieldTable();
    return std::any_of(pages.fields.begin(), pages.fields.end(), [&](const ArcEntryField& field) {
        return table[static_cast<size_t>(field.position)].type == kMemoType;
    });
}

}  // namespace arc_entry_frame

void arcFrameEntryDialog(ArcEntryPages& pages, CArcDoc* archive, int left, int minimumBottom,
                         std::initializer_list<int> buttons) {
    using namespace arc_entry_frame;
    const HWND dialog = pages.dialog;
    const ArcEntryUnits units = arcEntryLayoutUnits(dialog);
    RECT client{};
    ::GetClientRect(dialog, &client);
    // With a unit of 105 the tab control is 388 wide; a memo field adds 23 for its button and 3
    // for the gap before it.
    int right = left + units.unit * 370 / 100;
    // Memo fields query without their long-text buttons.
    if (pages.dialogId != kArcQueryFormDialog && anyMemo(pages, archive)) right += units.unit * 22 / 100 + 3;
    pages.tabRect = RECT{left, 10, right, client.bottom - 10};
    pages.tab = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_RAGGEDRIGHT, left,
                                 10, right - left, client.bottom - 20, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(pages.tabId)), nullptr, nullptr);
    ::SendMessage(pages.tab, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // TCM_ADJUSTRECT with FALSE shrinks the control's rectangle to its display area, which the
    // page layout starts from.
    pages.pageRect = pages.tabRect;
    ::SendMessage(pages.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pages.pageRect));
    arcBuildEntryPages(pages, archive);

    // Read after the build, because the layout may have changed tabRect to fit the fields.
    int bottom = std::max<int>(pages.tabRect.bottom, minimumBottom);
    const HWND firstButton = ::GetDlgItem(dialog, *buttons.begin());
    // All buttons move by the same distance and so keep their spacing: a tab control ending at 500
    // and a first button at 450 give a shift of 60, putting that button at 510.
    const int shift = pages.tabRect.right + 10 - childRect(dialog, firstButton).left;
    int buttonsRight = 0;
    for (int id : buttons) {
        const HWND button = ::GetDlgItem(dialog, id);
        RECT rect = childRect(dialog, button);
        ::OffsetRect(&rect, shift, 0);
        ::MoveWindow(button, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
        bottom = std::max<int>(bottom, rect.bottom);
        // The first button alone sets the dialog's width; the others count only towards its
        // bottom.
        if (id == *buttons.begin()) buttonsRight = rect.right;
    }
    // Only the tab control grows; pageRect keeps its bottom, so the fields stay where they were
    // laid out.
    pages.tabRect.bottom = bottom;
    // The pages' controls lie above the tab control.
    ::SetWindowPos(pages.tab, HWND_BOTTOM, pages.tabRect.left, pages.tabRect.top,
                   pages.tabRect.right - pages.tabRect.left, bottom - pages.tabRect.top, SWP_NOACTIVATE);

    RECT window{};
    ::GetWindowRect(dialog, &window);
    const int width = buttonsRight + 12;
    const int height = ::GetSystemMetrics(SM_CYCAPTION) + bottom + 14;
    ::SetWindowPos(dialog, nullptr, window.left, window.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    CWnd::FromHandle(dialog)->CenterWindow();
}

void arcFocusFirstEntry(const ArcEntryPages& pages) {
    // Tries just the first two fields, enough to pass over one disabled entry. If neither can take
    // the focus, it stays where it is.
    for (size_t i = 0; i < pages.fields.size() && i < 2; ++i) {
        const HWND control = ::GetDlgItem(pages.dialog, pages.ids.control + static_cast<int>(i));
        if (!control || !::IsWindowEnabled(control)) continue;
        ::SetFocus(control);
        ::SendMessage(control, EM_SETSEL, 0, -1);
        return;
    }
}

std::string arcEntryText(const ArcEntryPages& pages, size_t i) {
    const HWND control = ::GetDlgItem(pages.dialog, pages.ids.control + static_cast<int>(i));
    const int length = control ? ::GetWindowTextLength(control) : 0;
    // One character more than the text, for the terminator GetWindowText writes; the resize below
    // cuts it off. A missing control gives an empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (length > 0) ::GetWindowText(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void arcRevealEntry(ArcEntryPages& pages, CArcDoc* archive, size_t i) {
    ::SendMessage(pages.tab, TCM_SETCURSEL, static_cast<WPARAM>(pages.fields[i].page), 0);
    // Showing the page focuses its first enabled control, so the focus for field i has to be set
    // afterwards.
    arcShowEntryPage(pages, archive);
    const HWND control = ::GetDlgItem(pages.dialog, pages.ids.control + static_cast<int>(i));
    ::SetFocus(control);
    ::SendMessage(control, EM_SETSEL, 0, -1);
}
