/*
 * Makes a scaled copy of the displayed image that fits the focused view, either into an image
 * buffer or onto the clipboard. Both handlers go through fittable, which picks the image and works
 * out the target length, and then call their own function from pixutil.dll. The same test answers
 * the state query, so a command is offered under the conditions it needs to run.
 */
#include "fit_commands.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/dib.h"
#include "kpx/viewport_record.h"
#include "multiview/multiview.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace fit_local {

constexpr WORD kImageTag = 0x7A03;
constexpr unsigned long kBilinear = 1;

using AdjustBuffer = WORD (*)(DWORD source, unsigned long size, unsigned long interpolation);
using AdjustDib = HGLOBAL (*)(HGLOBAL dib, unsigned long size, unsigned long interpolation);
// Each pointer serves one command: if only one function is found, the other command alone stays
// disabled.
AdjustBuffer g_adjustBuffer = nullptr;
AdjustDib g_adjustDib = nullptr;

// The longer side of the displayed image scaled to fit the focused view's
// window whole; 0 without an image or a view window.
unsigned long fittedLength(WORD image) {
    const tagMDIIMG* viewport = mvpGetViewport(mvpGetFocusIndex());
    RECT client{};
    // The client rectangle starts at 0,0, so right and bottom are the view's width and height.
    if (viewport == nullptr || !::GetClientRect(viewport->window, &client)) return 0;
    WORD width = 0, height = 0;
    bmpGetDimension(image, &width, &height);
    if (width == 0 || height == 0 || client.right <= 0 || client.bottom <= 0) return 0;
    // The smaller ratio makes both sides fit. An 800x400 image in a 400x300 client area gives
    // min(0.5, 0.75) = 0.5 and a length of 400; a 100x50 image is enlarged by 4, also to 400.
    const double scale = std::min(double(client.right) / width, double(client.bottom) / height);
    // The cast cuts off the fraction, and 0 would mean failure to the callers. The floor of 1
    // catches rounding: 1.0 / 49 * 49 comes out just under 1.
    return static_cast<unsigned long>(std::max(1.0, std::max(width, height) * scale));
}

// The image both commands copy and the length they fit it to.
bool fittable(WORD* image, unsigned long* length) {
    *image = displayedImage();
    *length = *image == KPX_NO_BUFFER ? 0 : fittedLength(*image);
    return *length > 0;
}

LRESULT CALLBACK onCopyFittedToView(tagHOSACMD* command) {
    WORD image = KPX_NO_BUFFER;
    unsigned long length = 0;
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return enabledIf(g_adjustBuffer && fittable(&image, &length) && imgGetFirstFree() != KPX_NO_BUFFER);
    if (!g_adjustBuffer || !fittable(&image, &length)) return 0;
    const WORD copy = g_adjustBuffer(image, length, kBilinear);
    // The run does not look for a free buffer beforehand as the state query does; it relies on
    // this result.
    if (copy == KPX_NO_BUFFER) return 0;
    imgSetDisplay(copy);
    return 1;
}

LRESULT CALLBACK onCopyFittedToClipboard(tagHOSACMD* command) {
    WORD image = KPX_NO_BUFFER;
    unsigned long length = 0;
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_adjustDib && fittable(&image, &length));
    if (!g_adjustDib || !fittable(&image, &length)) return 0;
    // The DIB is only an intermediate for the scaling and is freed right after it, whether or not
    // a copy came out.
    HGLOBAL dib = bmpToDIB(image);
    if (dib == nullptr) return 0;
    HGLOBAL copy = g_adjustDib(dib, length, kBilinear);
    ::GlobalFree(dib);
    if (copy == nullptr) return 0;
    // The clipboard is opened only once the finished copy exists, so a failed conversion or
    // scaling leaves its former contents alone.
    if (!::OpenClipboard(::GetActiveWindow())) {
        ::GlobalFree(copy);
        return 0;
    }
    ::EmptyClipboard();
    // The clipboard owns the copy once it took it.
    const bool taken = ::SetClipboardData(CF_DIB, copy) != nullptr;
    ::CloseClipboard();
    // When the clipboard refuses the handle, it still belongs to this function and has to be freed
    // here.
    if (!taken) ::GlobalFree(copy);
    return taken ? 1 : 0;
}

}  // namespace fit_local

bool loadFitCommands() {
    std::string missing;
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bmpxAdjustFBtoViewport", fit_local::g_adjustBuffer, missing);
    // Bound even when the first function is missing, so that the command it serves can still work.
    bindExport(library, "bmpxAdjustDIBtoViewport", fit_local::g_adjustDib, missing);
    return missing.empty();
}

void registerFitCommands() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_COPY_FITTED_TO_VIEW, 0, 0, IDS_IMAGE_COPY_FITTED_TO_VIEW, fit_local::kImageTag,
         &fit_local::onCopyFittedToView},
        {ID_IMAGE_COPY_FITTED_TO_CLIPBOARD, 0, 0, IDS_IMAGE_COPY_FITTED_TO_CLIPBOARD, fit_local::kImageTag,
         &fit_local::onCopyFittedToClipboard},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
