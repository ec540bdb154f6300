// Soft borders: the distance of each pixel from the shape's edge, spread
// outward from the pixels across the edge with the nearest of them carried
// along, and the profile's weight of that distance.
#include "particle_border.h"

#include <cmath>
#include <deque>

namespace kpx {

namespace particle_border_local {

constexpr DWORD kProfileBits = 0x1F;
constexpr DWORD kMostWidth = 1000;

double profile(DWORD kind, double t)
{
    switch (kind) {
    case KPX_BORDER_SINE: return std::sin(t * M_PI / 2);
    case KPX_BORDER_COSINE: return 1.0 - std::cos(t * M_PI / 2);
    case KPX_BORDER_EXPONENTIAL: return (std::exp(t) - 1.0) / (std::exp(1.0) - 1.0);
    default: return t;
    }
}

}  // namespace particle_border_local

bool usableBorder(const KPXBORDER& border)
{
    namespace local = particle_border_local;
    DWORD kind = border.profile & local::kProfileBits;
    return border.width <= local::kMostWidth && (border.profile & ~(local::kProfileBits | KPX_BORDER_REVERSE)) == 0 &&
           (kind == KPX_BORDER_LINEAR || kind == KPX_BORDER_SINE || kind == KPX_BORDER_COSINE ||
            kind == KPX_BORDER_EXPONENTIAL);
}

std::vector<double> borderWeights(const std::vector<uint8_t>& shape, int width, int height, const KPXBORDER& border)
{
    namespace local = particle_border_local;
    bool outward = (border.profile & KPX_BORDER_REVERSE) != 0;
    auto index = [width](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    // The zone's side: inside the shape, or outside it when reversed; the
    // pixels of the other side are the seeds. The image's own edge is no
    // edge of the shape.
    auto inZoneSide = [&](int x, int y) { return (shape[index(x, y)] != 0) != outward; };
    std::vector<double> weight(shape.size(), 0.0);
    std::vector<POINT> nearest(shape.size(), POINT{0, 0});
    std::vector<uint8_t> reached(shape.size(), 0);
    std::deque<POINT> queue;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (shape[index(x, y)] != 0)
                weight[index(x, y)] = 1.0;
            if (!inZoneSide(x, y)) {
                nearest[index(x, y)] = {x, y};
                reached[index(x, y)] = 1;
                queue.push_back({x, y});
            }
        }
    double limit = double(border.width);
    while (!queue.empty()) {
        POINT p = queue.front();
        queue.pop_front();
        POINT seed = nearest[index(p.x, p.y)];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = p.x + dx, ny = p.y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height || !inZoneSide(nx, ny))
                    continue;
                double d = std::hypot(nx - seed.x, ny - seed.y);
                size_t i = index(nx, ny);
                if (d > limit || (reached[i] && std::hypot(nx - nearest[i].x, ny - nearest[i].y) <= d))
                    continue;
                nearest[i] = seed;
                reached[i] = 1;
                queue.push_back({nx, ny});
            }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = index(x, y);
            if (!inZoneSide(x, y) || !reached[i])
                continue;
            double t = std::hypot(x - nearest[i].x, y - nearest[i].y) / (limit + 1.0);
            double f = local::profile(border.profile & local::kProfileBits, t);
            weight[i] = outward ? 1.0 - f : f;
        }
    return weight;
}

}  // namespace kpx
