#include "exports_images.h"

#include "exports_components.h"

#include "image_frame.h"

#include <kpx/buffers.h>

#include <functional>

namespace {

constexpr UINT kNoBuffer = 0xFFFF;

// Fills the top-level image frame of that name; TRUE when `fill` answered 0.
BOOL fillFrame(LPCSTR componentName, const std::function<int(CZylReportImage&)>& fill) {
    return repChangeNamedComponent(componentName, true, [&fill](CODComponent& component) {
        auto* frame = dynamic_cast<CZylReportImage*>(&component);
        return frame && fill(*frame) == 0 ? TRUE : FALSE;
    });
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
