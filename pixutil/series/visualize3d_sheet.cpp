// The "Visualize 3D Image" sheet and its export: the pages over the stack,
// and on OK the active page's result copied into the caller's buffers.
#include <afx/module_state.h>
#include <kpx/stacks.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>

#include "dialog_support.h"
#include "library.h"
#include "visualize3d_ids.h"
#include "visualize3d_page.h"

using namespace pixutil::vis3d;

CShtVis3D::CShtVis3D(LPCSTR caption, CWnd* parent, UINT selectPage) : CZylPropertySheet(caption, parent, selectPage) {}

CShtVis3D::CShtVis3D(UINT captionId, CWnd* parent, UINT selectPage)
    : CZylPropertySheet(bmpxLoadString(captionId), parent, selectPage) {}

namespace {

// A result goes only into a buffer that is one, is not busy and is not
// `taken` (the buffer the first result went into).
void copyResult(WORD result, WORD destination, WORD taken) {
    if (result == CBmpxPgVis3D::kNoBuffer || destination == CBmpxPgVis3D::kNoBuffer || destination == taken ||
        imgIsBusy(destination))
        return;
    imgCopy(result, destination);
}

}  // namespace

extern "C" int bmpxVisualizeStack3D(WORD source, WORD source2, WORD destination, WORD destination2, DWORD* kinds,
                                    DWORD* options) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    if (source == CBmpxPgVis3D::kNoBuffer || imgIsEmpty(source)) return 0;
    double spacing = 0;
    if (!bmpGetXYAdaptedStackScaleZ(source, &spacing)) {
        bmpxErrorMessage(kIncompatibleUnits, BMPX_NO_LINE, MB_ICONINFORMATION);
        return 0;
    }
    CBmpxPgVis3D projection;
    CShtVis3D sheet(kCaption);
    projection.InitData(source, source2);
    if (kinds != nullptr && *kinds != BMPX_VIS3D_KEEP) projection.m_kinds = *kinds;
    if (options != nullptr && *options != BMPX_VIS3D_KEEP) projection.m_options = *options;
    sheet.AddPage(&projection);
    static POINT position{32766, 0};
    sheet.EnableStorePos(&position);
    const INT_PTR answer = sheet.DoModal();
    bmpxPumpPaintMessages();
    if (answer != IDOK) return answer == IDCANCEL ? 2 : 0;
    if (kinds != nullptr) *kinds = projection.m_kinds;
    if (options != nullptr) *options = projection.m_options;
    projection.SaveSettings();
    if (sheet.LastActivePage() == 0) {
        copyResult(projection.m_result1, destination, CBmpxPgVis3D::kNoBuffer);
        if (projection.m_useSource2) copyResult(projection.m_result2, destination2, destination);
    }
    return 1;
}
