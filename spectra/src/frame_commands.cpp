// The view commands the spectrum window runs for the active slot (their
// command table rows have the window as handler): zooming and scaling
// through the graph tools, the cursor lines, the displayed-range and
// automatic y scaling switches and the overlay adjust mode.
#include "graph_tools.h"
#include "hosa/commands.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "view_state.h"
#include "zylutil/help.h"

namespace spectra_frame_commands {

constexpr UINT kXCursors = 7502, kYCursors = 7503, kOverlayAdjust = 7513, kAutoScaleY = 7578;

tagSPCSLOT* usedActiveSlot() {
    tagSPCSLOT* s = vurActiveSlot();
    return s && s->inUse ? s : nullptr;
}

void refreshItem() { vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1)); }

// Switches the x (or y) cursor lines of the active slot; shown, they start
// unplaced and the lines of the other axis go off. The whole graph is redrawn.
void toggleCursorLines(bool x) {
    tagSPCSLOT* s = usedActiveSlot();
    if (!s) return;
    DWORD& on = x ? s->xCursorsOn : s->yCursorsOn;
    on = on ? 0 : 1;
    if (on) {
        (x ? s->xCursor1 : s->yCursor1) = -1;
        (x ? s->xCursor2 : s->yCursor2) = -1;
        (x ? s->yCursorsOn : s->xCursorsOn) = 0;
        HOSACheckCommand(x ? kYCursors : kXCursors, FALSE);
    }
    HOSACheckCommand(x ? kXCursors : kYCursors, on != 0);
    vurInvalidateGraph(16);
}

}  // namespace spectra_frame_commands

void CVurFrm::OnZoomXIn() { vurZoomInX(); }

void CVurFrm::OnZoomXOut() { vurZoomOutX(); }

void CVurFrm::OnZoomYIn() { vurZoomInY(); }

void CVurFrm::OnZoomYOut() { vurZoomOutY(); }

void CVurFrm::OnFullView() {
    vurFullView();
    spectra_frame_commands::refreshItem();
}

void CVurFrm::OnLogX() {
    vurToggleLogX();
    spectra_frame_commands::refreshItem();
}

void CVurFrm::OnLogY() {
    vurToggleLogY();
    spectra_frame_commands::refreshItem();
}

void CVurFrm::OnFitOverlay() { vurFitOverlayY(); }

void CVurFrm::OnScaleDialog() { vurScaleDialog(); }

void CVurFrm::OnXCursors() { spectra_frame_commands::toggleCursorLines(true); }

void CVurFrm::OnYCursors() { spectra_frame_commands::toggleCursorLines(false); }

void CVurFrm::OnAutoScaleYOnce() { vurAutoScaleActive(); }

void CVurFrm::OnUseDisplayedRange() {
    tagSPCSLOT* s = vurActiveSlot();
    if (!s) return;
    s->useDisplayed = s->useDisplayed ? 0 : 1;
    vurCheckViewCommands(s);
}

void CVurFrm::OnOverlayAdjust() {
    tagSPCSLOT* s = vurActiveSlot();
    if (!s) return;
    // The adjust mode moves the current overlay: without one it stays off.
    const bool overlay = s->currentOverlay >= 0 && s->currentOverlay < SPC_OVERLAYS;
    s->overlayEdit = !s->overlayEdit && overlay ? 1 : 0;
    vurEnableViewCommands(true);
    HOSACheckCommand(spectra_frame_commands::kOverlayAdjust, s->overlayEdit != 0);
}

void CVurFrm::OnAutoScaleY() {
    vurToggleAutoScaleY();
    vurEnableViewCommands(true);
    if (const tagSPCSLOT* s = vurActiveSlot())
        HOSACheckCommand(spectra_frame_commands::kAutoScaleY, s->yFollowsView != 0);
}

void CVurFrm::OnUpdateOverlayBox(CCmdUI* ui) {
    const tagSPCSLOT* s = vurActiveSlot();
    bool any = false;
    if (s && s->inUse)
        for (const tagSPCOVERLAY& o : s->overlays) any = any || o.slotIndex >= 0;
    ui->Enable(any || utlGetContextHelpMode());
}
