#include "exports_images.h"

#include "image_frame.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"

#include <kpx/buffers.h>

#include <functional>

namespace {

constexpr UINT kNoBuffer = 0xFFFF;

// Finds the top-level image frame or record of that name on any page, lets
// `fillFrame` or `fillRecord` fill it, and shows the page that was current
// before again. TRUE when the fill answered 0.
BOOL fillComponent(LPCSTR componentName, const std::function<int(CZylReportImage&)>& fillFrame,
                   const std::function<int(CZylReportRecord&)>& fillRecord) {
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
        auto* record = dynamic_cast<CZylReportRecord*>(component);
        if (component && component->GetParent() == model &&
            ((frame && fillFrame(*frame) == 0) || (record && fillRecord(*record) == 0))) {
            model->UpdateComponent(component);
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
    return fillComponent(
        componentName,
        [buffer](CZylReportImage& frame) { return frame.AcceptsFrameBuffer(buffer) ? frame.SetFrameBuffer(buffer) : 1001; },
        [buffer](CZylReportRecord& record) {
            if (!record.AcceptsFrameBuffer(buffer)) return 1001;
            record.SetFrameBuffer(buffer);
            return 0;
        });
}

BOOL WINAPI repInsImgFromDatabase(LPCSTR componentName, LONG recordId) {
    if (recordId < 0) return FALSE;
    const std::vector<uint32_t> records{uint32_t(recordId)};
    return fillComponent(
        componentName,
        [&records](CZylReportImage& frame) {
            return frame.AcceptsDatabaseImage() ? frame.SetDatabaseImage(records) : 1001;
        },
        [&records](CZylReportRecord& record) { return record.SetDatabaseRecord(records, TRUE); });
}

}  // extern "C"
