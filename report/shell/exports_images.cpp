/*
 * Fills an image frame, found by name, from a picture buffer or a database record, after the frame
 * itself has agreed to take that source.
 */
#include "exports_images.h"

#include "image_frame.h"
#include "named_component.h"

#include <kpx/buffers.h>

#include <functional>

namespace {

constexpr UINT kNoBuffer = 0xFFFF;
constexpr int kRefused = 1001;

// Fills the top-level image frame of that name on any page; TRUE when
// `fill` answered 0.
BOOL fillFrame(LPCSTR componentName, const std::function<int(CZylReportImage&)>& fill) {
    return repFillNamedComponent(componentName, true, [&](CODComponent& component) {
        auto* frame = dynamic_cast<CZylReportImage*>(&component);
        // A component of another type makes the cast null and is refused.
        return frame ? fill(*frame) : kRefused;
    });
}

}  // namespace

extern "C" {

BOOL WINAPI repInsImgFromFramebuffer(LPCSTR componentName, UINT imageBuffer) {
    // The range is tested before the narrowing to WORD: 0x10001 would otherwise become buffer 1.
    if (imageBuffer >= kNoBuffer || bmpGetType(WORD(imageBuffer)) == 0) return FALSE;
    const WORD buffer = WORD(imageBuffer);
    return fillFrame(componentName, [buffer](CZylReportImage& frame) {
        return frame.AcceptsFrameBuffer(buffer) ? frame.SetFrameBuffer(buffer) : kRefused;
    });
}

BOOL WINAPI repInsImgFromDatabase(LPCSTR componentName, LONG recordId) {
    // A negative number would wrap when made unsigned: -1 would become 4294967295.
    if (recordId < 0) return FALSE;
    const std::vector<uint32_t> records{uint32_t(recordId)};
    return fillFrame(componentName, [&records](CZylReportImage& frame) {
        return frame.AcceptsDatabaseImage() ? frame.SetDatabaseImage(records) : kRefused;
    });
}

}  // extern "C"
