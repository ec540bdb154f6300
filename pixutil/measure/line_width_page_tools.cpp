// The profile measurement pages' tool bars.
#include "line_width_page_tools.h"

#include "library.h"
#include "line_width_resource.h"
#include "meas_windows.h"
#include "profile_controller.h"
#include "result_table.h"

namespace line_width_tools {
namespace {

constexpr DWORD kTypingPause = 200;  // ms

// Both tables use commands 4001 and 4002, which works because each page looks them up in its own
// table: 4002 means BMPX_PROFILE_COLUMN here and BMPX_MEASURE_PROFILE_FLANK below.
constexpr tagMODE_TOOLBAR kDirections[] = {
    {IDS_LW_HORIZONTAL, BMPX_PROFILE_LINE, 0, 4001},
    {IDS_LW_VERTICAL, BMPX_PROFILE_COLUMN, 1, 4002},
    {IDS_LW_ARBITRARY, BMPX_PROFILE_FREE, 2, 4003},
};
constexpr tagMODE_TOOLBAR kTools[] = {
    {IDS_LW_SIMPLE_DISTANCE, BMPX_MEASURE_PROFILE, 0, 4001},
    {IDS_LW_FLANK_DISTANCE, BMPX_MEASURE_PROFILE_FLANK, 1, 4002},
};

}  // namespace

std::span<const tagMODE_TOOLBAR> directions() { return kDirections; }
std::span<const tagMODE_TOOLBAR> tools() { return kTools; }

void build(CBmpxToolBarCtrl& bar, std::span<const tagMODE_TOOLBAR> entries, CDialog* page, UINT placeholderId,
           UINT bitmapId) {
    bar.InitToolBar(entries.data(), UINT(entries.size()), page, IDC_LW_TOOL_BAR, placeholderId, bitmapId,
                    UINT(entries.size()), CSize(20, 20), CSize(24, 23), 1, pixutil::moduleInstance());
    bar.CenterToolBar();
    // The bar takes the placeholder's place.
    ::ShowWindow(::GetDlgItem(page->m_hWnd, int(placeholderId)), SW_HIDE);
}

// Sleep blocks the calling thread, so the page handles no messages during the pause.
void pauseWhileTyping(CWnd* page, int field) {
    if (::GetFocus() == ::GetDlgItem(page->m_hWnd, field)) ::Sleep(kTypingPause);
}

// The cast gives null for a missing parent or one of another class, and then nothing happens.
void refreshSheet(CWnd* page) {
    if (auto* sheet = dynamic_cast<CShtMeasureBase*>(page->GetParent())) sheet->CheckState();
}

void returnToPage(CWnd* page) {
    if (CWnd* sheet = page->GetParent()) sheet->SetActiveWindow();
}

// The third state of a three-state box, BST_INDETERMINATE, counts as not checked.
BOOL checked(CWnd* page, int box) { return page->IsDlgButtonChecked(box) == BST_CHECKED ? TRUE : FALSE; }

}  // namespace line_width_tools
