/*
 * Removes spikes in place from the displayed image through a function of pixutil.dll. The handler
 * calls it once with its dialog and, depending on the end code, a second time without. The
 * detection choice carries over between runs in g_detection.
 */
#include "remove_spikes_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/display.h"
#include "named_exports.h"
#include "pixutil/spikes.h"
#include "resource.h"

namespace host {
namespace {

constexpr WORD kSpikesCommandTag = 0x7A03;
constexpr int kKeepWidthOrDepth = 0x7FFFFFFF;  // the library's own value (the profile's) stays
constexpr int kKeep = -1;
constexpr int kDialogEnded = 1;
// The end code after which the image is already changed, so the handler makes no second call.
constexpr int kExecuted = 1389;

using RemoveSpikesProc = int (*)(unsigned source, unsigned destination, int* width, int* depth, int* detectionStep,
                                 int* lower, int* upper, int* angleIncrement, int* flags);
RemoveSpikesProc g_removeSpikes = nullptr;

// What the user chose to look for at the last run (spikes at the first).
int g_detection = BMPX_SPIKES_DETECT;

LRESULT CALLBACK onRemoveSpikes(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return g_removeSpikes && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!g_removeSpikes || image == KPX_NO_BUFFER) return 0;
    // These variables are passed by address: they go in as "keep" values and come back with what
    // the dialog left, ready for the second call.
    int width = kKeepWidthOrDepth, depth = kKeepWidthOrDepth, step = kKeep, lower = kKeep, upper = kKeep,
        angle = kKeep, flags = BMPX_SPIKES_DIALOG | g_detection;
    const int end = g_removeSpikes(image, image, &width, &depth, &step, &lower, &upper, &angle, &flags);
    // Any other end code is handed on unchanged, with no redraw and with g_detection left as it
    // was.
    if (end != kDialogEnded && end != kExecuted) return end;
    // Only the two detection bits are remembered; the dialog bit is added afresh on each run.
    g_detection = flags & (BMPX_SPIKES_DETECT | BMPX_SPIKES_OVERFLOWS);
    // With the dialog bit cleared, the second call uses the returned parameters without asking
    // again.
    int silent = flags & ~BMPX_SPIKES_DIALOG;
    const int removed = end == kExecuted
                            ? 1
                            : g_removeSpikes(image, image, &width, &depth, &step, &lower, &upper, &angle, &silent);
    bmpToDisplay(image);
    return removed;
}

}  // namespace

bool loadRemoveSpikesCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxRemoveSpikes", g_removeSpikes, missing);
    return missing.empty();
}

void registerRemoveSpikesCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_PROCESS_REMOVE_SPIKES, 0, 0, IDS_PROCESS_REMOVE_SPIKES, kSpikesCommandTag, &onRemoveSpikes},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
