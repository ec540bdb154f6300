// Particles drawn into overlays: single particles through a drawing
// context, and whole detections into a plane.
#include "kpx/overlays.h"
#include "kpx/particles.h"
#include "overlay_context.h"
#include "overlay_draw.h"
#include "particle_outline.h"
#include "particle_shapes.h"

#include <algorithm>
#include <utility>

namespace kpx {

// Turns stored particles into row rectangles and records them as overlay items, one particle
// through a caller's drawing context or a whole detection into a plane. Outline pixels come from
// the chains of orvGetParticleOutline, are merged into row runs and reach recordCells as pixel
// areas; filled particles take their rectangles straight from particleCells. The detection calls
// open a context, record one item per particle, release the context and then show the overlay.
bool particleOutlineCells(const PARTICLEKEY* key, int dx, int dy, std::vector<double>* edges)
{
    DWORD size = 0;
    const BYTE* block = orvGetParticleOutline(key, &size);
    if (block == nullptr)
        return false;
    std::vector<POINT> pixels = outlinePixels(block, size);
    // Row by row, left to right; pixels passed twice count once.
    std::sort(pixels.begin(), pixels.end(),
              [](POINT a, POINT b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // Grows a run while the next pixel is on the same row and at most one to the right, which also
    // swallows duplicates: x = 2, 3, 3, 4 on row 4 gives one rectangle 2, 4, 5, 5.
    for (size_t i = 0; i < pixels.size();) {
        size_t j = i + 1;
        while (j < pixels.size() && pixels[j].y == pixels[i].y && pixels[j].x <= pixels[j - 1].x + 1)
            ++j;
        double left = double(pixels[i].x) + dx, top = double(pixels[i].y) + dy;
        edges->insert(edges->end(), {left, top, double(pixels[j - 1].x) + dx + 1.0, top + 1.0});
        i = j;
    }
    return true;
}

std::vector<std::vector<double>> detectionOutlineCells(WORD image, int dx, int dy)
{
    std::vector<PARTICLEKEY> keys;
    orvEnumParticlesEx(
        image,
        [](const KPXPARTICLEINFO* info, LPVOID user) {
            static_cast<std::vector<PARTICLEKEY>*>(user)->push_back(info->key);
            return TRUE;
        },
        &keys, 0, 0, 0);
    std::vector<std::vector<double>> all;
    // Each key is looked up again here, so a particle that has gone since the enumeration is left
    // out.
    for (const PARTICLEKEY& key : keys) {
        std::vector<double> edges;
        if (particleOutlineCells(&key, dx, dy, &edges))
            all.push_back(std::move(edges));
    }
    return all;
}

namespace particle_drawing_local {

// Records pixel areas in an overlay colour value.
BOOL recordCells(HOVRDC context, std::vector<double> edges, DWORD colour)
{
    OverlayItem item = overlayContextItem(context, OverlayShape::Cells);
    // Outline pixels are painted as filled areas, so the colour passed in goes to the fill.
    item.filled = true;
    item.fill = resolveOverlayColour(colour);
    item.points = std::move(edges);
    return recordOverlayItem(context, std::move(item));
}

}  // namespace particle_drawing_local

}  // namespace kpx

extern "C" BOOL orvDrawOutlineParticle(HOVRDC context, const PARTICLEKEY* key, DWORD colour)
{
    std::vector<double> edges;
    if (kpx::liveOverlayContext(context) == nullptr || !kpx::particleOutlineCells(key, 0, 0, &edges))
        return FALSE;
    return kpx::particle_drawing_local::recordCells(context, std::move(edges), colour);
}

extern "C" BOOL orvDrawFilledParticle(HOVRDC context, const PARTICLEKEY* key)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    kpx::OverlayItem item = kpx::overlayContextItem(context, kpx::OverlayShape::Cells);
    // Takes the fill from the context's item, so an unfilled item is refused.
    if (!item.filled || !kpx::particleCells(key, &item.points))
        return FALSE;
    return kpx::recordOverlayItem(context, std::move(item));
}

extern "C" BOOL ovrDrawDetection(WORD image, int plane, WORD detection, DWORD colour)
{
    HOVRDC context = ovrGetDC(image, plane, KPX_OVERLAY_ERASE);
    if (context == nullptr)
        return FALSE;
    BOOL ok = TRUE;
    for (std::vector<double>& edges : kpx::detectionOutlineCells(detection, 0, 0))
        ok = ok && kpx::particle_drawing_local::recordCells(context, std::move(edges), colour);
    ovrReleaseDC(context);
    kpx::showOverlay(kpxBufferOf(image));
    return ok;
}

extern "C" BOOL orvDrawParticles(WORD image, DWORD flags)
{
    if (flags != 0)
        return FALSE;
    return ovrDrawDetection(image, KPX_PARTICLE_PLANE, image, KPX_PARTICLE_COLOUR);
}
