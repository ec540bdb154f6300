// The rank filter against scipy.ndimage.rank_filter with the disc footprint
// (8 and 16 bits, colour, four-byte values, masks), and the sigma filter
// against the same rule written with scipy.ndimage.generic_filter. Every
// call of a test is one job of a single Python run.
#include "kpx_fixture.h"
#include "python_reference.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// Runs the jobs of jobs.txt: in<i>.bin as numpy sees it (a channel axis B,
// G, R for colour), the optional mask<i>.bin, the disc footprint of the
// radius; `compute(a, disc, value)` is the reference of one channel, the
// result goes to out<i>.bin.
constexpr const char* kFilterJobs = R"(
import os, numpy as np
from scipy import ndimage
for i, line in enumerate(open('jobs.txt')):
    w, h, dtype, ch, radius, value = line.split()
    w, h, ch, radius, value = int(w), int(h), int(ch), float(radius), float(value)
    a = np.fromfile('in%d.bin' % i, dtype=np.dtype(dtype).newbyteorder('<'))
    a = a.reshape((h, w, ch)) if ch > 1 else a.reshape((h, w))
    reach = int(np.floor(radius))
    yy, xx = np.mgrid[-reach:reach + 1, -reach:reach + 1]
    disc = xx * xx + yy * yy <= radius * radius
    if ch > 1:
        out = np.stack([compute(a[:, :, c], disc, value) for c in range(ch)], axis=2)
    else:
        out = compute(a, disc, value)
    if os.path.exists('mask%d.bin' % i):
        m = np.fromfile('mask%d.bin' % i, dtype=np.uint8).reshape((h, w)) != 0
        out = np.where(m[:, :, None] if ch > 1 else m, out, a)
    np.ascontiguousarray(out.astype(a.dtype)).tofile('out%d.bin' % i)
)";

struct Kind {
    int type;
    int bytes;
    const char* dtype;
    int channels;
    int width, height;
};

const Kind kKinds[] = {
    {KPX_TYPE_MONO, 1, "u1", 1, 97, 61},
    {KPX_TYPE_MONO, 2, "u2", 1, 53, 41},
    {KPX_TYPE_RGB, 3, "u1", 3, 47, 33},
    {KPX_TYPE_FFT, 4, "u4", 1, 29, 23},
};

struct Job {
    Kind kind;
    double radius;
    double value;
    bool masked;
};

using FilterCall = std::function<BOOL(WORD source, WORD destination, double radius, double value, WORD mask)>;

// Runs every job through the filter and through the reference, and compares
// the pixels (a destination made anew holds the source outside the mask).
void compareJobs(const std::vector<Job>& jobs, const std::string& compute, const FilterCall& filter)
{
    std::vector<kpxtest::PythonInput> inputs;
    std::vector<std::vector<uint8_t>> ours;
    std::ostringstream list;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& j = jobs[i];
        const Kind& k = j.kind;
        Scoped src{imgAlloc(1, 1, 1)};
        auto pixels = kpxtest::makeImage(src, k.width, k.height, k.type, k.bytes, uint32_t(i * 31 + k.width));
        inputs.push_back({"in" + std::to_string(i) + ".bin", pixels});
        Scoped mask{imgAlloc(k.width, k.height, 1)};
        if (j.masked)
            inputs.push_back({"mask" + std::to_string(i) + ".bin",
                              kpxtest::makeImage(mask, k.width, k.height, KPX_TYPE_BINARY, 1, uint32_t(i + 5))});
        Scoped dst{imgAlloc(1, 1, 1)};
        bmpFree(dst);
        EXPECT_TRUE(filter(src, dst, j.radius, j.value, j.masked ? WORD(mask) : KPX_NO_BUFFER)) << i;
        ours.push_back(kpxtest::readImage(dst));
        list << k.width << ' ' << k.height << ' ' << k.dtype << ' ' << k.channels << ' ' << j.radius << ' '
             << j.value << '\n';
    }
    std::string text = list.str();
    inputs.push_back({"jobs.txt", std::vector<uint8_t>(text.begin(), text.end())});
    kpxtest::pythonReference(inputs, compute + kFilterJobs + "open('out.bin', 'wb').close()\n", {});
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::string expected = orvtest::readFile(orvtest::tempDir() / ("out" + std::to_string(i) + ".bin"));
        EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()), ours[i])
            << "type " << jobs[i].kind.type << "/" << jobs[i].kind.bytes << " radius " << jobs[i].radius
            << " value " << jobs[i].value << " mask " << jobs[i].masked;
    }
}

TEST(KpxScipyInterop, RankFilterWithTheDiscFootprint)
{
    const std::string compute = R"(
def compute(p, disc, fraction):
    k = int(np.floor(fraction * (int(disc.sum()) - 1) + 0.5))
    return ndimage.rank_filter(p, rank=k, footprint=disc, mode='nearest')
)";
    struct Run {
        double radius;
        double fraction;
        bool masked;
    };
    const Run runs[] = {
        {1.5, 0.5, false}, {1.0, 0.0, false}, {2.5, 0.25, true}, {3.2, 1.0, false},
        {2.0, 0.9, true},  {0.0, 0.5, false}, {7.3, 0.5, false}, {1.5, 0.32, false}, {2.5, 0.57, true},
    };
    std::vector<Job> jobs;
    for (const Kind& k : kKinds)
        for (const Run& r : runs)
            jobs.push_back({k, r.radius, r.fraction, r.masked});
    compareJobs(jobs, compute, [](WORD s, WORD d, double radius, double f, WORD m) {
        return fltRank(s, d, radius, f, 1, 0, m);
    });
}

TEST(KpxScipyInterop, SigmaFilterAsTheRuleReads)
{
    // The mean of the disc's values within sigma of the centre (the middle
    // element of the flattened disc), rounded halves up.
    const std::string compute = R"(
def compute(p, disc, sigma):
    centre = int(disc.sum()) // 2
    def near_mean(v):
        near = v[np.abs(v - v[centre]) <= sigma]
        return np.floor(near.sum() / near.size + 0.5)
    return ndimage.generic_filter(p.astype(np.float64), near_mean, footprint=disc, mode='nearest')
)";
    std::vector<Job> jobs;
    for (const Kind& k : kKinds)
        for (double sigma : {0.0, 20.0, 300.0})
            jobs.push_back({k, 2.5, sigma, sigma == 20.0});
    compareJobs(jobs, compute, [](WORD s, WORD d, double radius, double sigma, WORD m) {
        return fltSigma(s, d, radius, sigma, 1, 0, m);
    });
}

}  // namespace
