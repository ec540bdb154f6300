/*
 * Offers the ellipse fit of pixutil.dll as a menu command on the displayed image.
 * loadEllipseFitCommand binds the function into a shared pointer, and the handler registered
 * afterwards checks that pointer and the image on each call, both for the state query and for the
 * run.
 */
#include "ellipse_fit_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/status.h"

namespace host {
// Named: the host's sources are compiled together.
namespace ellipse_fit_local {

constexpr WORD kImageTag = 0x7A03;

using DoEllipseFit = int (*)(DWORD buffer, DWORD reserved);
// Null until the load succeeds; the handler tests it before every use.
DoEllipseFit g_doEllipseFit = nullptr;

LRESULT CALLBACK onEllipseFit(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_doEllipseFit && displayedImage() != KPX_NO_BUFFER);
    const WORD image = displayedImage();
    if (!g_doEllipseFit || image == KPX_NO_BUFFER) return 0;
    // Set before the call, which returns only with the result of the fit; the text below then
    // replaces the instruction.
    statusSetText("Click six or more points on the ellipse; the right button fits it");
    const int result = g_doEllipseFit(image, 0);
    statusSetText(result ? "The ellipse is drawn over the image"
                         : "No ellipse: it takes six points or more, not all on one line");
    return result;
}

}  // namespace ellipse_fit_local

bool loadEllipseFitCommand() {
    std::string missing;
    // The library handle is not kept or freed here, so the library stays loaded and the bound
    // pointer stays valid.
    bindExport(LoadLibrary("pixutil.dll"), "bmpxDoElliFit", ellipse_fit_local::g_doEllipseFit, missing);
    return missing.empty();
}

void registerEllipseFitCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_MEASURE_ELLIPSE_FIT, 0, 0, IDS_MEASURE_ELLIPSE_FIT, ellipse_fit_local::kImageTag,
         &ellipse_fit_local::onEllipseFit},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
