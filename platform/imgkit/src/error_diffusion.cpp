// Error diffusion with the published weights of each method.
#include "error_diffusion.h"
#include "nearest_colour.h"

#include <algorithm>
#include <cmath>

namespace imgkit {

namespace {

// A share of the error: to the pixel dx columns right and dy rows down.
struct Tap {
    int dx, dy, weight;
};

struct Filter {
    int divisor;
    std::vector<Tap> taps;
};

const Filter& filterOf(Diffusion method)
{
    static const Filter filters[] = {
        {1, {}},
        {16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}},
        {42, {{1, 0, 8}, {2, 0, 4},
              {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
              {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}},
        {32, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}},
        {32, {{1, 0, 5}, {2, 0, 3},
              {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
              {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}},
        {200, {{2, 0, 32},
               {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
               {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
               {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}},
        {48, {{1, 0, 7}, {2, 0, 5},
              {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
              {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}},
    };
    return filters[int(method)];
}

// Rows of received error reach this far down and sideways.
constexpr int kRows = 4;
constexpr int kMargin = 3;

}  // namespace

Diffusion diffusionOf(DWORD flags)
{
    DWORD number = (flags & KIT_CRF_DIFFUSIONMASK) >> 16;
    if (number > DWORD(Diffusion::JarvisJudiceNinke))
        fail(KIT_ERR_BAD_PARAMETER);
    return Diffusion(number);
}

Raster mapToPalette(const Raster& source, const std::vector<RGBQUAD>& palette, Diffusion method)
{
    Raster out;
    out.allocate(source.width, source.height, false);
    out.palette = palette;
    NearestColour lookup(palette);
    const Filter& filter = filterOf(method);
    // Received error of the next kRows rows, three channels a pixel; row y
    // lives in slot y mod kRows.
    const size_t stride = size_t(source.width + 2 * kMargin) * 3;
    std::vector<float> error(method == Diffusion::None ? 0 : stride * kRows, 0.0f);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.row(y);
        uint8_t* o = out.row(y);
        float* received = error.data() + size_t(y % kRows) * stride;
        for (int x = 0; x < source.width; ++x) {
            int v[3];
            for (int c = 0; c < 3; ++c) {
                float extra = error.empty() ? 0.0f : received[size_t(x + kMargin) * 3 + size_t(c)];
                v[c] = std::clamp(int(std::lround(in[3 * x + c] + extra)), 0, 255);
            }
            const int i = lookup(v[0], v[1], v[2]);
            o[x] = uint8_t(i);
            if (error.empty())
                continue;
            const RGBQUAD& e = palette[size_t(i)];
            const int diff[3] = {v[0] - e.rgbRed, v[1] - e.rgbGreen, v[2] - e.rgbBlue};
            for (const Tap& t : filter.taps) {
                float* to = error.data() + size_t((y + t.dy) % kRows) * stride + size_t(x + t.dx + kMargin) * 3;
                for (int c = 0; c < 3; ++c)
                    to[c] += float(diff[c] * t.weight) / float(filter.divisor);
            }
        }
        // This row's slot serves row y + kRows next.
        std::fill(received, received + (error.empty() ? 0 : stride), 0.0f);
    }
    return out;
}

}  // namespace imgkit
