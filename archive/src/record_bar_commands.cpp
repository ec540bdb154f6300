// The module's record bar and the commands that open it and keep it open.
#include "hosa/bars.h"
#include "hosa/ui.h"
#include "record_bar.h"
#include "texts.h"
#include "util.h"

namespace {

constexpr UINT kPinBitmap = 21310, kLoosePin = 10, kStuckPin = 11;
constexpr UINT kKeepOpenCommand = 3473;

CArcRecordBar* g_recordBar = nullptr;
// The keep-open switch: a module value, off when the module loads.
bool g_keepOpen = false;


}  // namespace

CArcRecordBar* arcRecordBar() {
    if (!g_recordBar) g_recordBar = new CArcRecordBar;
    return g_recordBar;
}

void arcRecordBarDestroy() {
    delete g_recordBar;
    g_recordBar = nullptr;
}

void arcRecordBarStay(bool stay, bool activationForm) {
    // A bar that was never made stays unmade unless it is asked for.
    if (!g_recordBar && (!stay || activationForm)) return;
    // Told to hide, the bar hides also when its archive is going.
    if (!arcRecordBar()->ShowRequest(CArcUtil::GetValidActiveDoc(), nullptr, stay, activationForm) && !stay)
        g_recordBar->ShowThroughFrame(false);
}

void arcRecordBarRefresh(CArcDoc* archive) {
    // Only the active archive's values belong in the bar.
    if (g_recordBar && archive && archive == CArcUtil::GetActiveDoc()) g_recordBar->Refresh(archive);
}

void arcRecordBarRecordMoved(CArcDoc* archive) {
    if (!g_recordBar || !g_recordBar->IsShown()) return;
    if (g_keepOpen)
        arcRecordBarRefresh(archive);
    else
        g_recordBar->ShowRequest(archive, nullptr, false, false);
}

void arcRecordBarToggle() {
    CArcDoc* archive = CArcUtil::GetValidActiveDoc();
    if (!archive) return;
    CArcRecordBar* bar = arcRecordBar();
    bar->ShowRequest(archive, nullptr, !bar->IsShown(), false);
}

bool arcRecordBarKeepOpen() { return g_keepOpen; }

void arcRecordBarUpdateButton() {
    const tagHOSABUTTON loose{kPinBitmap, kLoosePin, kKeepOpenCommand}, stuck{kPinBitmap, kStuckPin, kKeepOpenCommand};
    if (g_keepOpen)
        HOSAModifyButton(&loose, &stuck);
    else
        HOSAModifyButton(&stuck, &loose);
    // The host renews only the bars it made itself.
    if (g_recordBar && g_recordBar->ToolBar()) HOSASetButtons(g_recordBar->ToolBar(), CArcRecordBar::kToolBarId);
}

LRESULT CALLBACK arcCmdKeepRecordBarOpen(tagHOSACMD* command) {
    if (HOSAAsksForState(command)) {
        const DWORD state =
            g_keepOpen ? HOSASTATE_ENABLED | HOSASTATE_CHECKED : HOSASTATE_ENABLED | HOSASTATE_UNCHECKED;
        return CArcUtil::GetActiveFrame() ? state : state + 1;
    }
    g_keepOpen = !g_keepOpen;
    arcRecordBarUpdateButton();
    if (g_recordBar && g_recordBar->IsShown()) g_recordBar->FocusBar();
    return 1;
}
