// Interactive two-image alignment: a pattern marked in the transformed
// image, found again in Source 2, corrects the transformation's
// translation.
#include "pixutil/two_image_align.h"

#include <kpx/buffers.h>
#include <kpx/monitors.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <pixutil/pattern_search.h>
#include <pixutil/window_utils.h>
#include <zylbase/colour_conversions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/keys.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "resource.h"
#include "scoped_buffer.h"
#include "wait_cursor.h"

namespace pixutil {
namespace two_image_align_local {

constexpr int kGreyType = 0x100;
constexpr int kRedrawAll = 47;
constexpr int kPlane = 15;
constexpr DWORD kPatternColour = 0x8000000A;
constexpr DWORD kSearchColour = 0x8000000D;
constexpr int kSearchStep = 2;
constexpr int kVerifySeconds = 5;
constexpr DWORD kSecond = 1000;
constexpr DWORD kLayoutRedraw = BMPX_LAYOUT_REDRAW;

// A one-byte grey image to work on: the image itself, or a grey copy that
// goes with this object.
class GreyImage {
public:
    explicit GreyImage(WORD image) : m_image(image) {
        WORD width = 0, height = 0;
        if (bmpGetType(image) == kGreyType && bmpGetDimension(image, &width, &height) == 1) return;
        m_copy = std::make_unique<ScopedBuffer>(16, 16, 1);
        const WORD copy = m_copy->buffer();
        m_image = copy != KPX_NO_BUFFER && bmpxConvertToGrayScale(image, copy) ? copy : KPX_NO_BUFFER;
    }

    // KPX_NO_BUFFER when the conversion failed.
    WORD buffer() const { return m_image; }

private:
    WORD m_image;
    std::unique_ptr<ScopedBuffer> m_copy;
};

// Two region registers of the engine, given back at the end.
class RegionPair {
public:
    explicit RegionPair(WORD image) : m_pattern(imroiAlloc(image, 2)), m_search(imroiAlloc(image, 2)) {}
    ~RegionPair() {
        if (m_pattern) imroiFree(m_pattern);
        if (m_search) imroiFree(m_search);
    }
    RegionPair(const RegionPair&) = delete;
    RegionPair& operator=(const RegionPair&) = delete;

    bool valid() const { return m_pattern != 0 && m_search != 0; }
    WORD pattern() const { return m_pattern; }
    WORD search() const { return m_search; }

private:
    WORD m_pattern;
    WORD m_search;
};

// What the user's work leaves behind is cleared at the end, however it
// ends: the overlays of both working images, the status text and the
// mouse context.
class AlignmentSession {
public:
    AlignmentSession(WORD transformed, WORD source2)
        : m_transformed(transformed), m_source2(source2), m_context(mouSetContext(KPX_MOUSE_TAKEN)) {}
    ~AlignmentSession() {
        eraseOverlay(m_transformed);
        eraseOverlay(m_source2);
        mouSetContext(m_context);
        statusSetText("");
    }
    AlignmentSession(const AlignmentSession&) = delete;
    AlignmentSession& operator=(const AlignmentSession&) = delete;

    static void eraseOverlay(WORD image) {
        if (HOVRDC dc = ovrGetDC(image, kPlane, KPX_OVERLAY_ERASE)) ovrReleaseDC(dc);
    }

private:
    WORD m_transformed;
    WORD m_source2;
    LONG m_context;
};

void redraw() {
    viewInvalidate(0, kRedrawAll, 0);
    viewUpdate(0);
}

void drawRectangle(WORD image, int x, int y, int width, int height, DWORD colour) {
    HOVRDC dc = ovrGetDC(image, kPlane, 0);
    if (dc == nullptr) return;
    ovrSetColor(dc, colour);
    ovrRectangle(dc, x, y, width, height);
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
}

// A rectangle the user drags in the focused view, confirmed with the right
// button.
bool userRectangle(UINT prompt, RECT& rect) {
    statusSetText(bmpxLoadString(prompt));
    rect = RECT{};
    return mouGetRect(&rect) == KPX_MOUSE_RIGHT;
}

// The reference pattern in the transformed image, shown alone.
bool markPattern(WORD transformed, RECT& pattern) {
    bmpxDefineMonitorLayout(kLayoutRedraw, 1, 1, DWORD(transformed));
    redraw();
    AlignmentSession::eraseOverlay(transformed);
    viewSetImage(0, transformed);
    if (!userRectangle(IDS_PIX_ALIGN_PATTERN_PROMPT, pattern)) return false;
    drawRectangle(transformed, pattern.left, pattern.top, pattern.right - pattern.left, pattern.bottom - pattern.top,
                  kPatternColour);
    return true;
}

// The search region in Source 2, shown beside the transformed image.
bool markSearchRegion(WORD transformed, WORD source2, const RECT& pattern, RECT& search) {
    bmpxDefineMonitorLayout(kLayoutRedraw | BMPX_LAYOUT_RESET_ZOOM, 2, 1, DWORD(transformed), DWORD(source2));
    AlignmentSession::eraseOverlay(source2);
    viewSetFocus(monGetViewPort(0, 2, 1));
    mouSetCursorPos(pattern.left, pattern.top);
    if (!userRectangle(IDS_PIX_ALIGN_SEARCH_PROMPT, search)) return false;
    drawRectangle(source2, search.left, search.top, search.right - search.left, search.bottom - search.top,
                  kSearchColour);
    return true;
}

// Where the pattern lies best in the search region: its top-left corner
// and correlation.
bool findPattern(WORD transformed, WORD source2, const RECT& pattern, const RECT& search, double position[2],
                 double& correlation) {
    const RegionPair regions(transformed);
    if (!regions.valid()) return false;
    bmpSetROIPos(regions.pattern(), pattern.left, pattern.top);
    bmpSetROISize(regions.pattern(), pattern.right - pattern.left, pattern.bottom - pattern.top);
    bmpSetROIPos(regions.search(), search.left, search.top);
    bmpSetROISize(regions.search(), search.right - search.left, search.bottom - search.top);
    redraw();
    const WaitCursor hourglass;
    statusSetText(bmpxLoadString(IDS_PIX_ALIGN_SEARCHING));
    // Escape stops the search early; a press from before (one that ended
    // an earlier tool) must not.
    utlKeyPressed(VK_ESCAPE);
    tagBMPX_SEARCHOPTIONS options;
    bmpxInitSearchPatternOptions(&options);
    options.dwFlags = BMPX_SEARCH_STEP;
    options.nStep = kSearchStep;
    const BOOL found = bmpxSearchPattern(WORD(transformed | regions.pattern()), WORD(source2 | regions.search()),
                                         position, &correlation, &options);
    statusSetText("");
    return found && correlation >= 0.0;
}

// The found place drawn into Source 2's overlay, left for the user to see
// while the seconds count down.
void showFoundPattern(WORD source2, int x, int y, const RECT& pattern) {
    drawRectangle(source2, x, y, pattern.right - pattern.left, pattern.bottom - pattern.top, kPatternColour);
    for (unsigned left = kVerifySeconds; left > 0; --left) {
        ::Sleep(kSecond);
        char text[200];
        std::snprintf(text, sizeof text, "%s: %u [s]", bmpxLoadString(IDS_PIX_ALIGN_VERIFY), left);
        statusSetText(text);
        viewUpdate(0);
    }
}

}  // namespace two_image_align_local
}  // namespace pixutil

using namespace pixutil;
using namespace pixutil::two_image_align_local;

extern "C" BOOL bmpxAlignImages(DWORD transformed, DWORD source2, DWORD destination, DWORD flags,
                                tagBMPX_AFFINTRAFO* trafo) {
    const CBmpxSaveMonLayout layout;
    WORD width = 0, height = 0, width2 = 0, height2 = 0;
    bmpGetDimension(WORD(transformed), &width, &height);
    bmpGetDimension(WORD(source2), &width2, &height2);
    if (width == 0 || width != width2 || height != height2) return FALSE;
    const GreyImage transformedGrey{WORD(transformed)}, source2Grey{WORD(source2)};
    if (transformedGrey.buffer() == KPX_NO_BUFFER || source2Grey.buffer() == KPX_NO_BUFFER) return FALSE;
    const WORD t = transformedGrey.buffer(), s = source2Grey.buffer();
    const AlignmentSession session(t, s);
    RECT pattern{}, search{};
    double position[2] = {0.0, 0.0};
    double correlation = 0.0;
    if (!markPattern(t, pattern) || !markSearchRegion(t, s, pattern, search) ||
        !findPattern(t, s, pattern, search, position, correlation))
        return FALSE;
    if (flags & BMPX_ALIGN_IGNORE_Y) position[1] = 0.0;
    showFoundPattern(s, int(std::lround(position[0])), int(std::lround(position[1])), pattern);
    // The correction goes to a copy first: a failed transformation leaves
    // the caller's record as it was.
    tagBMPX_AFFINTRAFO corrected{};
    if (trafo != nullptr)
        corrected = *trafo;
    else
        bmpxInitAffinTrafo(&corrected);
    corrected.translationX += position[0] - pattern.left;
    corrected.translationY -= position[1] - pattern.top;
    if (destination != KPX_NO_BUFFER && !bmpxAffinTransformImage(transformed, destination, KPX_NO_BUFFER, &corrected))
        return FALSE;
    if (trafo != nullptr) *trafo = corrected;
    return TRUE;
}
