// The geometric measurement pages' three tool bars.
#include "geo_page_tools.h"

#include <pixutil/frame.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "controller_resource.h"
#include "library.h"

namespace geo_tools {
namespace {

// The second number is the mode that CollectPoint switches on and the fourth the button's command.
// A mode added here needs a case there, or its input fails with -1.
constexpr tagMODE_TOOLBAR kPointModes[] = {
    {470, 1, 0, 4001},  {471, 2, 1, 4002},  {473, 16, 3, 4004},
    {472, 4, 2, 4003},  {475, 64, 5, 4006}, {474, 32, 4, 4005},
};
// The second numbers are the kinds of GeoMeasCompute. Kind 2 is missing, so byValue finds nothing
// for it.
constexpr tagMODE_TOOLBAR kKinds[] = {
    {455, 1, 0, 5001},  {462, 256, 8, 5008}, {463, 512, 9, 5009}, {461, 128, 7, 5007},
    {460, 64, 5, 5006}, {458, 16, 3, 5004},  {457, 4, 2, 5003},   {459, 32, 4, 5005},
};
// Each kind here has an entry in CoordSysKindPoints, which tells how many clicks it needs.
constexpr tagMODE_TOOLBAR kSystems[] = {
    {482, 1, 0, 6001},  {483, 2, 1, 6002},  {484, 4, 2, 6003},   {485, 8, 3, 6004},   {486, 16, 4, 6005},
    {487, 32, 5, 6006}, {488, 64, 6, 6007}, {489, 128, 7, 6008}, {490, 256, 8, 6009}, {491, 512, 9, 6010},
};

}  // namespace

std::span<const tagMODE_TOOLBAR> pointModes() { return kPointModes; }
std::span<const tagMODE_TOOLBAR> kinds() { return kKinds; }
std::span<const tagMODE_TOOLBAR> systems() { return kSystems; }

// The result points into the table itself and stays valid; it is null when no button has the
// value, which the pages use to replace a stored setting.
const tagMODE_TOOLBAR* byValue(std::span<const tagMODE_TOOLBAR> bar, UINT value) {
    const auto found = std::find_if(bar.begin(), bar.end(), [&](const auto& e) { return e.nMode == value; });
    return found != bar.end() ? &*found : nullptr;
}

void build(CBmpxToolBarCtrl& bar, std::span<const tagMODE_TOOLBAR> entries, CDialog* page, UINT barId,
           UINT placeholderId, UINT bitmapId, UINT rows) {
    bar.InitToolBar(entries.data(), UINT(entries.size()), page, barId, placeholderId, bitmapId,
                    bitmapId == IDB_GEO_POINT_MODES ? 6 : 10, CSize(20, 20), CSize(24, 23), rows,
                    pixutil::moduleInstance());
    bar.CenterToolBar();
    // The bar takes the placeholder's place.
    ::ShowWindow(::GetDlgItem(page->m_hWnd, int(placeholderId)), SW_HIDE);
}

void check(CBmpxToolBarCtrl& bar, std::span<const tagMODE_TOOLBAR> entries, UINT value) {
    // A page can be refreshed before its bars are built, and then there is nothing to check.
    if (!::IsWindow(bar.m_hWnd)) return;
    // Every button is set, not just the chosen one, so the earlier choice is released. A value
    // without a button releases them all.
    for (const tagMODE_TOOLBAR& e : entries) bar.CheckButton(e.nCommand, e.nMode == value);
}

// Writes into the buffer that the notification brings. Text that is too long is cut off and still
// terminated; without a buffer or an entry the result is false and nothing is written.
bool tip(std::span<const tagMODE_TOOLBAR> entries, LPARAM notification, const char* suffix) {
    auto* info = reinterpret_cast<NMTBGETINFOTIP*>(notification);
    const tagMODE_TOOLBAR* entry = bmpxToolOfCommand(entries, UINT(info->iItem));
    if (entry == nullptr || info->pszText == nullptr || info->cchTextMax <= 0) return false;
    std::snprintf(info->pszText, size_t(info->cchTextMax), "%s%s", bmpxLoadString(entry->nTextID), suffix);
    return true;
}

// A negative need means an open number, so only the count is shown: 3 for a polygon, but 2/4 for
// two of four points. Two ten-digit numbers and the slash fit in the 32 bytes.
void showCount(CWnd* page, int id, int32_t collected, int32_t needed) {
    char text[32];
    if (needed < 0)
        std::snprintf(text, sizeof text, "%u", unsigned(collected));
    else
        std::snprintf(text, sizeof text, "%u/%u", unsigned(collected), unsigned(needed));
    page->SetDlgItemText(id, text);
}

void enable(CWnd* page, int id, bool on) {
    // A page without this control is left as it is.
    if (CWnd* control = page->GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace geo_tools
