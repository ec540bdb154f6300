// The particle aligner's preparation: where each particle lies and how it
// is turned, the cut-outs with their common margin, the nearness map round
// B's outline and A's outline points.
#include <kpx/buffers.h>
#include <zylbase/colour_conversions.h>
#include <zylmath/geometry2d.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "particle_aligner.h"

namespace particle_align {
namespace {

constexpr double kNearnessLimit = 64.0;
constexpr int kGreyKind = 0x100;


// Calls visit(chain, x, y) for every point of every outline chain of the
// particle (the start and the pixel after each code), shifted by (dx, dy).
// false for an unknown key or an outline block that ends too early.
template <typename Visit>
bool forEachOutlinePoint(const PARTICLEKEY& key, int dx, int dy, Visit visit)
{
    DWORD size = 0;
    const BYTE* block = orvGetParticleOutline(&key, &size);
    size_t at = 0;
    const auto read32 = [&](auto& value) {
        if (block == nullptr || size - at < sizeof value)
            return false;
        std::memcpy(&value, block + at, sizeof value);
        at += sizeof value;
        return true;
    };
    uint32_t holes = 0;
    if (!read32(holes))
        return false;
    for (uint32_t chain = 0; chain <= holes; ++chain) {
        uint32_t codes = 0;
        int32_t x = 0, y = 0;
        if (!read32(codes) || !read32(x) || !read32(y) || size - at < codes)
            return false;
        visit(chain, x + dx, y + dy);
        for (uint32_t i = 0; i < codes; ++i) {
            const BYTE code = block[at++] & 7;
            x += kStepX[code];
            y += kStepY[code];
            visit(chain, x + dx, y + dy);
        }
    }
    return true;
}

bool available(double parameter)
{
    return parameter != DBL_MAX;
}

}  // namespace

CBmpxParticleAligner::CBmpxParticleAligner(const BMPX_PARTICLEALIGN& info) : m_flags(info.flags)
{
    // Whole images: a region selector in the high byte is dropped. The
    // record is packed: its keys are copied byte by byte.
    m_a.image = WORD(info.imageA & 0xFF);
    std::memcpy(&m_a.key, &info.keyA, sizeof m_a.key);
    m_b.image = WORD(info.imageB & 0xFF);
    std::memcpy(&m_b.key, &info.keyB, sizeof m_b.key);
}

bool CBmpxParticleAligner::MeasureParticle(Particle& particle) const
{
    if (!orvGetParticleBoundingRect(&particle.key, &particle.bounds))
        return false;
    // In pixels whatever the image's calibration: no calibration image.
    particle.centreX = orvComputeParticleParamEx(&particle.key, KPX_PARAM_CENTRE_X, 0xFFFF);
    particle.centreY = orvComputeParticleParamEx(&particle.key, KPX_PARAM_CENTRE_Y, 0xFFFF);
    particle.orientation = orvComputeParticleParamEx(&particle.key, KPX_PARAM_ORIENTATION, 0xFFFF);
    if (!available(particle.centreX) || !available(particle.centreY) || !available(particle.orientation))
        return false;
    const RECT& r = particle.bounds;
    const VEC4 centre{particle.centreX, particle.centreY, 0.0, 1.0};
    const VEC4 corners[4] = {{double(r.left), double(r.top), 0.0, 1.0},
                             {r.right + 1.0, double(r.top), 0.0, 1.0},
                             {r.right + 1.0, r.bottom + 1.0, 0.0, 1.0},
                             {double(r.left), r.bottom + 1.0, 0.0, 1.0}};
    particle.radius = 0.0;
    for (const VEC4& corner : corners)
        particle.radius = std::max(particle.radius, matCalcDist2D(&centre, &corner, 0));
    return true;
}

bool CBmpxParticleAligner::CutOut(Particle& particle) const
{
    const RECT& r = particle.bounds;
    particle.cutWidth = r.right - r.left + 2 * m_margin + 1;
    particle.cutHeight = r.bottom - r.top + 2 * m_margin + 1;
    particle.cutOut.emplace(particle.cutWidth, particle.cutHeight, 1);
    const WORD cut = particle.cutOut->buffer();
    if (cut == KPX_NO_BUFFER)
        return false;
    // The particle's pixels are copied between images of one kind.
    WORD source = particle.image;
    std::optional<pixutil::ScopedBuffer> grey;
    if (bmpGetDimension(source, nullptr, nullptr) != 1 || bmpGetType(source) != kGreyKind) {
        grey.emplace(16, 16, 1);
        if (grey->buffer() == KPX_NO_BUFFER || !bmpxConvertToGrayScale(source, grey->buffer()))
            return false;
        source = grey->buffer();
    }
    if (!orvCopyParticlePixels(&particle.key, source, cut, m_margin - r.left, m_margin - r.top, -1))
        return false;
    particle.rows.emplace(cut);
    particle.cutCentreX = particle.centreX - r.left + m_margin;
    particle.cutCentreY = particle.centreY - r.top + m_margin;
    return bool(*particle.rows);
}

bool CBmpxParticleAligner::BuildDistanceMap()
{
    if (!m_distance.InitFilter(uint32_t(m_b.cutWidth), uint32_t(m_b.cutHeight), kNearnessLimit)) {
        OutOfMemoryError();
        return false;
    }
    // The map counts pixel (i, j) at (i, j), as the outline's pixels are given.
    return forEachOutlinePoint(m_b.key, m_margin - m_b.bounds.left, m_margin - m_b.bounds.top,
                               [&](uint32_t, int x, int y) { m_distance.ApplyFilter(x, y); });
}

bool CBmpxParticleAligner::CollectOutlineOfA()
{
    try {
        return forEachOutlinePoint(m_a.key, m_margin - m_a.bounds.left, m_margin - m_a.bounds.top,
                                   [&](uint32_t chain, int x, int y) {
                                       if (chain == m_outlineOfA.size())
                                           m_outlineOfA.emplace_back();
                                       OutlinePoint point;
                                       point.x = x;
                                       point.y = y;
                                       m_outlineOfA.back().push_back(point);
                                   });
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return false;
    }
}

bool CBmpxParticleAligner::Prepare()
{
    if (!MeasureParticle(m_a) || !MeasureParticle(m_b))
        return false;
    const double radius = std::max(m_a.radius, m_b.radius);
    const auto marginOf = [radius](const Particle& p) {
        const RECT& r = p.bounds;
        const double side = std::max({p.centreX - r.left, r.right + 1 - p.centreX, p.centreY - r.top,
                                      r.bottom + 1 - p.centreY});
        return int(radius - side) + 1;
    };
    m_margin = std::max(marginOf(m_a), marginOf(m_b));
    if (!CutOut(m_a) || !CutOut(m_b))
        return false;
    m_work.emplace(m_b.cutWidth, m_b.cutHeight, 1);
    if (m_work->buffer() == KPX_NO_BUFFER)
        return false;
    m_workRows.emplace(m_work->buffer());
    return bool(*m_workRows) && BuildDistanceMap() && CollectOutlineOfA();
}

}  // namespace particle_align
