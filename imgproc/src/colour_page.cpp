// The colour threshold page: phases with three ranges each in the RGB or
// the HSI model, their histograms, undo and the live preview.
#include "colour_control.h"
#include "colour_internal.h"
#include "colour_sheet.h"
#include "resource.h"
#include "threshold_internal.h"
#include "wait_cursor.h"

#include <afx/exception.h>
#include <kpx/arrays.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <zylbase/interactive_roi.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace colour_page_local {

// Runs the RGB or HSI page on which the phases of a colour threshold are edited. Both pages work
// on one shared context with the working object, undo list, zoom and preview. An edit changes the
// bounds held by the page, Store saves the old object for undo and writes them into it, and
// UpdatePreview repaints if a change flag is set. RefillList and ShowPhase go the other way, from
// object to page, so edits must be stored before they run. When the object's model differs from
// the page's, the object is converted or the sheet switches pages.
constexpr int kFile = 101;
constexpr int kUndo = 102;
constexpr int kRedo = 103;
constexpr int kFirstMode = 1410;
constexpr int kRectangle = 1414;
constexpr int kZoom = 1499;
constexpr int kDiagram = 1500;
constexpr int kColour = 1601;
constexpr int kPhases = 1602;
constexpr int kAdd = 1603;
constexpr int kDelete = 1604;
constexpr int kFirstBound = 1620;
// Pick, widen, cut.
constexpr int kPickButtons[] = {1630, 1631, 1632};
// Runs parallel to kPickButtons: 1630 replaces, 1631 widens and 1632 cuts, so both arrays must
// keep the same order.
constexpr int kPickOperations[] = {kPickReplace, kPickWiden, kPickCut};
constexpr int kMaxUndo = 127;

// Snaps a hue in degrees to a whole step (768 steps a circle).
double snap(double hue)
{
    // The factor is 768 / 360. A hue of 100 gives 213.33, rounded to step 213, which is 99.84375
    // degrees.
    return double(roundValue(hue * 2.1333333333333333)) * 360.0 * (1.0 / 768.0);
}

}  // namespace colour_page_local

BEGIN_MESSAGE_MAP(CCol3Thr, CZylPropertyPage)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CCol3Thr::CCol3Thr(COLTHR_CONTEXT* context, UINT model, UINT dialogId)
    : CZylPropertyPage(dialogId, IDH_COLOUR_THRESHOLD), m_model(model), m_context(context)
{
    m_nCaptionId = model == 5 ? IDS_HSI_PAGE : IDS_RGB_PAGE;
    m_previewPossible = context->preview != nullptr;
    // Without a preview image the shared mode is forced to 0, the mode that paints no phases.
    if (!m_previewPossible)
        context->previewMode = 0;
    if (context->previewBuffer != 0xFFFF) {
        vpSetImage(0, context->previewBuffer);
        viewInvalidate(0, 47, 0);
    }
}

CCol3Thr::~CCol3Thr()
{
    for (HTHRESHOLD& h : m_context->undo)
        cthrDestroy(&h);
}

// Has to succeed before the dialog opens, because OnInitDialog takes the field limits and the
// diagram its curves from the values set here.
BOOL CCol3Thr::PrepareHistograms()
{
    for (int c = 0; c < 3; ++c) {
        HHISTOGRAM h = hsi() ? m_context->hsi[c] : m_context->rgb[c];
        m_bins[c] = reinterpret_cast<LONG*>(hisGetPtr(h));
        m_count[c] = hisGetCount(h);
        if (m_bins[c] == nullptr || m_count[c] == 0)
            return FALSE;
        m_highest[c] = double(m_count[c]) - 1.0;
    }
    if (hsi()) {
        // This divides the shared hue histogram in place, so a second run on the same data would
        // divide it again. It reads the saturation bins, which the loop above has already fetched.
        colHueToPixelCounts(reinterpret_cast<int*>(m_bins[0]), reinterpret_cast<const int*>(m_bins[1]));
        hisUpdate(m_context->hsi[0]);
        // The hue bound is in degrees, not bins: 767 * 360 / 768 = 359.53125.
        m_highest[0] = (double(m_count[0]) - 1.0) * 360.0 / double(m_count[0]);
    }
    return TRUE;
}

BOOL CCol3Thr::OnInitDialog()
{
    CZylPropertyPage::OnInitDialog();
    CRect window;
    ::GetWindowRect(::GetDlgItem(m_hWnd, 1498), &window);
    ScreenToClient(&window);
    CRect drawing(0, 0, window.Width(), window.Height());
    drawing.left += 1;
    drawing.top += 1;
    drawing.right -= 5;
    drawing.bottom -= 5;
    CRect units(0, 0, 6, 6);
    ::MapDialogRect(m_hWnd, &units);
    const int g = units.bottom;
    // Takes three strips of six dialog units off the bottom of the drawing; the bars are then laid
    // out below it in that space.
    drawing.bottom -= 3 * g;
    CRect bars[3];
    for (int i = 0; i < 3; ++i)
        bars[i] = CRect(drawing.left, drawing.bottom + i * g, drawing.right, drawing.bottom + (i + 1) * g);
    if (!m_diagram.Create(this, window, drawing, bars, colour_page_local::kDiagram))
        return FALSE;
    // Binding a field shows its value, which the field reports as a change.
    m_updatingFields = true;
    for (int c = 0; c < 3; ++c) {
        for (int side = 0; side < 2; ++side) {
            HWND field = ::GetDlgItem(m_hWnd, colour_page_local::kFirstBound + 2 * c + side);
            nedInit(field, side == 0 ? &m_low[c] : &m_high[c], 0.0, m_highest[c]);
            // A page step is a tenth of the range: 25 for a maximum of 255, and 35 for a hue.
            nedSetPropDouble(field, NED_PROP_PAGE, std::trunc(m_highest[c] * 0.1));
        }
    }
    m_updatingFields = false;
    // The 202-byte name buffers in this class hold these 200 characters and the terminating zero.
    SendDlgItemMessage(colour_page_local::kPhases, CB_LIMITTEXT, 200, 0);
    HWND slider = ::GetDlgItem(m_hWnd, colour_page_local::kZoom);
    ::SendMessage(slider, TBM_SETLINESIZE, 0, 100);
    ::SendMessage(slider, TBM_SETPAGESIZE, 0, 1000);
    ::SendMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10000));
    m_context->zoom = std::clamp(m_context->zoom, 0, 10000);
    ::SendMessage(slider, TBM_SETPOS, TRUE, m_context->zoom);
    // Slider positions 0 to 10000 map to a fraction of 0 to 1, so 2500 gives 0.25.
    m_diagram.SetVerticalScale(m_context->zoom * 0.0001);
    m_current = m_context->phase;
    colourControlInit(::GetDlgItem(m_hWnd, colour_page_local::kColour));
    RefillList();
    if (!m_previewPossible) {
        m_context->previewMode = 0;
        for (int id : {1630, 1632, 1631, 1411, 1412, 1413, 1410, 1414})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    }
    CheckRadioButton(colour_page_local::kFirstMode, colour_page_local::kFirstMode + 3,
                     colour_page_local::kFirstMode + m_context->previewMode);
    UINT locked = 0;
    cthrGetInfo(m_context->working, nullptr, nullptr, nullptr, 0, nullptr, &locked);
    if (locked != 0) {
        ::EnableWindow(::GetDlgItem(m_hWnd, colour_page_local::kAdd), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, colour_page_local::kDelete), FALSE);
    }
    m_finish = 2;
    return TRUE;
}

// ---- phases --------------------------------------------------------------

void CCol3Thr::SnapHue()
{
    if (!hsi())
        return;
    m_low[0] = colour_page_local::snap(m_low[0]);
    m_high[0] = colour_page_local::snap(m_high[0]);
}

void CCol3Thr::ShowPhase()
{
    SendDlgItemMessage(colour_page_local::kPhases, CB_SETCURSEL, WPARAM(m_current), 0);
    COLORREF colour = 0;
    char name[202] = "";
    // The bounds are read straight into the members that the fields and the diagram are bound to;
    // RefreshFields below makes the new values visible.
    if (cthrGetPhase(m_context->working, UINT(m_current), m_low, m_high, 3, &colour, name, sizeof name)) {
        SnapHue();
        // An unnamed phase is shown with the default name for its position. Store turns that name
        // back into an empty one, so unnamed phases are renumbered when phases are moved or
        // deleted.
        if (name[0] == 0)
            thrGetDefaultName(name, sizeof name, UINT(m_current));
        m_name = name;
        // A colour with the top bit set, such as -1, counts as none, and the page keeps the one it
        // had.
        if (LONG(colour) >= 0)
            m_colour = colour;
        colourControlSet(::GetDlgItem(m_hWnd, colour_page_local::kColour), m_colour, FALSE);
    }
    m_diagram.RereadOtherPhases();
    RefreshFields();
}

void CCol3Thr::RefillList()
{
    UINT n = 0;
    cthrGetInfo(m_context->working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    if (n == 0)
        n = 1;
    // The phase count may have shrunk through undo, a file or a deletion, so the selection is
    // pulled back into range before it is used.
    if (m_current >= int(n))
        m_current = int(n) - 1;
    m_current = std::max(0, m_current);
    // The old bars go before new ones are added under the same ids, and the new ones must exist
    // before ShowPhase, as ResetBar skips phases without bars.
    m_diagram.RemovePhaseBars();
    SendDlgItemMessage(colour_page_local::kPhases, CB_RESETCONTENT, 0, 0);
    for (UINT p = 0; p < n; ++p) {
        char name[202] = "";
        cthrGetPhase(m_context->working, p, nullptr, nullptr, 0, nullptr, name, sizeof name);
        if (name[0] == 0)
            thrGetDefaultName(name, sizeof name, p);
        SendDlgItemMessage(colour_page_local::kPhases, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        m_diagram.AddPhaseBars(int(p));
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, colour_page_local::kDelete), n > 1);
    ShowPhase();
    m_context->phase = m_current;
}

void CCol3Thr::Store()
{
    if (m_context->working == nullptr)
        return;
    // The copy has to be taken before the object is written, otherwise undo would bring back the
    // new values.
    PushUndo();
    m_colour = colourControlGet(::GetDlgItem(m_hWnd, colour_page_local::kColour));
    char defaultName[64] = "";
    thrGetDefaultName(defaultName, sizeof defaultName, UINT(m_current));
    const char* name = m_name == defaultName ? "" : m_name.c_str();
    cthrSetPhase(m_context->working, UINT(m_current), m_low, m_high, 3, int(m_colour), name);
    cthrSetPhaseType(m_context->working, UINT(m_current), m_model | 1);
    cthrSetAttrib(m_context->working, m_model, nullptr);
    UpdateUndoButtons();
}

void CCol3Thr::SelectPhase(int phase)
{
    // Saves the phase being left while m_current still points to it; ShowPhase then overwrites the
    // page's bounds, name and colour.
    Store();
    m_current = std::max(0, phase);
    m_context->phase = m_current;
    ShowPhase();
}

void CCol3Thr::SelectChannel(int channel, bool redraw)
{
    if (channel != m_channel) {
        m_channel = channel;
        m_diagram.SelectChannelCursors();
    }
    if (redraw)
        m_diagram.ForcePainting();
}

void CCol3Thr::RefreshFields()
{
    // Updating a field raises the same change notice as typing. The flag makes OnCommand ignore
    // it, so a refresh does not store or add undo steps.
    m_updatingFields = true;
    for (int k = 0; k < 3; ++k) {
        const int c = k < 2 ? (m_channel + 1 + k) % 3 : m_channel;
        nedUpdate(::GetDlgItem(m_hWnd, colour_page_local::kFirstBound + 2 * c));
        nedUpdate(::GetDlgItem(m_hWnd, colour_page_local::kFirstBound + 2 * c + 1));
        m_diagram.ResetBar(c);
    }
    m_updatingFields = false;
}

void CCol3Thr::ReplaceListEntry()
{
    // Deleting the selected entry drops the selection, so it is saved here and set again after the
    // insertion.
    const LRESULT selection = SendDlgItemMessage(colour_page_local::kPhases, CB_GETCURSEL, 0, 0);
    SendDlgItemMessage(colour_page_local::kPhases, CB_DELETESTRING, WPARAM(m_current), 0);
    SendDlgItemMessage(colour_page_local::kPhases, CB_INSERTSTRING, WPARAM(m_current),
                       reinterpret_cast<LPARAM>(m_name.c_str()));
    SendDlgItemMessage(colour_page_local::kPhases, CB_SETCURSEL, WPARAM(selection), 0);
}

void CCol3Thr::AddPhase()
{
    // Stores pending edits and also supplies the undo step, as resizing and swapping below record
    // none.
    Store();
    UINT n = 0;
    cthrGetInfo(m_context->working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    const UINT records = cthrRecordCount(m_context->working);
    if (!cthrResize(m_context->working, n + 1, FALSE)) {
        cthrResize(m_context->working, n, FALSE);
        OutOfMemoryError();
        ::EnableWindow(::GetDlgItem(m_hWnd, colour_page_local::kAdd), FALSE);
        return;
    }
    // If the object already held a record beyond its phase count, that record becomes the new
    // phase unchanged. Otherwise the new phase gets the table colour after that of the last phase.
    if (records <= n) {
        COLORREF last = 0;
        cthrGetPhase(m_context->working, n - 1, nullptr, nullptr, 0, &last, nullptr, 0);
        const COLORREF next = colourControlSet(::GetDlgItem(m_hWnd, colour_page_local::kColour), last, TRUE);
        cthrSetPhase(m_context->working, n, nullptr, nullptr, 0, int(next), nullptr);
    }
    // Moves the new phase from the end to just behind the current one. With four phases and phase
    // 1 current, swapping 4 with 3 and 3 with 2 puts it at 2 and keeps the order of the others.
    for (UINT p = n; p > UINT(m_current) + 1; --p)
        cthrSwapPhases(m_context->working, p, p - 1);
    m_current = std::min(m_current + 1, int(n));
    RefillList();
    m_diagram.ForcePainting();
    m_rangeChanged = true;
    UpdatePreview();
}

void CCol3Thr::DeletePhase()
{
    UINT n = 0;
    cthrGetInfo(m_context->working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return;
    Store();
    // The phase to delete moves to the end, since shrinking the object cuts phases there. With
    // four phases and phase 1 current, the swaps are 1 with 2 and 2 with 3.
    for (UINT p = UINT(m_current); p + 1 < n; ++p)
        cthrSwapPhases(m_context->working, p, p + 1);
    // After deleting the last phase the one before it becomes current.
    if (m_current >= int(n) - 1)
        m_current = int(n) - 2;
    cthrResize(m_context->working, n - 1, FALSE);
    RefillList();
    m_diagram.ForcePainting();
    m_rangeChanged = true;
    UpdatePreview();
}

// ---- undo ----------------------------------------------------------------

void CCol3Thr::PushUndo()
{
    COLTHR_CONTEXT& c = *m_context;
    // While an undo or redo is being shown, storing must not record a new step, which would cut
    // off the redo steps.
    if (c.restoring)
        return;
    HTHRESHOLD copy = cthrDuplicate(c.working, -1, 0);
    if (copy == nullptr)
        return;
    // Positions run from 0 to 127, which makes 128 steps. When they are full the oldest copy is
    // dropped, the rest move down and the position stays at 127.
    if (c.undoPosition < colour_page_local::kMaxUndo) {
        ++c.undoPosition;
    } else {
        cthrDestroy(&c.undo[0]);
        c.undo.erase(c.undo.begin());
        c.undo.push_back(nullptr);
    }
    if (size_t(c.undoPosition) < c.undo.size())
        cthrDestroy(&c.undo[size_t(c.undoPosition)]);
    else
        c.undo.resize(size_t(c.undoPosition) + 1, nullptr);
    c.undo[size_t(c.undoPosition)] = copy;
    // A new edit ends the redo range. Copies beyond this position may remain in the list, but Redo
    // stops at undoLast and a later push replaces them.
    c.undoLast = c.undoPosition;
}

void CCol3Thr::Undo()
{
    COLTHR_CONTEXT& c = *m_context;
    if (c.undoPosition < 0 || size_t(c.undoPosition) >= c.undo.size() || c.undo[size_t(c.undoPosition)] == nullptr)
        return;
    // The swap leaves the present object in the slot it came from, ready for Redo. Undo at
    // position 2 exchanges with slot 2 and goes to 1; Redo goes back to 2 and exchanges the same
    // slot again.
    std::swap(c.undo[size_t(c.undoPosition)], c.working);
    --c.undoPosition;
    Reload();
}

void CCol3Thr::Redo()
{
    COLTHR_CONTEXT& c = *m_context;
    if (c.undoLast <= c.undoPosition || size_t(c.undoPosition + 1) >= c.undo.size() ||
        c.undo[size_t(c.undoPosition + 1)] == nullptr)
        return;
    ++c.undoPosition;
    std::swap(c.undo[size_t(c.undoPosition)], c.working);
    Reload();
}

void CCol3Thr::Reload()
{
    // Reapply may switch pages, and OnKillActive would then store the old page's values over the
    // object just restored. The flag prevents that.
    m_context->restoring = true;
    Reapply(-1, 0);
    m_context->restoring = false;
    UpdateUndoButtons();
}

void CCol3Thr::Reapply(int count, UINT lock)
{
    COLTHR_CONTEXT& c = *m_context;
    // A locked count survives loading a file: the loaded object is brought to the earlier number
    // of phases and locked again. A count of -1 leaves the lock alone.
    if (count >= 0 && lock != 0) {
        cthrSetCount(c.working, UINT(count));
        cthrLockPhaseCount(c.working, 1);
    } else if (count >= 0) {
        cthrLockPhaseCount(c.working, 0);
    }
    UINT attribute = 0;
    cthrGetInfo(c.working, nullptr, &attribute, nullptr, 0, nullptr, nullptr);
    if (attribute != m_model && c.sheet != nullptr) {
        // The flag may already be set by Reload, so its earlier value is put back instead of
        // false.
        const bool wasRestoring = c.restoring;
        c.restoring = true;
        // Bit 2 of the attribute picks the page: the HSI model 5 gives 1. The page being activated
        // refills itself in OnSetActive, so nothing more is done here.
        c.sheet->SetActivePage(int((attribute >> 2) & 1));
        c.restoring = wasRestoring;
        return;
    }
    RefillList();
    m_diagram.ForcePainting();
    m_rangeChanged = true;
    UpdatePreview();
}

void CCol3Thr::UpdateUndoButtons()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, colour_page_local::kUndo), m_context->undoPosition >= 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, colour_page_local::kRedo), m_context->undoLast > m_context->undoPosition);
}

// ---- file, region and preview ----------------------------------------------

void CCol3Thr::FileDialog()
{
    Store();
    UINT locked = 0, n = 0;
    // Count and lock are read before the dialog, which gets the object by address and may leave
    // another one in its place.
    cthrGetInfo(m_context->working, &n, nullptr, nullptr, 0, nullptr, &locked);
    if (cthrFileDialog(&m_context->working, m_context->pathBuffer, sizeof m_context->pathBuffer, m_context->name) ==
        4)
        Reapply(locked != 0 ? int(n) : -1, locked);
}

void CCol3Thr::PreviewRectangle()
{
    COLTHR_CONTEXT& c = *m_context;
    RECT old{};
    if (c.region == nullptr || !roi_Get(c.region, &old))
        return;
    RECT chosen = old;
    if (!imgGetInteractiveROI(c.previewBuffer, &chosen))
        return;
    // The preview copy gets the image's own pixels back in the old region.
    ib_SetRegion(c.image, c.region);
    // The regions are attached just for the copy and taken off again, so later users of both
    // images see them whole.
    ib_SetRegion(c.preview, c.region);
    ib_Copy(c.image, c.preview);
    ib_SetRegion(c.image, nullptr);
    ib_SetRegion(c.preview, nullptr);
    roi_SetPos(c.region, chosen.left, chosen.top);
    // The edges are inclusive: 10 to 19 is ten pixels wide. The lower limit keeps at least one
    // pixel.
    roi_SetSize(c.region, int(std::max(LONG(1), chosen.right - chosen.left + 1)),
                int(std::max(LONG(1), chosen.bottom - chosen.top + 1)));
    m_previewDirty = true;
    UpdatePreview();
}

void CCol3Thr::UpdatePreview()
{
    COLTHR_CONTEXT& c = *m_context;
    if (!m_previewPossible)
        return;
    const WaitCursor wait;
    const bool changed = m_previewDirty || m_rangeChanged || m_colourChanged;
    if (c.previewMode >= 1 && c.previewMode <= 3 && changed) {
        // colPaintPhases reads the threshold object, not the page, so the current bounds and
        // colour go in first. No undo copy is made here, which is why callers with an edit call
        // Store beforehand.
        cthrSetPhase(c.working, UINT(m_current), m_low, m_high, 3, int(m_colour), nullptr);
        ib_SetRegion(c.image, c.region);
        ib_SetRegion(c.preview, c.region);
        colPaintPhases(c.image, c.preview, c.working, m_current, c.previewMode);
        ib_SetRegion(c.image, nullptr);
        ib_SetRegion(c.preview, nullptr);
        viewInvalidate(0, 1, 0);
        // Repaints the view at once, before the frame is drawn on top, so that the frame is not
        // painted over.
        viewUpdate(0);
    } else if (c.previewMode == 0 && m_previewDirty) {
        ib_SetRegion(c.image, c.region);
        ib_SetRegion(c.preview, c.region);
        ib_Copy(c.image, c.preview);
        ib_SetRegion(c.image, nullptr);
        ib_SetRegion(c.preview, nullptr);
        viewInvalidate(0, 1, 0);
        viewUpdate(0);
    }
    RECT r{};
    HOVRDC dc = ovrCreateDC(c.previewBuffer, 0, 0);
    if (dc != nullptr && roi_Get(c.region, &r)) {
        ovrSetColor(dc, 0x80000009u);
        ovrRectangle(dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
        ovrDrawView(dc, 0, 1);
    }
    if (dc != nullptr)
        ovrDeleteDC(dc);
    m_previewDirty = m_rangeChanged = m_colourChanged = false;
}

// ---- the page's life ---------------------------------------------------------

BOOL CCol3Thr::OnSetActive()
{
    ::SendDlgItemMessage(m_hWnd, colour_page_local::kZoom, TBM_SETPOS, TRUE, m_context->zoom);
    m_current = m_context->phase;
    UINT attribute = 0;
    cthrGetInfo(m_context->working, nullptr, &attribute, nullptr, 0, nullptr, nullptr);
    // The other page may have left the object in its own model. It is converted before RefillList
    // reads bounds from it, as they would otherwise be taken in the wrong units.
    if (attribute != m_model && !cthrCvtRGB_HSI(m_context->working, m_model))
        AfxThrowMemoryException();
    RefillList();
    CheckRadioButton(colour_page_local::kFirstMode, colour_page_local::kFirstMode + 3,
                     colour_page_local::kFirstMode + m_context->previewMode);
    m_diagram.ForcePainting();
    m_rangeChanged = true;
    m_previewDirty = true;
    UpdatePreview();
    UpdateUndoButtons();
    return CZylPropertyPage::OnSetActive();
}

BOOL CCol3Thr::OnKillActive()
{
    // During undo, redo or a switch caused by a loaded file the page's values are outdated and
    // must not reach the object.
    if (!m_context->restoring)
        Store();
    return CZylPropertyPage::OnKillActive();
}

BOOL CCol3Thr::OnApply()
{
    m_finish = 6;
    UINT attribute = 0;
    cthrGetInfo(m_context->working, nullptr, &attribute, nullptr, 0, nullptr, nullptr);
    // Storing is right only for a page whose model the object has at present and whose window
    // exists; another page would write bounds of the wrong model.
    if (attribute == m_model && m_hWnd != nullptr)
        Store();
    return CZylPropertyPage::OnApply();
}

void CCol3Thr::OnCancel()
{
    m_finish = 2;
    CZylPropertyPage::OnCancel();
}

BOOL CCol3Thr::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id >= colour_page_local::kFirstBound && id < colour_page_local::kFirstBound + 6) {
        // The six fields alternate between low and high: 1623 is offset 3, so channel 1 and the
        // high bound.
        const int c = (id - colour_page_local::kFirstBound) / 2;
        if (code == EN_SETFOCUS)
            SelectChannel(c, false);
        if (code == EN_CHANGE && !m_updatingFields && nedUpdate(HWND(lParam), TRUE)) {
            SnapHue();
            // The edited bound stops at the other one: with a high of 100, typing 120 as low gives
            // 100. Hue is left out, because low above high is an arc through 0.
            if (!(hsi() && c == 0)) {
                const bool lowField = (id - colour_page_local::kFirstBound) % 2 == 0;
                if (lowField && m_low[c] > m_high[c])
                    m_low[c] = m_high[c];
                if (!lowField && m_high[c] < m_low[c])
                    m_high[c] = m_low[c];
            }
            m_diagram.ResetBar(c);
            m_diagram.ForcePainting();
            // Comes before UpdatePreview, which writes the new bounds into the object and would
            // spoil the undo copy.
            Store();
            m_rangeChanged = true;
            UpdatePreview();
        }
        return TRUE;
    }
    switch (id) {
    case colour_page_local::kUndo:
        Undo();
        return TRUE;
    case colour_page_local::kRedo:
        Redo();
        return TRUE;
    case colour_page_local::kColour:
        if (code == 0x500) {
            Store();
            m_colour = colourControlGet(HWND(lParam));
            m_diagram.ForcePainting();
            m_colourChanged = true;
            UpdatePreview();
        }
        return TRUE;
    case colour_page_local::kPhases:
        if (code == CBN_EDITCHANGE) {
            SendDlgItemMessage(id, CB_SHOWDROPDOWN, FALSE, 0);
            char text[202] = "";
            ::GetDlgItemText(m_hWnd, id, text, sizeof text);
            m_name = text;
            // Runs on each change of the text, so typing a name can add several undo steps.
            Store();
        } else if (code == CBN_DROPDOWN) {
            ReplaceListEntry();
        } else if (code == CBN_SELCHANGE) {
            // The selection is read before the list is changed. ReplaceListEntry must also run
            // before SelectPhase, as it writes m_name to the place of m_current, and both then
            // still belong to the old phase.
            const int selected = std::max(0, int(SendDlgItemMessage(id, CB_GETCURSEL, 0, 0)));
            ReplaceListEntry();
            if (selected != m_current)
                SelectPhase(selected);
            m_context->phase = m_current;
            m_diagram.ForcePainting();
            m_rangeChanged = true;
            UpdatePreview();
        }
        return TRUE;
    case colour_page_local::kAdd:
        AddPhase();
        return TRUE;
    case colour_page_local::kDelete:
        DeletePhase();
        return TRUE;
    case colour_page_local::kFile:
        FileDialog();
        return TRUE;
    case colour_page_local::kRectangle:
        PreviewRectangle();
        return TRUE;
    default:
        break;
    }
    for (int k = 0; k < 3; ++k)
        if (id == colour_page_local::kPickButtons[k] && code == BN_CLICKED) {
            Store();
            PickColours(colour_page_local::kPickOperations[k]);
            return TRUE;
        }
    if (id >= colour_page_local::kFirstMode && id <= colour_page_local::kFirstMode + 3 && code == BN_CLICKED) {
        // Buttons 1410 to 1413 stand for modes 0 to 3, the numbers colPaintPhases takes. The dirty
        // flag is needed because mode 0 copies the image back only when it is set.
        m_context->previewMode = id - colour_page_local::kFirstMode;
        m_previewDirty = true;
        UpdatePreview();
        return TRUE;
    }
    return CZylPropertyPage::OnCommand(wParam, lParam);
}

void CCol3Thr::OnVScroll(UINT, UINT, CScrollBar*)
{
    const int position = int(SendDlgItemMessage(colour_page_local::kZoom, TBM_GETPOS, 0, 0));
    // Scroll messages also arrive when the position has not changed; the test saves the repaint.
    if (position != m_context->zoom) {
        m_context->zoom = position;
        m_diagram.SetVerticalScale(position * 0.0001);
        m_diagram.ForcePainting();
    }
}

}  // namespace imgproc
