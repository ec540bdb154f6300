/*
 * Offers one library dialog as a host command that works in place on the displayed image. Loading
 * fills a function pointer, registering puts the handler in the command table, and the handler
 * then answers both state queries and runs. While the pointer is null or no image is displayed, a
 * query gets the disabled state and a run returns 0.
 */
#include "apply_filters_command.h"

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

constexpr WORD kFiltersTag = 0x7A03;
constexpr HWND kFiltersOwnPreview = nullptr;
constexpr unsigned kFiltersWithoutMask = 0xFFFF;

using FilterDlg = int (*)(unsigned source, unsigned destination, char* name, HWND previewWindow, unsigned mask,
                          BOOL maskInverted);
FilterDlg g_filterDlg = nullptr;

LRESULT CALLBACK onApplyFilters(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return g_filterDlg && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    // A run tests the conditions itself, so it does not depend on a state query having come before
    // it.
    if (!g_filterDlg || image == KPX_NO_BUFFER) return 0;
    char sequence[MAX_PATH] = "";  // the dialog starts with an empty sequence
    const int end = g_filterDlg(image, image, sequence, kFiltersOwnPreview, kFiltersWithoutMask, FALSE);
    // Result 1 alone redraws the image; every result goes back to the caller as it is.
    if (end == 1) bmpToDisplay(image);
    return end;
}

}  // namespace

bool loadApplyFiltersCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxFilterDlg", g_filterDlg, missing);
    return missing.empty();
}

void registerApplyFiltersCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_PROCESS_APPLY_FILTERS, 0, 0, IDS_PROCESS_APPLY_FILTERS, kFiltersTag, &onApplyFilters},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
