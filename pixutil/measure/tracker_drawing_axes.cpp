// The axes of the current user coordinate system, drawn as arrows across
// the image and labelled "X" and "Y" where a label fits beside its arrow.
#include <zylbase/image_properties.h>
#include <zylmath/geometry2d.h>
#include <zylmath/matrix4.h>

#include <cmath>
#include <cstring>

#include "mouse_tracker.h"
#include "tracker_drawing.h"

using pixutil::tracker::Finish;
using pixutil::tracker::LineAcross;

namespace {

constexpr int kArrowHead = 20;
// Labels stand back from the arrow's tip by their diagonal and this gap.
constexpr double kLabelGap = 20.0;
constexpr int kTransparent = 1;

struct Axis {
    MAT_POINT start;
    MAT_POINT end;
    VEC4 direction;  // unit vector from start to end
};

// Whether a label box with its top-left corner at (x, y) lies inside the
// image and clear of the axis.
bool LabelFits(double x, double y, SIZE size, const MAT_AREA& image, const Axis& axis)
{
    const MAT_AREA box{matRoundD(x), matRoundD(y), matRoundD(x) + size.cx, matRoundD(y) + size.cy};
    if (box.left < image.left || box.top < image.top || box.right > image.right || box.bottom > image.bottom)
        return false;
    MAT_POINT start = axis.start, end = axis.end;
    return matClipLine(&box, &start, &end) == 0;
}

// The label beside the arrow's tip: searched pixel by pixel away from the
// axis on both sides, up to twice the label's diagonal; left out when no
// place fits.
void LabelAxis(HOVRDC dc, const Axis& axis, const char* label, const MAT_AREA& image)
{
    SIZE size{};
    if (!ovrGetTextExtent(dc, label, &size))
        return;
    const VEC4& u = axis.direction;
    const VEC4 normal{u.y, -u.x, 0.0, 0.0};
    const double diagonal = std::hypot(double(size.cx), double(size.cy));
    const double sx = axis.end.x - (diagonal + kLabelGap) * u.x;
    const double sy = axis.end.y - (diagonal + kLabelGap) * u.y;
    for (int k = 0; k < 2 * diagonal; ++k) {
        for (int side : {1, -1}) {
            const double x = sx + side * k * normal.x, y = sy + side * k * normal.y;
            if (LabelFits(x, y, size, image, axis)) {
                ovrSetBkMode(dc, kTransparent);
                ovrTextOut(dc, matRoundD(x), matRoundD(y), label);
                return;
            }
        }
    }
}

}  // namespace

int CMouseTrackerFB::DrawCoordinateSystem()
{
    const int width = imgGetWidth(m_image);
    const int height = imgGetHeight(m_image);
    const MAT_AREA image{0, 0, width - 1, height - 1};
    ClearLayers(BMPX_LAYER_AXES);

    // With the identity current, UserToImage turns base coordinates into
    // pixel positions.
    double matrix[16], inverse[16];
    std::memcpy(matrix, m_matrix, sizeof matrix);
    std::memcpy(inverse, m_inverse, sizeof inverse);
    matLoadIdentityMatrix4(m_matrix);
    matLoadIdentityMatrix4(m_inverse);

    if (HOVRDC dc = GetLayerDC(BMPX_LAYER_AXES)) {
        ovrSetColor(dc, GetDrawColour(BMPX_LAYER_AXES));
        // The user origin and axes in base coordinates: the matrix's columns.
        VEC4 origin{matrix[3], matrix[7], matrix[11], 1.0};
        UserToImage(&origin, &origin);
        const char* labels[2] = {"X", "Y"};
        for (int column = 0; column < 2; ++column) {
            VEC4 towards{matrix[3] + matrix[column], matrix[7] + matrix[4 + column], matrix[11] + matrix[8 + column],
                         1.0};
            UserToImage(&towards, &towards);
            Axis axis{};
            axis.direction = VEC4{towards.x - origin.x, towards.y - origin.y, 0.0, 0.0};
            if (!matNormalizeVector2D(&axis.direction) ||
                !LineAcross(origin, towards, width, height, &axis.start, &axis.end))
                continue;
            ovrLineArrow(dc, axis.start.x, axis.start.y, axis.end.x, axis.end.y, kArrowHead);
            LabelAxis(dc, axis, labels[column], image);
        }
        Finish(dc);
    }

    std::memcpy(m_matrix, matrix, sizeof matrix);
    std::memcpy(m_inverse, inverse, sizeof inverse);
    return 1;
}
