/*
 * Runs the Gaussian blur of pixutil.dll on the displayed image and redraws the image when the blur
 * was carried out. The load step fills a shared function pointer; the handler reads it for the
 * state query and again for the run, so registering the command without the library only leaves it
 * disabled.
 */
#include "gaussian_blur_command.h"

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
namespace gaussian_blur_local {

constexpr WORD kImageTag = 0x7A03;
// The result that stands for a blur applied to the image; it alone leads to a redraw.
constexpr int kExecuted = 1605;

using GaussianBlur = int (*)(unsigned short source, unsigned short destination, unsigned, unsigned);
GaussianBlur g_gaussianBlur = nullptr;

LRESULT CALLBACK onGaussianBlur(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return g_gaussianBlur && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!g_gaussianBlur || image == KPX_NO_BUFFER) return 0;
    // The same buffer goes in as source and destination, so the blurred pixels replace the
    // original ones.
    const int end = g_gaussianBlur(image, image, 0, 0);
    if (end == kExecuted) bmpToDisplay(image);
    // The library's own result goes back to the caller unchanged; 0 above means that nothing was
    // called.
    return end;
}

}  // namespace gaussian_blur_local

bool loadGaussianBlurCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxGaussianBlur", gaussian_blur_local::g_gaussianBlur, missing);
    return missing.empty();
}

void registerGaussianBlurCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_PROCESS_GAUSSIAN_BLUR, 0, 0, IDS_PROCESS_GAUSSIAN_BLUR, gaussian_blur_local::kImageTag,
         &gaussian_blur_local::onGaussianBlur},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
