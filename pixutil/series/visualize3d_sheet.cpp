// The "Visualize 3D Image" sheet and its export: the pages over the stack,
// and on OK the active page's result copied into the caller's buffers.
#include <afx/module_state.h>
#include <kpx/buffers.h>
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

constexpr WORD kNoBuffer = CBmpxPgVis3D::kNoBuffer;

bool writable(WORD destination, WORD taken) {
    return destination != kNoBuffer && destination != taken && !imgIsBusy(destination);
}

// The page's views go into the destinations. The page took its views'
// buffers from the empty ones, so a destination may be one of them: that
// view is kept there rather than freed with the page.
void copyResults(CBmpxPgVis3D& page, WORD destination, WORD destination2) {
    const bool first = writable(destination, kNoBuffer);
    const bool second = page.m_useSource2 && page.m_result2 != kNoBuffer && writable(destination2, destination);
    // Each view lies in the other's destination: they change places.
    if (first && second && destination == page.m_result2 && destination2 == page.m_result1) {
        bmpSwap(page.m_result1, page.m_result2);
    } else {
        // A view is copied before another copy goes over its buffer.
        const bool secondFirst = destination == page.m_result2;
        for (int i = 0; i < 2; ++i) {
            const bool copySecond = (i == 0) == secondFirst;
            if (copySecond && second && page.m_result2 != destination2) imgCopy(page.m_result2, destination2);
            if (!copySecond && first && page.m_result1 != destination) imgCopy(page.m_result1, destination);
        }
    }
    for (WORD* result : {&page.m_result1, &page.m_result2})
        if ((first && *result == destination) || (second && *result == destination2)) *result = kNoBuffer;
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
    if (sheet.LastActivePage() == 0) copyResults(projection, destination, destination2);
    return 1;
}
