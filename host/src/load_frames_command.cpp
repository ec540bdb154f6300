#include "load_frames_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "pixutil/load_frames.h"
#include "resource.h"

namespace host {
// Named: the host's sources are compiled together.
namespace load_frames_local {

constexpr WORD kImageTag = 0x7A03;
// Every mode offered, the list selection first, and only frames of one size
// and depth, which a stack needs.
constexpr DWORD kModeMask = 0x4000004E;

using LoadFramesAsStack = DWORD (*)(WORD buffer, DWORD modeMask);
LoadFramesAsStack g_loadFramesAsStack = nullptr;

LRESULT CALLBACK onLoadMultiFrame(tagHOSACMD* command) {
    const WORD destination = imgGetFirstFree();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_loadFramesAsStack && destination != KPX_NO_BUFFER);
    if (!g_loadFramesAsStack || destination == KPX_NO_BUFFER) return 0;
    const DWORD frames = g_loadFramesAsStack(destination, kModeMask);
    if (frames > 0) showImage(destination);
    return LRESULT(frames > 0 ? 1 : 0);
}

}  // namespace load_frames_local

bool loadLoadFramesCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxLoadFramesAsStack", load_frames_local::g_loadFramesAsStack, missing);
    return missing.empty();
}

void registerLoadFramesCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_LOAD_MULTI_FRAME, 0, 0, IDS_IMAGE_LOAD_MULTI_FRAME, load_frames_local::kImageTag,
         &load_frames_local::onLoadMultiFrame},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
