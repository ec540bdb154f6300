/*
 * Opens a Z position dialog, bound by name at run time, on one chosen stack. Loading sets
 * g_defineZPositions and registering connects onZPositions to its command. The query and the run
 * choose the stack in the same way, so the command is enabled for the buffer it would work on at
 * that moment.
 */
#include "z_positions_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "named_exports.h"
#include "pixutil/z_positions.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace z_positions_local {

constexpr WORD kImageTag = 0x7A03;

decltype(&bmpxDefineZPosition3D) g_defineZPositions = nullptr;

// The number is tested first, so bmpGetType is never asked about KPX_NO_BUFFER.
bool holdsImage(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetType(buffer) != KPX_TYPE_EMPTY; }

// The fallback is returned untested and may be KPX_NO_BUFFER, so the caller has to apply
// holdsImage to the result.
WORD stackToCalibrate() {
    const WORD source = opGetSource();
    return holdsImage(source) ? source : displayedImage();
}

LRESULT CALLBACK onZPositions(tagHOSACMD* command) {
    const WORD stack = stackToCalibrate();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_defineZPositions && holdsImage(stack));
    if (!g_defineZPositions || !holdsImage(stack)) return 0;
    // Reduces the dialog's answer to 1 for OK and 0 for anything else, the same 0 as when no
    // dialog was opened.
    return LRESULT(g_defineZPositions(stack) == IDOK ? 1 : 0);
}

}  // namespace z_positions_local

bool loadZPositionsCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxDefineZPosition3D", z_positions_local::g_defineZPositions, missing);
    return missing.empty();
}

void registerZPositionsCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_STACK_Z_POSITIONS, 0, 0, IDS_IMAGE_STACK_Z_POSITIONS, z_positions_local::kImageTag,
         &z_positions_local::onZPositions},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
