// The Gaussian blur's run: the dialog offered when it can blur, and the
// blur into the destination after "E&xecute".
#include <afx/module_state.h>
#include <kpx/types.h>
#include <pixutil/gaussian_blur.h>
#include <zylbase/image_buffers.h>

#include "gaussian_blur_dialog.h"
#include "library.h"

namespace {

constexpr int kExecute = 1605;

}  // namespace

extern "C" int bmpxGaussianBlur(unsigned short src, unsigned short dest, unsigned, unsigned)
{
    using namespace pixutil;
    CAfxResourceScope resources(moduleInstance());
    CBmpxGaussianBlurDlg dialog;
    if (!dialog.HasPreviewBuffer() || !dialog.IsBound())
        return 0;
    dialog.SetBuffers(src, dest);
    const INT_PTR result = dialog.DoModal();
    if (result < 0)
        return 0;
    if (result == kExecute) {
        if (!dialog.ComputeOrPreview(FALSE))
            return 0;
        opSetDisplay(kpxBufferOf(dest));
    }
    return int(result);
}
