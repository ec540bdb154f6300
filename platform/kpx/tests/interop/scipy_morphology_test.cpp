// The morphology of work images and buffers against scipy.ndimage and
// scikit-image: erosion, dilation and gradient over a flat disc, grey
// dilation with a non-flat element, reconstruction by erosion (conditional
// erosion to the end), regional minima, and binomial smoothing against the
// weights written out in numpy. Each test is one Python run over all its
// jobs.
#include "kpx/morphology.h"
#include "kpx_fixture.h"
#include "python_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// The prologue of every script: job i reads in<i>.bin (width, height and
// numpy type from jobs.txt) and writes out<i>.bin.
constexpr const char* kMorphologyPrologue = R"(
import numpy as np
from scipy import ndimage
from skimage import morphology
def disc(radius):
    reach = int(np.floor(radius))
    yy, xx = np.mgrid[-reach:reach + 1, -reach:reach + 1]
    return xx * xx + yy * yy <= radius * radius
def jobs():
    for i, line in enumerate(open('jobs.txt')):
        w, h, dtype, arg = line.split()
        a = np.fromfile('in%d.bin' % i, dtype=np.dtype(dtype).newbyteorder('<')).reshape((int(h), int(w)))
        yield i, a, float(arg)
def put(i, out, like):
    np.ascontiguousarray(out.astype(like.dtype)).tofile('out%d.bin' % i)
)";

struct MorphologyKind {
    int bytes;
    const char* dtype;
    int width, height;
};
const MorphologyKind kMorphologyKinds[] = {{1, "u1", 67, 45}, {2, "u2", 41, 37}};

// One job: a patterned image of the kind and the argument that the engine
// call and the script share.
struct MorphologyJob {
    MorphologyKind kind;
    double argument;
};

// Runs the jobs through the engine and through `script`, and compares.
template <class Ours>
void compareMorphology(const std::vector<MorphologyJob>& jobs, const std::string& script, Ours ours,
                       int smoothPattern = 0)
{
    std::vector<kpxtest::PythonInput> inputs;
    std::vector<std::vector<uint8_t>> results;
    std::ostringstream list;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const MorphologyJob& j = jobs[i];
        Scoped img{imgAlloc(1, 1, 1)};
        auto pixels = kpxtest::makeImage(img, j.kind.width, j.kind.height, KPX_TYPE_MONO, j.kind.bytes,
                                         uint32_t(i * 17 + 3));
        if (smoothPattern > 0) {
            // Fewer, broader minima: a smoothed pattern.
            HKPXIMG w = wi_CreateFromBMP(img);
            wi_Binomial(w, smoothPattern, smoothPattern);
            wi_Free(w);
            pixels = kpxtest::readImage(img);
        }
        inputs.push_back({"in" + std::to_string(i) + ".bin", pixels});
        results.push_back(ours(img, j));
        list << j.kind.width << ' ' << j.kind.height << ' ' << j.kind.dtype << ' ' << j.argument << '\n';
    }
    std::string text = list.str();
    inputs.push_back({"jobs.txt", std::vector<uint8_t>(text.begin(), text.end())});
    kpxtest::pythonReference(inputs, std::string(kMorphologyPrologue) + script + "open('out.bin', 'wb').close()\n",
                             {});
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::string expected = orvtest::readFile(orvtest::tempDir() / ("out" + std::to_string(i) + ".bin"));
        EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()), results[i])
            << "bytes " << jobs[i].kind.bytes << " argument " << jobs[i].argument;
    }
}

// A flat neighbourhood table of the disc of a radius.
std::vector<LONG> discTable(double radius)
{
    std::vector<LONG> t{0, 0, 0, 0};
    int reach = int(std::floor(radius));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= radius * radius) {
                t.insert(t.end(), {dx, dy, 0});
                ++t[0];
            }
    return t;
}

// The work image of a buffer, run through `op`, the buffer's bytes after.
template <class Op>
std::vector<uint8_t> throughWorkImage(WORD buffer, Op op)
{
    HKPXIMG w = wi_CreateFromBMP(buffer);
    EXPECT_TRUE(op(w));
    wi_Free(w);
    return kpxtest::readImage(buffer);
}

std::vector<MorphologyJob> jobsOver(std::initializer_list<double> arguments)
{
    std::vector<MorphologyJob> jobs;
    for (const MorphologyKind& k : kMorphologyKinds)
        for (double a : arguments)
            jobs.push_back({k, a});
    return jobs;
}

TEST(KpxScipyInterop, ErosionDilationAndGradientOverADisc)
{
    // arg: radius × 10 (10, 15, 25, 30) plus the operation: 0 dilation, 1
    // erosion, 2 gradient.
    const std::string script = R"(
for i, a, arg in jobs():
    op = int(arg) % 5
    radius = (int(arg) - op) / 10
    fp = disc(radius)
    if op == 0: out = ndimage.grey_dilation(a, footprint=fp, mode='nearest')
    elif op == 1: out = ndimage.grey_erosion(a, footprint=fp, mode='nearest')
    else: out = ndimage.morphological_gradient(a.astype(np.int64), footprint=fp, mode='nearest')
    put(i, out, a)
)";
    std::vector<double> args;
    for (int radius : {10, 15, 25, 30})
        for (int op : {0, 1, 2})
            args.push_back(radius + op);
    std::vector<MorphologyJob> jobs;
    for (const MorphologyKind& k : kMorphologyKinds)
        for (double a : args)
            jobs.push_back({k, a});
    compareMorphology(jobs, script, [](WORD img, const MorphologyJob& j) {
        int arg = int(j.argument);
        int op = arg % 5;
        double radius = (arg - op) / 10.0;
        auto table = discTable(radius);
        return throughWorkImage(img, [&](HKPXIMG w) {
            return op == 2 ? wiGradient(w, w, nullptr, table.data(), 1, 0)
                           : wiErodeDilate(w, w, nullptr, table.data(), op, 0, 0);
        });
    });
}

TEST(KpxScipyInterop, GreyDilationWithANonFlatElement)
{
    // A 5 × 3 element with values -20 .. 20 and two points outside, as
    // scipy's grey_dilation takes it (footprint and structure).
    const std::string script = R"(
vals = np.array([[-20, -10, 0, 10, 20], [5, 15, 0, -5, 32768], [32768, 0, 1, 2, 3]], dtype=np.int64)
fp = vals != 32768
for i, a, arg in jobs():
    out = ndimage.grey_dilation(a.astype(np.int64), footprint=fp, structure=np.where(fp, vals, 0), mode='nearest')
    put(i, np.clip(out, 0, np.iinfo(a.dtype).max), a)
)";
    const LONG values[] = {-20, -10, 0, 10, 20, 5, 15, 0, -5, KPX_MOR_OUTSIDE, KPX_MOR_OUTSIDE, 0, 1, 2, 3};
    compareMorphology(jobsOver({0}), script, [&](WORD img, const MorphologyJob&) {
        HKPXSTRUCT element = morCreateStruct(1, 5, 3, 1, values);
        EXPECT_TRUE(morDilate(img, img, element));
        morDestroyStruct(element);
        return kpxtest::readImage(img);
    });
}

TEST(KpxScipyInterop, ConditionalErosionIsReconstructionByErosion)
{
    const std::string script = R"(
for i, a, h in jobs():
    seed = np.clip(a.astype(np.int64) + int(h), 0, np.iinfo(a.dtype).max)
    out = morphology.reconstruction(seed, a.astype(np.int64), method='erosion', footprint=np.ones((3, 3)))
    put(i, out, a)
)";
    compareMorphology(jobsOver({0, 13, 40, 255}), script, [](WORD img, const MorphologyJob& j) {
        HKPXIMG cur = wi_CreateFromBMP(img);
        HKPXIMG raised = wi_Duplicate(cur);
        EXPECT_TRUE(wi_CondErode(raised, cur, -LONG(j.argument), KPX_NEIGHBOURS_EIGHT, 0, 0x7FFFFFFF, 0));
        EXPECT_TRUE(wi_Calc(cur, raised, 0));
        wi_Free(raised);
        wi_Free(cur);
        return kpxtest::readImage(img);
    }, 4);
}

TEST(KpxScipyInterop, RegionalMinimaAsScikitImageFindsThem)
{
    // The minima's pixels as bytes of 1, followed by the number of minima
    // (two bytes); scikit-image's minima mask and its count of
    // eight-connected plateaus.
    const std::string script = R"(
for i, a, arg in jobs():
    m = morphology.local_minima(a, connectivity=2, allow_borders=True)
    n = ndimage.label(m, structure=np.ones((3, 3)))[1]
    out = np.concatenate([m.astype(np.uint8).ravel(), np.array([n % 256, n // 256], dtype=np.uint8)])
    out.tofile('out%d.bin' % i)
)";
    compareMorphology(jobsOver({0}), script, [](WORD img, const MorphologyJob& j) {
        HKPXIMG w = wi_CreateFromBMP(img);
        HKPXBLOBS minima = wi_GetMin(w);
        EXPECT_GT(minima->count, 3);  // the pattern has many
        std::vector<uint8_t> out(size_t(j.kind.width) * size_t(j.kind.height), 0);
        for (int b = 0; b < minima->count; ++b)
            for (int p = 0; p < minima->blobs[b].pixelCount; ++p) {
                const POINT& q = minima->blobs[b].pixels[p];
                out[size_t(q.y) * size_t(j.kind.width) + size_t(q.x)] = 1;
            }
        out.push_back(uint8_t(minima->count % 256));
        out.push_back(uint8_t(minima->count / 256));
        bobs_Free(minima);
        wi_Free(w);
        return out;
    }, 2);
}

TEST(KpxScipyInterop, BinomialSmoothingAgainstTheWeights)
{
    // arg: order along rows × 100 + order along columns.
    const std::string script = R"(
from math import comb
def smooth(a, n, axis):
    if n == 0: return a
    w = [comb(n, k) for k in range(n + 1)]
    p = np.pad(a, [(n, n) if ax == axis else (0, 0) for ax in range(2)], mode='edge')
    length = a.shape[axis]
    total = np.zeros(a.shape, dtype=np.uint64)
    for k in range(n + 1):
        start = n - n // 2 + k
        total += np.uint64(w[k]) * np.take(p, range(start, start + length), axis=axis).astype(np.uint64)
    return (total + np.uint64(1 << (n - 1))) >> np.uint64(n)
for i, a, arg in jobs():
    out = smooth(smooth(a.astype(np.uint64), int(arg) // 100, 1), int(arg) % 100, 0)
    put(i, out, a)
)";
    compareMorphology(jobsOver({100, 1, 202, 304, 407, 4040, 1700}), script, [](WORD img, const MorphologyJob& j) {
        int arg = int(j.argument);
        return throughWorkImage(img, [&](HKPXIMG w) { return wi_Binomial(w, arg / 100, arg % 100); });
    });
}

}  // namespace
