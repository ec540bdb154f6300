// The profile's pictures: the line and its small curve in the measured
// image, and the profile image (the straightened strip on top, the diagram
// of the profile below it in the overlay).
#include "profile_controller.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>
#include <zylmath/matrix4.h>
#include <zylmath/zylmath.h>

#include <cmath>
#include <cstring>

namespace {

// Draws the sampled profile into the measured image and builds the separate picture on which
// distances are measured. SetupProfileDiagram derives length, spacing, value range and frame from
// the current samples, and both BuildProfileImage and DrawProfileDiagram depend on it. The strip
// is assembled in a temporary buffer with one column per sample and then copied to m_profileImage,
// so sample i belongs to column i in strip and diagram alike. The drawing and building methods
// return 0 while m_count is 0, so ComputeProfile has to succeed first.
constexpr int kLineColour = 9;
constexpr int kLineProfileColour = 10;
constexpr int kLineProfileFill = 12;
constexpr int kAxisColour = 10;
constexpr int kCurveColour = 15;
constexpr double kLineProfileHeight = 200.0;

}  // namespace

void CProfileMeasController::CopyUnitText(char* field, LPCSTR unit) {
    constexpr size_t size = kUnitTextSize;
    size_t length = unit != nullptr ? std::strlen(unit) : 0;
    if (length >= size) {
        // Leaves room for the terminator, then steps back while the first byte left out is a UTF-8
        // continuation byte. If a two-byte character fills bytes 38 and 39, the length goes from
        // 39 to 38 and the character is dropped whole.
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(unit[length]) & 0xC0) == 0x80) --length;
    }
    // The test also keeps a null unit away from memcpy, since its length is 0.
    if (length > 0) std::memcpy(field, unit, length);
    field[length] = '\0';
}

int32_t CProfileMeasController::DrawProfileLine() {
    if (m_count == 0) return 0;
    EraseOverlayLayer(m_image, kLineLayer);
    HOVRDC context = ovrGetDC(m_image, kLineLayer, 0);
    if (context == nullptr) return 1;
    ovrSetColor(context, kOverlayColour + kLineColour);
    ovrMoveTo(context, m_profileLine.x1, m_profileLine.y1);
    ovrLineTo(context, m_profileLine.x2, m_profileLine.y2);
    ovrDrawArbitraryDiagram(context, m_points, m_values, int(m_count), kLineProfileHeight,
                            kOverlayColour + kLineProfileColour, kOverlayColour + kLineProfileFill);
    ovrDrawView(context, 0, 1);
    ovrReleaseDC(context);
    return 1;
}

int32_t CProfileMeasController::SetupProfileDiagram(BOOL initDiagram) {
    if (m_count == 0) return 0;
    // An image 512 rows high gives bottom row 463, and the frame below then starts at 463 - 256 +
    // 1 = 208.
    m_diagramBottom = imgGetHeight(m_profileImage) - kDiagramBottomMargin;
    m_diagramHeight = kDiagramHeight;
    m_minimum = m_maximum = 0.0;
    matGetRange(m_values, m_count, &m_minimum, &m_maximum, nullptr);
    const double dx = m_profileLine.x2 - m_profileLine.x1;
    const double dy = m_profileLine.y2 - m_profileLine.y1;
    const double sx = imgGetScaleX(m_image), sy = imgGetScaleY(m_image);
    // Each axis is calibrated before the root is taken, as the scales may differ. With dx 300, dy
    // 400 and both scales 0.5 the length is 250; the 401 samples are then 0.625 apart.
    // ComputeProfile refuses a line of one pixel, so there are at least two samples and the
    // divisor is not 0.
    m_length = std::sqrt(sx * dx * sx * dx + sy * dy * sy * dy);
    // n samples span the length in n - 1 steps: sample i lies at i steps.
    m_spacing = m_length / double(m_count - 1);
    CopyUnitText(m_unitX, imgGetUnitXString(m_image));
    CopyUnitText(m_unitZ, imgGetUnitZString(m_image));
    // BuildProfileImage needs only the numbers at first, because the profile image does not have
    // its new content yet.
    if (!initDiagram) return 1;
    ULONG flags = 0;
    if (!GetShowXAxis()) flags += BMPX_DIAGRAM_NO_X_AXIS;
    if (!GetShowYAxis()) flags += BMPX_DIAGRAM_NO_Y_AXIS;
    // The diagram spreads its x range over the frame's n columns: n steps
    // of the sample spacing put sample i in column i under its calibrated
    // position.
    RECT frame{0, m_diagramBottom - m_diagramHeight + 1, LONG(m_count) - 1, m_diagramBottom};
    return m_diagram.InitDiagram(m_profileImage, 0.0, m_spacing * double(m_count), m_minimum, m_maximum, &frame, flags);
}

int32_t CProfileMeasController::BuildProfileImage() {
    const BMPX_PROFILE_ENDS& line = m_profileLine;
    double angle = std::atan2(double(line.y2 - line.y1), double(line.x2 - line.x1));
    // Both end pixels count, hence the added 1.
    const double extentX = std::abs(line.x2 - line.x1) + 1.0, extentY = std::abs(line.y2 - line.y1) + 1.0;
    const double extent = std::sqrt(extentX * extentX + extentY * extentY);
    // Has to run before the scales are set below, because it supplies m_spacing.
    if (m_count == 0 || SetupProfileDiagram(FALSE) == 0) return 0;
    if (angle < 0.0) angle += 6.28318530717958;

    const int pixelSize = bmpGetDimension(m_image, nullptr, nullptr);
    const WORD strip = imgAlloc(int(m_count), m_stripHeight + m_diagramAreaHeight, pixelSize);
    if (strip == 0xFFFF) return 0;
    bmpSetType(strip, bmpGetType(m_image));
    imgCopyProps(m_image, strip);
    // Set after imgCopyProps, so that the spacing replaces the scales of the measured image: one
    // column is now one sample step.
    imgSetScaleX(strip, m_spacing);
    imgSetScaleY(strip, m_spacing);
    uint32_t interpolation = 2;
    if (bmpGetType(strip) == KPX_TYPE_PALETTE) {
        bmpCopyLUT(m_image, strip);
        // Palette pixels are indices, and a blend of two indices could name an unrelated colour,
        // so they get another interpolation than intensities.
        interpolation = 1;
    }

    // Measured image -> profile image: the line's start pixel centre to the
    // origin, turned onto +x, back by half a pixel, down to the strip's
    // middle row and stretched so that its n samples fill n columns.
    double matrix[16];
    matLoadIdentityMatrix4(matrix);
    matTranslateMatrix4(matrix, -line.x1 - 0.5, -line.y1 - 0.5, 0.0);
    matRotateMatrix4(matrix, -angle, 0, 2);
    matTranslateMatrix4(matrix, 0.5, 0.5, 0.0);
    // With a strip of 128 rows the centre of the start pixel ends up at y = 64.5, the middle of
    // row 64, where DrawProfileDiagram draws its centre line.
    matTranslateMatrix4(matrix, 0.0, m_stripHeight / 2, 0.0);
    // A diagonal with dx = dy = 99 has 100 samples but an extent of about 141.4, so x is scaled by
    // about 0.707.
    matSizeMatrix4(matrix, double(m_count) / extent, 1.0, 1.0);

    LPBYTE* sourceRows = bmpAllocRowPointers(m_image);
    LPBYTE* stripRows = bmpAllocRowPointers(strip);
    if (sourceRows != nullptr && stripRows != nullptr)
        matAffinTransformArray2v(uint32_t(imgGetWidth(m_image)), uint32_t(imgGetHeight(m_image)),
                                 reinterpret_cast<void**>(sourceRows), m_count, uint32_t(m_stripHeight),
                                 reinterpret_cast<void**>(stripRows), matCvtSizeToArrayType2v(uint32_t(pixelSize)),
                                 matrix, interpolation, 0.0, 0);
    // Each table is released on its own, because one may exist when the other could not be
    // allocated.
    if (sourceRows != nullptr) bmpFreeRowPointers(sourceRows);
    if (stripRows != nullptr) bmpFreeRowPointers(stripRows);

    // An earlier build left the buffer protected, so this must precede the copy.
    imgSetProtection(m_profileImage, FALSE);
    const BOOL copied = imgCopy(strip, m_profileImage);
    imgFree(strip);
    if (!copied) return 0;
    imgSetInstance(m_profileImage, imgGetInstance(m_image) + 1);
    imgSetProtection(m_profileImage, TRUE);
    imgShowProps(m_profileImage, TRUE);
    ShowImage(m_profileImage);
    // The recorded undo steps belong to marks on the picture just replaced.
    ResetUndo();
    return SetupProfileDiagram(TRUE);
}

int32_t CProfileMeasController::DrawProfileDiagram() {
    // The setup is repeated here because RecomputeProfile can skip the rebuild while the samples
    // have changed.
    if (m_count == 0 || SetupProfileDiagram(TRUE) == 0 || m_length < 1e-12) return 0;
    HOVRDC context = ovrGetDC(m_profileImage, kDiagramLayer, KPX_OVERLAY_ERASE);
    if (context != nullptr) {
        ovrSetColor(context, kOverlayColour + kAxisColour);
        m_diagram.DrawAxis(context);
        SIZE extent{};
        // An empty unit has no width and is not drawn. Otherwise the text ends 20 pixels before
        // the right border.
        if (GetShowXAxis() && ovrGetTextExtent(context, m_unitX, &extent) && extent.cx > 0)
            ovrTextOut(context, imgGetWidth(m_profileImage) - 20 - extent.cx, m_diagram.m_x.labelEdge + 5, m_unitX);
        extent = SIZE{};
        if (GetShowYAxis() && ovrGetTextExtent(context, m_unitZ, &extent) && extent.cx > 0)
            ovrTextOut(context, 10, m_diagramBottom - m_diagramHeight - extent.cy - 10, m_unitZ);

        ovrSetColor(context, kOverlayColour + kCurveColour);
        // Starts at 1 because each segment joins a sample to its predecessor, which makes n - 1
        // segments.
        for (uint32_t i = 1; i < m_count; ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            m_diagram.MapValueToDiagram((i - 1) * m_spacing, m_values[i - 1], &x0, &y0);
            m_diagram.MapValueToDiagram(i * m_spacing, m_values[i], &x1, &y1);
            ovrLine(context, x0, y0, x1, y1);
        }

        // The profile line runs along the strip's middle row; the band of
        // the averaged lines is marked around it.
        const int middle = m_stripHeight / 2;
        const int n = int(m_count);
        ovrSetColor(context, kOverlayColour + DWORD(mouGetCursorColor(1)));
        ovrLine(context, 0, middle, n, middle);
        if (m_rowAverage > 1) {
            ovrSetColor(context, kOverlayColour + DWORD(mouGetCursorColor(2)));
            // For 5 averaged lines around row 64, top is 62 and bottom 67, one past the last
            // averaged row 66.
            const int top = middle - int(m_rowAverage / 2);
            const int bottom = top + int(m_rowAverage);
            ovrLine(context, 1, top, 1, bottom);
            // Border lines outside the strip are left out, so a wide band does not put its lower
            // border across the diagram: 200 lines give -36 and 164, and neither is drawn.
            if (top >= 0) ovrLine(context, 0, top, n, top);
            if (bottom < m_stripHeight) ovrLine(context, 0, bottom, n, bottom);
        }
        ovrDrawView(context, 0, 1);
        ovrReleaseDC(context);
    }
    RefreshViews();
    return 1;
}
