// The sheet exports: recognising sheet documents, placing and scrolling
// them, and the sheet colour of an overlay colour.
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <kpx/views.h>
#include <pixutil/result_sheets.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <iterator>

namespace result_table_exports {

constexpr DWORD kOverlayColour = 0x80000000;
// The bound is exclusive, so 65534 is the highest row that can be selected.
constexpr DWORD kMaxRow = 65535;
constexpr int kDualMonitor = 2;
constexpr UINT kPlaceQuietly = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;  // 0x214
// Light grey, yellow and white would not show on the sheet's white ground.
constexpr DWORD kSheetColours[16] = {0, 1, 2, 3, 4, 5, 6, 8, 8, 9, 10, 3, 12, 13, 14, 8};

}  // namespace result_table_exports

// The window test comes before the document query, so null handles and handles of closed windows
// simply give FALSE.
extern "C" BOOL bshtIsSheet(HWND window)
{
    return window != nullptr && ::IsWindow(window) && docGetType(window) == DOCTYPE_SHEET;
}

extern "C" HWND bshtGetActiveSheet(void)
{
    HWND active = docGetActive(nullptr);
    return bshtIsSheet(active) ? active : nullptr;
}

// Puts the sheet across the bottom fifth of the MDI client area: in an area of 1000 by 600 it is
// 120 high and starts at 480. Without an MDI main frame the sheet is only shown where it is.
extern "C" BOOL bshtMoveSheetWindow(HWND sheet)
{
    if (!bshtIsSheet(sheet)) return FALSE;
    CWnd* main = AfxGetMainWnd();
    // The runtime class is checked before the cast, since the main window need not be an MDI
    // frame.
    auto* frame = main != nullptr && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(main)
                                                                                  : nullptr;
    if (frame != nullptr && frame->m_hWndMDIClient != nullptr) {
        RECT client{};
        ::GetClientRect(frame->m_hWndMDIClient, &client);
        const int height = (client.bottom - client.top) / 5;
        ::SetWindowPos(sheet, nullptr, client.left, client.bottom - height, client.right - client.left, height,
                       result_table_exports::kPlaceQuietly);
    }
    ::ShowWindow(sheet, SW_SHOW);
    return TRUE;
}

// The row is unsigned, so a negative number passed in becomes huge and is refused by the range
// test.
extern "C" BOOL bshtSelectSheetRow(HWND sheet, DWORD row)
{
    if (row >= result_table_exports::kMaxRow || !bshtIsSheet(sheet)) return FALSE;
    // The old selection is cleared first, so that only the new row is selected.
    shSetSelection(sheet, SHSEL_NONE, 0);
    shSetSelection(sheet, SHSEL_ROW, int(row));
    const int r = int(row);
    int top = 0;
    if (viewGetMonitor(0) == result_table_exports::kDualMonitor) {
        DWORD visibleRows = 0;
        shGetVisibleCells(sheet, &visibleRows, nullptr);
        // Leaves two rows below the selected one: with 20 visible rows, row 30 gives top row 13
        // and the view ends at row 32.
        top = int(visibleRows) < r + 3 ? r - int(visibleRows) + 3 : 0;
    } else {
        // Here two rows stay above instead, so row 30 gives top row 28; rows 0 to 2 scroll to the
        // top.
        top = r > 2 ? r - 2 : 0;
    }
    shSetTopLeftCell(sheet, top, 0);
    return TRUE;
}

extern "C" DWORD bshtMapOvlColor(DWORD colour)
{
    using namespace result_table_exports;
    // Anything outside the 16 overlay colours maps to 0. Inside, 0x8000000B has index 11 and gives
    // 3.
    if (colour < kOverlayColour || colour >= kOverlayColour + std::size(kSheetColours)) return 0;
    return kSheetColours[colour - kOverlayColour];
}
