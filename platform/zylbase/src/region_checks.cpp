// The user's region of interest shown in an overlay plane, and checked
// before an operation uses it.
#include "zylbase/image_buffers.h"
#include "zylbase/interactive_roi.h"

#include <kpx/kpx.h>
#include <kpx/overlays.h>

#include "base_module.h"
#include "resource.h"
#include "zylutil/messages.h"

namespace zylbase_region_checks {

// Shows the user's region of an image as a rectangle in one overlay plane and asks about it before
// an operation. Both entry points get the region from userRegion, which also tells whether it
// covers the whole image; a whole region is neither drawn nor asked about.
constexpr int kRegionPlane = 14;
constexpr DWORD kRegionColour = 0x80000000 | 11;  // yellow

struct Region {
    RECT rect;
    bool whole;  // it covers the whole image
};

// The user's region of an image cut to it; false for a buffer without an
// image or an empty region.
bool userRegion(WORD image, Region& region) {
    WORD width = 0, height = 0;
    if (bmpGetType(image) == 0 || bmpGetDimension(image, &width, &height) == 0) return false;
    if (!bmpGetROI(WORD(imgGetUserROI() | image), &region.rect)) return false;
    // Right and bottom belong to the region, so a 640 x 480 image is whole at 0, 0, 639, 479.
    region.whole = region.rect.left == 0 && region.rect.top == 0 && region.rect.right == width - 1 &&
                   region.rect.bottom == height - 1;
    return true;
}

}  // namespace zylbase_region_checks

extern "C" BOOL roiDraw(WORD image) {
    using namespace zylbase_region_checks;
    Region region{};
    if (bmpGetType(image) == 0) return FALSE;
    // Opened with the erase flag before the region is known, so an earlier rectangle goes even
    // when no new one is drawn.
    HOVRDC dc = ovrGetDC(image, kRegionPlane, KPX_OVERLAY_ERASE);
    if (!dc) return FALSE;
    if (userRegion(image, region) && !region.whole) {
        ovrSetColor(dc, kRegionColour);
        // The + 1 turns inclusive edges into a size: 10 to 19 is 10 pixels wide.
        ovrRectangle(dc, region.rect.left, region.rect.top, region.rect.right - region.rect.left + 1,
                     region.rect.bottom - region.rect.top + 1);
    }
    ovrReleaseDC(dc);
    return TRUE;
}

extern "C" int imgROIWarning(WORD image, WORD second, int flags) {
    using namespace zylbase_region_checks;
    Region region{};
    // No usable image or region gives 0 without a message.
    if (!userRegion(image, region)) return 0;
    WORD width = 0, height = 0;
    // The region must also fit the second image: a right edge of 639 fits a width of 640, 640 does
    // not. A second buffer without dimensions gets the same warning.
    if (second != KPX_NO_BUFFER && (bmpGetDimension(second, &width, &height) == 0 || region.rect.right >= width ||
                                    region.rect.bottom >= height)) {
        utlWarning(zylbase::baseInstance(), nullptr, IDS_ROI_OUTSIDE, MB_OK | MB_ICONSTOP);
        return 0;
    }
    // The question is put only for a partial region and with bit 0 of flags set; otherwise the
    // operation may go on.
    if (region.whole || !(flags & 1)) return 1;
    // The message text takes width, height, left and top, in this order.
    const int answer = utlWarning(zylbase::baseInstance(), nullptr, IDS_ROI_ONLY, MB_OKCANCEL | MB_ICONINFORMATION,
                                  int(region.rect.right - region.rect.left + 1),
                                  int(region.rect.bottom - region.rect.top + 1), int(region.rect.left),
                                  int(region.rect.top));
    return answer == IDOK ? 1 : 0;
}
