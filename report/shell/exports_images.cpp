#include "exports_images.h"

#include "exports_components.h"
#include "image_frame.h"
#include "record_component.h"

#include <kpx/buffers.h>

#include <functional>

namespace {

constexpr UINT kNoBuffer = 0xFFFF;

// Fills the top-level image frame or record of that name on any page
// through `fillFrame` or `fillRecord`; TRUE when the fill answered 0.
BOOL fillComponent(LPCSTR componentName, const std::function<int(CZylReportImage&)>& fillFrame,
                   const std::function<int(CZylReportRecord&)>& fillRecord) {
    return repChangeNamedComponent(componentName, true, [&](CODComponent& component) {
        if (auto* frame = dynamic_cast<CZylReportImage*>(&component)) return fillFrame(*frame) == 0;
        if (auto* record = dynamic_cast<CZylReportRecord*>(&component)) return fillRecord(*record) == 0;
        return false;
    });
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
