#include "exports_images.h"

#include "image_frame.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"

#include <kpx/buffers.h>

#include <functional>

namespace {

constexpr UINT kNoBuffer = 0xFFFF;

// Finds the top-level image frame of that name on any page, lets `fill`
// fill it, and shows the page that was current before again. TRUE when
// `fill` answered 0.
BOOL fillFrame(LPCSTR componentName, const std::function<int(CZylReportImage&)>& fill) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!document || !model || !componentName) return FALSE;
    const LONG page = model->GetCurrentPage().m_pageNumber;
    const auto backToPage = [&] {
        if (model->GetCurrentPage().m_pageNumber != page) document->GotoPage(page);
    };
    BOOL filled = FALSE;
    try {
        CODComponent* component = model->FindComponentOnAnyPage(componentName, FALSE);
        auto* frame = dynamic_cast<CZylReportImage*>(component);
        if (frame && frame->GetParent() == model && fill(*frame) == 0) {
            model->UpdateComponent(frame);
            model->SetModified(TRUE);
            filled = TRUE;
        }
    } catch (CException*) {
        backToPage();
        throw;
    }
    backToPage();
    return filled;
}

}  // namespace

extern "C" {

BOOL WINAPI repInsImgFromFramebuffer(LPCSTR componentName, UINT imageBuffer) {
    if (imageBuffer >= kNoBuffer || bmpGetType(WORD(imageBuffer)) == 0) return FALSE;
    const WORD buffer = WORD(imageBuffer);
    return fillFrame(componentName, [buffer](CZylReportImage& frame) {
        return frame.AcceptsFrameBuffer(buffer) ? frame.SetFrameBuffer(buffer) : 1001;
    });
}

BOOL WINAPI repInsImgFromDatabase(LPCSTR componentName, LONG recordId) {
    if (recordId < 0) return FALSE;
    const std::vector<uint32_t> records{uint32_t(recordId)};
    return fillFrame(componentName, [&records](CZylReportImage& frame) {
        return frame.AcceptsDatabaseImage() ? frame.SetDatabaseImage(records) : 1001;
    });
}

}  // extern "C"
