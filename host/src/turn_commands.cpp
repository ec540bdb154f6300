/*
 * Serves three dialogs that change the displayed image in place, through functions bound by name
 * at run time. Rotate and shear have the same signature and share runTurn; orientate has its own
 * handler because it also takes a code that is kept between calls. Each handler tests its own
 * pointer, so one that was not bound disables its own command and leaves the others' tests
 * unaffected.
 */
#include "turn_commands.h"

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
// Named: the host's sources are compiled together.
namespace turn_commands_local {

constexpr WORD kImageTag = 0x7A03;
constexpr HWND kOpenPreviewWindow = nullptr;

using TurnDialog = int (*)(unsigned source, unsigned destination, HWND preview);
using OrientateDialog = int (*)(unsigned source, unsigned destination, unsigned long* code);
TurnDialog g_rotate = nullptr;
TurnDialog g_shear = nullptr;
OrientateDialog g_orientate = nullptr;
// The orientation last chosen, offered again next time.
unsigned long g_orientation = 0xFFFFFFFF;

// The handlers pass the function pointer at the time of the call, so a binding made after
// registration is still seen.
LRESULT runTurn(TurnDialog turn, tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return enabledIf(turn && image != KPX_NO_BUFFER);
    if (!turn || image == KPX_NO_BUFFER) return 0;
    const int end = turn(image, image, kOpenPreviewWindow);
    // Only the answer 1 brings the buffer to the display again; any other is just returned.
    if (end == 1) bmpToDisplay(image);
    return end;
}

LRESULT CALLBACK onRotate(tagHOSACMD* command) { return runTurn(g_rotate, command); }
LRESULT CALLBACK onShear(tagHOSACMD* command) { return runTurn(g_shear, command); }

LRESULT CALLBACK onOrientate(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return enabledIf(g_orientate && image != KPX_NO_BUFFER);
    if (!g_orientate || image == KPX_NO_BUFFER) return 0;
    // The address of the global is passed, so a code the dialog stores there is what the next call
    // starts with.
    const int end = g_orientate(image, image, &g_orientation);
    // Redrawn whatever the answer, unlike in runTurn: this dialog previews in the view itself, so
    // the view has to show the buffer's contents again after a cancel as well.
    bmpToDisplay(image);
    return end;
}

}  // namespace turn_commands_local

bool loadTurnCommands() {
    using namespace turn_commands_local;
    // Shared by all three bindings, so the result is true only when none of them reported a
    // missing name.
    std::string missing;
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bmpxRotateBitmapDlg", g_rotate, missing);
    bindExport(library, "bmpxShearBitmapDlg", g_shear, missing);
    bindExport(library, "bmpxOrientateImageDlg", g_orientate, missing);
    return missing.empty();
}

void registerTurnCommands() {
    using namespace turn_commands_local;
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ROTATE, 0, 0, IDS_IMAGE_ROTATE, kImageTag, &onRotate},
        {ID_IMAGE_SHEAR, 0, 0, IDS_IMAGE_SHEAR, kImageTag, &onShear},
        {ID_IMAGE_MIRROR_ROTATE, 0, 0, IDS_IMAGE_MIRROR_ROTATE, kImageTag, &onOrientate},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
