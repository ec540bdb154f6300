// The "Visualize 3D Image" sheet and its export: the pages over the stack,
// and on OK the active page's result copied into the caller's buffers.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>

#include "dialog_support.h"
#include "library.h"
#include "projection_plus_page.h"
#include "visualize3d_ids.h"
#include "visualize3d_page.h"

using namespace pixutil::vis3d;

// Opens a modal sheet with two pages over one stack and, once it is confirmed, copies what the
// last active page holds into the caller's buffers. The destinations are reserved before the pages
// exist and released after them. The caller's kinds and options go into the projection page before
// the dialog and come back only on OK, when both pages also save their settings. The result is 1
// for OK, 2 for Cancel and 0 for a refused stack or any other end.
CShtVis3D::CShtVis3D(LPCSTR caption, CWnd* parent, UINT selectPage) : CZylPropertySheet(caption, parent, selectPage) {}

CShtVis3D::CShtVis3D(UINT captionId, CWnd* parent, UINT selectPage)
    : CZylPropertySheet(bmpxLoadString(captionId), parent, selectPage) {}

namespace {

constexpr WORD kNoBuffer = CBmpxPgVis3D::kNoBuffer;

bool writable(WORD destination, WORD taken) {
    return destination != kNoBuffer && destination != taken && !imgIsBusy(destination);
}

// The pages take the buffers of their views from the empty ones: an empty
// destination holds a pixel while the sheet is open, so that no page takes
// it (and frees it when it closes).
class ReservedDestination {
public:
    explicit ReservedDestination(WORD buffer)
        : m_buffer(buffer != kNoBuffer && imgIsEmpty(buffer) && bmpCreate(buffer, 1, 1, 8, KPX_TYPE_MONO) ? buffer
                                                                                                          : kNoBuffer) {
    }
    // The pixel is freed only while it is still the placeholder; after a successful imgCopy the
    // buffer holds the caller's result and must stay.
    ~ReservedDestination() {
        if (m_buffer != kNoBuffer && !m_written) bmpFree(m_buffer);
    }
    ReservedDestination(const ReservedDestination&) = delete;
    ReservedDestination& operator=(const ReservedDestination&) = delete;

    void Written() { m_written = true; }

private:
    WORD m_buffer;
    bool m_written = false;
};

void copyView(WORD view, WORD destination, ReservedDestination& reserved) {
    if (view != kNoBuffer && imgCopy(view, destination)) reserved.Written();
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
    // Locals are destroyed in reverse order, so the reservations, declared first, outlive the
    // pages and keep the numbers occupied until the pages are gone.
    ReservedDestination reserved(destination);
    ReservedDestination reserved2(destination2 != destination ? destination2 : kNoBuffer);
    CBmpxPgVis3D projection;
    pixutil::CBmpxPgAnm3D turned;
    CShtVis3D sheet(kCaption);
    projection.InitData(source, source2);
    turned.SetSource(source);
    // BMPX_VIS3D_KEEP, like a null pointer, leaves the page's own choice in force.
    if (kinds != nullptr && *kinds != BMPX_VIS3D_KEEP) projection.m_kinds = *kinds;
    if (options != nullptr && *options != BMPX_VIS3D_KEEP) projection.m_options = *options;
    sheet.AddPage(&projection);
    sheet.AddPage(&turned);
    static POINT position{32766, 0};
    sheet.EnableStorePos(&position);
    const INT_PTR answer = sheet.DoModal();
    bmpxPumpPaintMessages();
    if (answer != IDOK) return answer == IDCANCEL ? 2 : 0;
    if (kinds != nullptr) *kinds = projection.m_kinds;
    if (options != nullptr) *options = projection.m_options;
    projection.SaveSettings();
    turned.SaveSettings();
    const bool first = writable(destination, kNoBuffer);
    // Index 1 is the second page added above, so the order of the AddPage calls decides which
    // image is copied.
    if (sheet.LastActivePage() == 1) {
        if (first) copyView(turned.Destination(), destination, reserved);
    } else {
        if (first) copyView(projection.m_result1, destination, reserved);
        // The second destination must differ from the first, or the second projection would
        // overwrite the one just copied.
        if (projection.m_useSource2 && writable(destination2, destination))
            copyView(projection.m_result2, destination2, reserved2);
    }
    return 1;
}
