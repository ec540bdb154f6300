/*
 * Runs four image stack commands through functions bound by name into one shared table. Each
 * handler works out its buffers anew, tests whether they fit, and either reports that as the
 * command's state or goes on to call the library. The two blending commands share a template that
 * takes the dialog call as a parameter, while the stereo commands have tests of their own. Loading
 * must succeed before a command becomes available, because each test includes the table's bound
 * flag.
 */
#include "blend_stereo_commands.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "image_operands.h"
#include "kpx/buffers.h"
#include "named_exports.h"
#include "pixutil/blend.h"
#include "pixutil/stereo.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace blend_stereo_local {

constexpr WORD kImageTag = 0x7A03;
constexpr int kPackedType = 0x600;
constexpr int kRgbType = 0x200;
constexpr LONG kUntilEscape = -1;
constexpr LONG kDefaultPeriod = -1;

struct BlendStereoCalls {
    decltype(&bmpxCheckImageBuffersForBlending) check = nullptr;
    decltype(&bmpxBlendImagesDlg) blendDialog = nullptr;
    decltype(&bmpxBlendImageSeriesDlg) seriesDialog = nullptr;
    decltype(&bmpxCreateStereoImage) createStereo = nullptr;
    decltype(&bmpxShakeStereoImage) shakeStereo = nullptr;
    // True once all five pointers are set. The handlers test it before they use a pointer, so one
    // missing function disables all four commands, even those that do not need it.
    bool bound = false;
};
BlendStereoCalls g_calls;

using Operands = ImageOperands;

bool blendable(const Operands& o) {
    // The order matters: bound comes first because the last step calls through g_calls.check, and
    // the buffers are tested before they are handed to it.
    return g_calls.bound && bufferHoldsImage(o.first) && bufferHoldsImage(o.second) && o.destination != KPX_NO_BUFFER &&
           g_calls.check(o.first, o.second, o.destination);
}

// Either blending dialog on the operands; Dest is shown after OK.
template <class Dialog>
LRESULT blendCommand(tagHOSACMD* command, Dialog runDialog) {
    // The operands are read at each call, so they may have changed between a query and the run;
    // that is why the run repeats the test below.
    const Operands o = imageOperands();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(blendable(o));
    if (!blendable(o)) return 0;
    const int result = runDialog(o);
    if (result == 1) showImage(o.destination);
    return result;
}

LRESULT CALLBACK onBlend(tagHOSACMD* command) {
    return blendCommand(command, [](const Operands& o) {
        return g_calls.blendDialog(o.first, o.second, o.destination, nullptr);
    });
}

LRESULT CALLBACK onBlendSeries(tagHOSACMD* command) {
    // The lambda hides the longer argument list of this dialog, so that blendCommand can call both
    // dialogs with the operands alone.
    return blendCommand(command, [](const Operands& o) {
        return g_calls.seriesDialog(o.first, o.second, o.destination, nullptr, nullptr, nullptr);
    });
}

bool stereoPossible(const Operands& o) {
    WORD w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    // Both images must agree in type, in the result of bmpGetDimension and in size. The sizes are
    // compared last, after both calls have filled them: 640 x 480 against 640 x 481 is refused
    // because h1 and h2 differ.
    return g_calls.bound && bufferHoldsImage(o.first) && bufferHoldsImage(o.second) && o.destination != KPX_NO_BUFFER &&
           bmpGetType(o.first) == bmpGetType(o.second) &&
           bmpGetDimension(o.first, &w1, &h1) == bmpGetDimension(o.second, &w2, &h2) && w1 == w2 && h1 == h2;
}

LRESULT CALLBACK onStereoImage(tagHOSACMD* command) {
    const Operands o = imageOperands();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(stereoPossible(o));
    if (!stereoPossible(o)) return 0;
    // The usual red-green glasses: Src for the left (red) eye.
    if (!g_calls.createStereo(o.first, o.second, o.destination, BMPX_STEREO_GREEN, BMPX_STEREO_RED, 0)) return 0;
    showImage(o.destination);
    return 1;
}

WORD stereoImage() {
    // The displayed image has precedence. If it is empty or of another type, the source operand is
    // tried, so a stereo image there can be played while something else is on display.
    for (const WORD image : {displayedImage(), opGetSource()}) {
        // Type 0 stands for a buffer without an image; it matches neither accepted type, and
        // bmpGetType is not asked about such a buffer.
        const int type = bufferHoldsImage(image) ? bmpGetType(image) : 0;
        if (type == kPackedType || type == kRgbType) return image;
    }
    return KPX_NO_BUFFER;
}

LRESULT CALLBACK onShakeStereo(tagHOSACMD* command) {
    const WORD image = stereoImage();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_calls.bound && image != KPX_NO_BUFFER);
    if (!g_calls.bound || image == KPX_NO_BUFFER) return 0;
    return g_calls.shakeStereo(image, kUntilEscape, kDefaultPeriod);
}

}  // namespace blend_stereo_local

bool loadBlendStereoCommands() {
    using blend_stereo_local::g_calls;
    std::string missing;
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bmpxCheckImageBuffersForBlending", g_calls.check, missing);
    bindExport(library, "bmpxBlendImagesDlg", g_calls.blendDialog, missing);
    bindExport(library, "bmpxBlendImageSeriesDlg", g_calls.seriesDialog, missing);
    bindExport(library, "bmpxCreateStereoImage", g_calls.createStereo, missing);
    bindExport(library, "bmpxShakeStereoImage", g_calls.shakeStereo, missing);
    // Set after the last binding, since missing stays empty only when each of them succeeded.
    g_calls.bound = missing.empty();
    return g_calls.bound;
}

void registerBlendStereoCommands() {
    using namespace blend_stereo_local;
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_STACK_BLEND, 0, 0, IDS_IMAGE_STACK_BLEND, kImageTag, &onBlend},
        {ID_IMAGE_STACK_BLEND_SERIES, 0, 0, IDS_IMAGE_STACK_BLEND_SERIES, kImageTag, &onBlendSeries},
        {ID_IMAGE_STACK_STEREO, 0, 0, IDS_IMAGE_STACK_STEREO, kImageTag, &onStereoImage},
        {ID_IMAGE_STACK_SHAKE_STEREO, 0, 0, IDS_IMAGE_STACK_SHAKE_STEREO, kImageTag, &onShakeStereo},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
