// The image manager's multiple selection as macro lines, so that a macro
// run selects the same buffers before the recorded command.
#include "zylbase/image_buffers.h"

#include <kpx/kpx.h>
#include <zylutil/macro_recording.h>

extern "C" void recImageMultiSelection(BOOL markAsRecorded) {
    if (!recIsEnabled() || !imgAreMultiSelected()) return;
    recPrintf("imgDeleteMultiSel();\r\n");
    for (WORD b = imgGetFirstSelectedFB(); b != KPX_NO_BUFFER; b = imgGetNextSelectedFB(b))
        recPrintf("imgSetSelection(%d, TRUE);\r\n", int(b));
    if (markAsRecorded) recMarkAsRecorded(TRUE);
}
