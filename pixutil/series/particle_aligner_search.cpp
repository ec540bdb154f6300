// The particle aligner's search: scoring a motion by the values A's moved
// outline finds in B's nearness map, then shifting and turning A while the
// score rises.
#include <kpx/buffers.h>
#include <zylmath/image_arrays.h>
#include <zylmath/matrix4.h>
#include <zylmath/transform_point.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "particle_aligner.h"

namespace particle_align {
namespace {

// Below every score a motion can have: the one that never wins.
constexpr double kLowestScore = -3.4028234663852886e38;
constexpr int kByteKind = 2;
constexpr uint32_t kBilinear = 2;

// Round limits (see particle_align.h).
constexpr int kMaxShiftMoves = 1000;
constexpr int kMaxTurnSteps = 3600;
constexpr int kMaxPasses = 50;
// A pass of turns that raises the score by less than this ends the search.
constexpr double kTurnGain = 1e-7;

// The eight neighbours, by their direction codes. Later rounds try all
// eight as well: without the step straight down (code 4) a search whose
// best move is that step would stop short of it.
constexpr int kFirstRound[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0};
constexpr int kLaterRounds[8] = {5, 6, 7, 0, 1, 2, 3, 4};

}  // namespace

void CBmpxParticleAligner::MotionMatrix(const Motion& motion, double offset, double matrix[16]) const
{
    matLoadIdentityMatrix4(matrix);
    matTranslateMatrix4(matrix, offset - m_a.cutCentreX, offset - m_a.cutCentreY, 0.0);
    // The matrices turn from +x towards +y, clockwise on screen where y runs
    // down; the angle, like the particles' orientation, turns the other way.
    matRotateMatrix4(matrix, -motion.angle, 1, 2);
    matTranslateMatrix4(matrix, motion.x - offset, motion.y - offset, 0.0);
}

double CBmpxParticleAligner::Score(const Motion& motion, bool render)
{
    double matrix[16];
    MotionMatrix(motion, 0.0, matrix);
    if (render) {
        bmpClear(m_work->buffer(), 0, 0xFFFF);
        matAffinTransformArray2v(uint32_t(m_a.cutWidth), uint32_t(m_a.cutHeight), m_a.rows->table(),
                                 uint32_t(m_b.cutWidth), uint32_t(m_b.cutHeight), m_workRows->table(), kByteKind,
                                 matrix, kBilinear, 0.0, 0);
    }
    // Outline points and the map count pixel (i, j) at (i, j), half a pixel
    // before the centre of its square.
    double lookup[16];
    MotionMatrix(motion, 0.5, lookup);

    CMatAffineTransformPoint map;
    map.InitTransformation(m_distance.GetRows(), uint32_t(m_b.cutWidth), uint32_t(m_b.cutHeight),
                           CMatAffineTransformPoint::kFloatKind, lookup, kBilinear);
    m_moments.Reset();
    for (PointBlock& block : m_outlineOfA)
        for (OutlinePoint& point : block) {
            VEC4 moved{};
            double value = kNoValue;
            point.used = map.Transform(point.x, point.y, &value, &moved) != 0;
            point.value = point.used ? value : kNoValue;
            point.movedX = moved.x + 0.5;
            point.movedY = moved.y + 0.5;
            if (point.used)
                m_moments.AddValue(value);
        }
    if ((m_flags & BMPX_PALIGN_REJECT_OUTLIERS) != 0 && m_moments.GetCount() > 0) {
        const double mean = m_moments.GetMean();
        const double reach = std::max(0.5 * m_moments.GetStdDev(), 3.0);
        m_moments.Reset();
        for (PointBlock& block : m_outlineOfA)
            for (OutlinePoint& point : block) {
                point.used = point.value != kNoValue && std::fabs(point.value - mean) <= reach;
                if (point.used)
                    m_moments.AddValue(point.value);
            }
    }
    if (m_moments.GetCount() == 0)
        return kLowestScore;
    return (m_flags & BMPX_PALIGN_SCORE_MEAN) != 0 ? m_moments.GetMean() : -m_moments.GetStdDev();
}

void CBmpxParticleAligner::SearchShift()
{
    for (const double step : {1.0, 0.5, 0.1}) {
        for (int move = 0; move < kMaxShiftMoves; ++move) {
            bool moved = false;
            Motion winner = m_best;
            const auto tryCode = [&](int code) {
                const Motion candidate{m_best.x + kStepX[code] * step, m_best.y + kStepY[code] * step, m_best.angle};
                const double score = Score(candidate, false);
                if (score > m_bestScore) {
                    m_bestScore = score;
                    winner = candidate;
                    moved = true;
                }
            };
            if (move == 0)
                std::for_each(std::begin(kFirstRound), std::end(kFirstRound), tryCode);
            else
                std::for_each(std::begin(kLaterRounds), std::end(kLaterRounds), tryCode);
            if (!moved)
                break;
            m_best = winner;
        }
    }
}

void CBmpxParticleAligner::SearchTurn()
{
    for (const double step : {1.0, 0.1, 0.01})
        for (const double direction : {1.0, -1.0}) {
            bool turned = false;
            for (int i = 0; i < kMaxTurnSteps; ++i) {
                const Motion candidate{m_best.x, m_best.y, m_best.angle + direction * step};
                const double score = Score(candidate, false);
                if (!(score > m_bestScore))
                    break;
                m_bestScore = score;
                m_best = candidate;
                turned = true;
            }
            if (turned)
                break;  // the other direction only when this one gained nothing
        }
}

void CBmpxParticleAligner::Search()
{
    m_best = {m_b.cutCentreX, m_b.cutCentreY, m_b.orientation - m_a.orientation};
    // The start is scored first, so that a neighbour has to beat it.
    m_bestScore = Score(m_best, false);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        SearchShift();
        const double afterShift = m_bestScore;
        SearchTurn();
        if (m_bestScore - afterShift < kTurnGain)
            break;
    }
    Score(m_best, true);
}

}  // namespace particle_align
