/*
 * Puts four adjustments of pixutil.dll behind menu commands of the host. loadAdjustCommands fills
 * one global function pointer for each, and registerAdjustCommands ties each command id to a small
 * callback. The callbacks all lead to runAdjustment, which answers state queries and runs the
 * dialog on the displayed image. A pointer that is still null greys its own command.
 */
#include "adjust_commands.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/display.h"
#include "named_exports.h"
#include "resource.h"

namespace host {
namespace {

constexpr WORD kAdjustCommandTag = 0x7A03;
constexpr unsigned kWholeImage = 0xFFFF;  // no mask

using Adjustment = int (*)(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask,
                           BOOL maskInverted, BOOL* executed);
Adjustment g_adjustCurves = nullptr;
Adjustment g_adjustHsi = nullptr;
Adjustment g_adjustGic = nullptr;
Adjustment g_adjustRgb = nullptr;

// The dialog of `adjust` on the displayed image, starting from the
// settings "default". "Execute" has applied the chosen settings when the
// dialog returns; after OK they are applied here, under the name the dialog
// handed back.
LRESULT runAdjustment(Adjustment adjust, tagHOSACMD* command) {
    const WORD image = displayedImage();
    // A state query must return before any dialog opens; it tests the same two conditions that the
    // command itself checks below.
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return adjust && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!adjust || image == KPX_NO_BUFFER) return 0;
    char name[MAX_PATH] = "";
    BOOL executed = FALSE;
    int end = adjust(image, image, name, TRUE, kWholeImage, FALSE, &executed);
    // Source and destination are the same buffer, so applying again after "Execute" would adjust
    // an already adjusted image. The result of this second call replaces the dialog's.
    if (end == 1 && !executed) end = adjust(image, image, name, FALSE, kWholeImage, FALSE, nullptr);
    // Done for every outcome, Cancel included, so that the view shows what the buffer now holds.
    bmpToDisplay(image);
    return end;
}

// A callback receives only the command, so each adjustment needs its own function to pick the
// pointer.
LRESULT CALLBACK onAdjustCurves(tagHOSACMD* command) { return runAdjustment(g_adjustCurves, command); }
LRESULT CALLBACK onAdjustHsi(tagHOSACMD* command) { return runAdjustment(g_adjustHsi, command); }
LRESULT CALLBACK onAdjustGic(tagHOSACMD* command) { return runAdjustment(g_adjustGic, command); }
LRESULT CALLBACK onAdjustRgb(tagHOSACMD* command) { return runAdjustment(g_adjustRgb, command); }

}  // namespace

bool loadAdjustCommands() {
    std::string missing;
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bmpxAdjustCurves", g_adjustCurves, missing);
    bindExport(library, "bmpxAdjustHSI", g_adjustHsi, missing);
    bindExport(library, "bmpxAdjustGIC", g_adjustGic, missing);
    bindExport(library, "bmpxAdjustRGB", g_adjustRgb, missing);
    // Each export is bound on its own, so one missing name makes the result false without stopping
    // the others from being bound.
    return missing.empty();
}

void registerAdjustCommands() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ADJUST_CURVES, 0, 0, IDS_IMAGE_ADJUST_CURVES, kAdjustCommandTag, &onAdjustCurves},
        {ID_IMAGE_ADJUST_HSI, 0, 0, IDS_IMAGE_ADJUST_HSI, kAdjustCommandTag, &onAdjustHsi},
        {ID_IMAGE_ADJUST_INTENSITY, 0, 0, IDS_IMAGE_ADJUST_INTENSITY, kAdjustCommandTag, &onAdjustGic},
        {ID_IMAGE_ADJUST_RGB, 0, 0, IDS_IMAGE_ADJUST_RGB, kAdjustCommandTag, &onAdjustRgb},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
