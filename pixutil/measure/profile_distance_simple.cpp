// Simple distances on the profile image: a cross-hair that follows the
// profile curve; two clicks give two points of the curve.
#include "profile_controller.h"

#include "profile_resource.h"
#include "result_table.h"

#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <pixutil/frame.h>
#include <wem_format.h>
#include <zylbase/status.h>
#include <zylmath/geometry2d.h>
#include <zylmath/zylmath.h>

#include <cfloat>
#include <cmath>

// Lets a cross-hair snap to the profile curve and measures between pairs of snapped points.
// MeasureSimpleDistance finds the nearest curve point on every mouse event, and
// ShowProfilePosition turns its fractional sample into a position and an interpolated value for
// the status line. A first left click is held in locals and marked on the temporary layer; the
// second draws the pair on the mark layer and appends the row. The middle or right button ends the
// loop.
double CProfileMeasController::InterpolatedValue(double sample) const {
    if (m_count == 0) return 0.0;
    // Places beyond the ends take the value of the first or last sample.
    sample = std::fmax(0.0, std::fmin(sample, double(m_count - 1)));
    const auto i = uint32_t(sample + 1e-15);
    // The last sample has no right neighbour to interpolate with.
    if (i + 1 >= m_count) return m_values[m_count - 1];
    // With values 10 and 20 at samples 2 and 3, sample 2.25 gives 10 + 10 * 0.25 = 12.5.
    return m_values[i] + (m_values[i + 1] - m_values[i]) * (sample - double(i));
}

int32_t CProfileMeasController::ShowProfilePosition(double sample, double* position, double* value) {
    const double z = InterpolatedValue(sample);
    // Fractional places keep their fraction: the simple distance is as fine
    // as the cursor's snap to the curve.
    const double at = sample * m_spacing;
    if (position != nullptr) *position = at;
    if (value != nullptr) *value = z;
    char text[260];
    WEM_sprintf(text, sizeof text, bmpxLoadString(IDS_PROFILE_POSITION), 3, at, m_unitX, 3, z, m_unitZ);
    statusSetText(text);
    return 1;
}

int32_t CProfileMeasController::MeasureSimpleDistance() {
    if (SetupProfileDiagram(TRUE) == 0) return 0;
    ShowImage(m_profileImage);
    SetupProfileDiagram(TRUE);
    const LONG previousContext = mouSetContext(0x7FFFFFFF);
    bool secondPoint = false;
    double firstPosition = 0.0, firstValue = 0.0;
    POINT firstMark{};
    for (;;) {
        POINT cursor{};
        const int result = mouGetCursorPos(&cursor, 1);
        mouClearObjects();
        mouScrollPoint(&cursor, 1);
        // The nearest point of the curve; of equally near segments the first.
        const VEC4 q{double(cursor.x), double(cursor.y), 0.0, 1.0};
        // With fewer than two samples there is no segment, and the cross stays at the cursor.
        VEC4 snap = q;
        double nearest = double(FLT_MAX);
        for (uint32_t i = 1; i < m_count; ++i) {
            // The distance is measured in image pixels, so the snap follows the curve as it is
            // drawn rather than the raw values.
            const VEC4 p0{double(i - 1), double(ValueToDiagramY(m_values[i - 1])), 0.0, 1.0};
            const VEC4 p1{double(i), double(ValueToDiagramY(m_values[i])), 0.0, 1.0};
            VEC4 foot{};
            const double distance = matCalcDistanceToSegment2D(&p0, &p1, &q, &foot, nullptr);
            if (distance < nearest) {
                nearest = distance;
                snap = foot;
            }
        }
        double position = 0.0, value = 0.0;
        // The value is interpolated from the samples at snap.x; snap.y comes from rounded rows and
        // would be too coarse.
        ShowProfilePosition(snap.x, &position, &value);
        mouDrawFullCross(matRoundD(snap.x), matRoundD(snap.y), -1, -1, 0, 3);
        if (result == KPX_MOUSE_MIDDLE || result == KPX_MOUSE_RIGHT) break;
        // Other events, such as plain movement, have only updated the cross and the status line.
        if (result != KPX_MOUSE_LEFT) continue;

        BMPX_PROFILE_FLANK& record = m_flanks[secondPoint ? 1 : 0];
        const PFW_POINT point{matRoundD(snap.x), snap.x, value};
        // A snapped point has no flank, so the same point fills all four places. The click fields
        // of the record are not touched.
        record.result = PFW_POINTS{point, point, point, point};
        const POINT mark{matRoundD(snap.x), ValueToDiagramY(value)};
        if (!secondPoint) {
            EraseOverlayLayer(m_profileImage, kTemporaryLayer);
            DrawClickMarks(mark.x, -1, mark.y);
            firstPosition = position;
            firstValue = value;
            firstMark = mark;
            secondPoint = true;
            continue;
        }
        EraseOverlayLayer(m_profileImage, kTemporaryLayer);
        if (HOVRDC context = ovrGetDC(m_profileImage, kMarkLayer, 0)) {
            ovrSetColor(context, MarkColour());
            ovrMarker(context, firstMark.x, firstMark.y, kMarkerKind, 3, 1);
            ovrLine(context, firstMark.x, firstMark.y, mark.x, mark.y);
            ovrMarker(context, mark.x, mark.y, kMarkerKind, 3, 1);
            ovrDrawView(context, 0, 1);
            ovrReleaseDC(context);
        }
        // Positions are already scaled: samples 10.5 and 30.75 with a spacing of 0.2 give 6.15 -
        // 2.1 = 4.05.
        AppendDistanceRow(BMPX_MEASURE_PROFILE, std::fabs(position - firstPosition), std::fabs(value - firstValue),
                          firstMark.x, firstMark.y);
        // Advanced only after the row and label are done, so both points of a pair keep one
        // colour.
        if (m_tracker != nullptr) m_tracker->NextMarkColour();
        secondPoint = false;
    }
    mouClearObjects();
    mouSetContext(previousContext);
    // Also removes the mark of a first point whose second click never came.
    EraseOverlayLayer(m_profileImage, kTemporaryLayer);
    statusSetText(nullptr);
    return 1;
}
