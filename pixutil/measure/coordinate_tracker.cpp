// The tracker's coordinate state: the flags, the current system and its
// stack, and the conversions between pixels and user coordinates.
#include <zylmath/matrix4.h>

#include <cstring>

#include "coordinate_frame.h"
#include "mouse_tracker.h"

namespace {

// Bundles the tracker's matrices, flags, image height and scales into a Frame, which the
// conversions below hand to the functions of the coordinates namespace. The matrix takes user
// coordinates to the base system and the inverse takes them back, so both must change together.
// Pushing saves the matrix and flags, and restoring or popping makes the record then on top
// current again.
coordinates::Frame frameOf(const CMouseTrackerFB& tracker) {
    return coordinates::Frame{tracker.GetMatrix(),      tracker.GetInverse(), tracker.GetFlags(),
                              tracker.GetImageHeight(), tracker.GetScaleX(),  tracker.GetScaleY()};
}

// Sets or clears `bit` in `flags`; the previous state, 0 or 1.
BOOL switchFlag(DWORD& flags, DWORD bit, BOOL on) {
    // Read before the write, so that a caller can put the old state back later.
    const BOOL previous = (flags & bit) != 0 ? TRUE : FALSE;
    flags = on ? (flags | bit) : (flags & ~bit);
    return previous;
}

}  // namespace

BOOL CMouseTracker::IsYAxisDown() const { return (m_flags & BMPX_TRACKER_Y_DOWN) != 0 ? TRUE : FALSE; }

BOOL CMouseTracker::SetYAxisDown(BOOL down) { return switchFlag(m_flags, BMPX_TRACKER_Y_DOWN, down); }

BOOL CMouseTracker::IsCalibrated() const { return (m_flags & BMPX_TRACKER_CALIBRATED) != 0 ? TRUE : FALSE; }

BOOL CMouseTracker::SetCalibrated(BOOL calibrated) { return switchFlag(m_flags, BMPX_TRACKER_CALIBRATED, calibrated); }

// Takes the inverse as given, without checking it against the matrix; a mismatched pair would make
// the two conversion directions disagree. memmove allows the tracker's own arrays as arguments.
void CMouseTracker::SetCoordSys(const double matrix[16], const double inverse[16]) {
    std::memmove(m_matrix, matrix, sizeof m_matrix);
    std::memmove(m_inverse, inverse, sizeof m_inverse);
}

unsigned CMouseTracker::PushCoordSys() { return m_coordStack.Push(m_matrix, m_flags); }

// Reloads the top record without removing it. With an empty stack the matrix becomes the identity
// and the flags stay as they are.
unsigned CMouseTracker::RestoreCoordSys() {
    BMPX_COORDSYS_RECORD top{};
    DWORD flags = 0;
    if (m_coordStack.Top(&top, &flags) != 0) {
        std::memcpy(m_matrix, top.matrix, sizeof m_matrix);
        // Only these two bits come from the record; the other flags keep their current state.
        SetYAxisDown((flags & BMPX_TRACKER_Y_DOWN) != 0);
        SetCalibrated((flags & BMPX_TRACKER_CALIBRATED) != 0);
    } else {
        matLoadIdentityMatrix4(m_matrix);
    }
    // The stack holds no inverse, so it is computed anew for either branch.
    matInvertMatrix4(m_inverse, m_matrix);
    return m_coordStack.Count();
}

// Drops the top, then loads the record below: after pushing A and B, one call makes A current and
// returns 1.
unsigned CMouseTracker::PopCoordSys() {
    m_coordStack.Pop();
    return RestoreCoordSys();
}

int CMouseTrackerFB::ImageToUser(VEC4* out, const VEC4* in) const {
    *out = coordinates::imageToUser(frameOf(*this), *in);
    return 1;
}

int CMouseTrackerFB::UserToImage(VEC4* out, const VEC4* in) const {
    *out = coordinates::userToImage(frameOf(*this), *in);
    return 1;
}

int CMouseTrackerFB::UserToPixel(POINT* out, const VEC4* in) const {
    const VEC4 pixel = coordinates::userToImage(frameOf(*this), *in);
    out->x = matRoundD(pixel.x);
    out->y = matRoundD(pixel.y);
    return 1;
}

int CMouseTrackerFB::PixelToUser(VEC4* out, int x, int y) const {
    *out = coordinates::imageToUser(frameOf(*this), VEC4{double(x), double(y), 0.0, 1.0});
    return 1;
}

// Bit 1 wins over bit 2; with neither set, the point is left untouched. The centre uses integer
// halves, so a width of 5 gives x 2.
int CMouseTrackerFB::GetImagePoint(VEC4* point, unsigned which) {
    if ((which & 1) != 0)
        *point = VEC4{0.0, 0.0, 0.0, 1.0};
    else if ((which & 2) != 0)
        *point = VEC4{double(m_width / 2), double(m_height / 2), 0.0, 1.0};
    else
        return 0;
    return ImageToUser(point, point);
}

int CMouseTrackerFB::IsCounterClockwise() { return coordinates::isCounterClockwise(frameOf(*this)); }
