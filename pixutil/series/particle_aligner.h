#pragma once
// The particle aligner behind orvAlignParticles: both particles cut out
// with one margin, the nearness map round B's outline, A's outline points,
// and the search for the motion that lays A's outline onto B's.
//
// Positions are those of the pixel squares: pixel (i, j) covers [i, i + 1)
// × [j, j + 1), its centre at (i + ½, j + ½), as the particles' centres and
// matAffinTransformArray2v count them.
#include <kpx/particles.h>
#include <zylmath/distance_filter.h>
#include <zylmath/moments.h>

#include <cfloat>
#include <optional>
#include <vector>

#include "buffer_rows.h"
#include "pixutil/particle_align.h"
#include "scoped_buffer.h"

namespace particle_align {

// The steps of the direction codes of outline chains (0 north, then
// clockwise), which also name the eight neighbours the search tries.
inline constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The value of an outline point that fell off B's map.
inline constexpr double kNoValue = DBL_MAX;

// Where a particle's outline passes: its border pixels in cut-out pixels,
// where the last motion moved them, and what they found there.
struct OutlinePoint {
    int x = 0, y = 0;
    double movedX = 0.0, movedY = 0.0;
    double value = 0.0;  // kNoValue when the point fell off B's map
    bool used = false;   // the value took part in the last statistics
};
using PointBlock = std::vector<OutlinePoint>;  // one outline chain

// A turn of A about its cut-out centre by `angle` degrees (counter-clockwise
// on screen), then its centre put at (x, y) of B's cut-out.
struct Motion {
    double x = 0.0, y = 0.0, angle = 0.0;
};

struct POINTD {
    double x, y;
};

struct Particle {
    WORD image = 0xFFFF;
    PARTICLEKEY key{};
    RECT bounds{};
    double centreX = 0.0, centreY = 0.0;  // in the image
    double orientation = 0.0;             // degrees
    double radius = 0.0;                  // from the centre to the farthest corner
    std::optional<pixutil::ScopedBuffer> cutOut;
    std::optional<buffer_rows::Rows> rows;
    int cutWidth = 0, cutHeight = 0;
    double cutCentreX = 0.0, cutCentreY = 0.0;
};

class CBmpxParticleAligner {
public:
    explicit CBmpxParticleAligner(const BMPX_PARTICLEALIGN& info);

    // Cut-outs, work image, map and outline points; false when one of them
    // cannot be had (a memory shortage already reported).
    bool Prepare();
    // The search; leaves the best motion found and its statistics.
    void Search();
    // The wanted result images, then the numbers; false (nothing written)
    // when a result cannot be made or an output buffer is protected.
    bool WriteResults(BMPX_PARTICLEALIGN& info);

private:
    bool MeasureParticle(Particle& particle) const;
    bool CutOut(Particle& particle) const;
    bool BuildDistanceMap();
    bool CollectOutlineOfA();

    // Moves A's outline points by the motion, looks them up in B's map and
    // scores the values; with `render` A's cut-out is also drawn into the
    // work image.
    double Score(const Motion& motion, bool render);
    void SearchShift();
    void SearchTurn();

    // The motion as a matrix of pixel-square positions (offset 0), or of
    // positions that count pixel (i, j) at (i, j) (offset ½).
    void MotionMatrix(const Motion& motion, double offset, double matrix[16]) const;
    // The best motion's shift of A's centre in image coordinates.
    POINTD Shift() const;
    // A's whole image moved onto B's: an image of B's size.
    bool MakeAlignedImage(WORD aligned) const;

    DWORD m_flags;
    Particle m_a, m_b;
    int m_margin = 10;
    std::optional<pixutil::ScopedBuffer> m_work;
    std::optional<buffer_rows::Rows> m_workRows;
    std::vector<PointBlock> m_outlineOfA;
    CMatDistanceFilterFine m_distance;
    CMatMomentEvaluator m_moments;
    Motion m_best;
    double m_bestScore = 0.0;
};

}  // namespace particle_align
