// Particle detection against scipy.ndimage: the particles of random binary
// images, eight- and four-connected, with holes filled or kept, drawn as
// their numbers (1, 2, ... in the engine's order) and compared with
// ndimage.label, binary_fill_holes and the size range.
#include "kpx/particles.h"
#include "kpx_fixture.h"
#include "python_reference.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// Job i: in<i>.bin (bytes, 0 or 255) of w × h, the detection flags and the
// smallest area; out<i>.bin the particle numbers as 16-bit values.
constexpr const char* kParticleJobs = R"(
import numpy as np
from scipy import ndimage
for i, line in enumerate(open('jobs.txt')):
    w, h, flags, smallest = (int(v) for v in line.split())
    on = np.fromfile('in%d.bin' % i, dtype=np.uint8).reshape((h, w)) != 0
    eight = (flags & 1) != 0
    cross = ndimage.generate_binary_structure(2, 1)
    square = ndimage.generate_binary_structure(2, 2)
    labels, n = ndimage.label(on, structure=square if eight else cross)
    out = np.zeros((h, w), dtype=np.uint16)
    covered = np.zeros((h, w), dtype=bool)
    number = 0
    # ndimage numbers its labels in raster order of their first pixel, as
    # the engine does.
    for k in range(1, n + 1):
        mask = labels == k
        first = np.argwhere(mask)[0]
        if covered[first[0], first[1]]:
            continue  # inside the filled hole of an earlier particle
        if not (flags & 0x100):
            # Holes: background not reached from outside through the
            # background's connectivity (the other one).
            mask = ndimage.binary_fill_holes(mask, structure=cross if eight else square)
        covered |= mask
        if mask.sum() < smallest:
            continue
        number += 1
        out[mask] = number
    out.astype('<u2').tofile('out%d.bin' % i)
open('out.bin', 'wb').close()
)";

// One line of jobs.txt. The same flags go to dtcCreate and to the script, which reads only two
// bits of them: bit 0 for eight-connected and 0x100 for holes kept. So 0x401 is eight-connected
// with holes filled, and 0x502 is four-connected with holes kept.
struct ParticleJob {
    int width, height;
    DWORD flags;
    int smallest;
};

// Enumeration callback; `user` points to the pair of target buffer and last number used. The
// number is the pixel value written, so the visiting order itself is part of what gets compared
// with the script.
BOOL drawParticle(const KPXPARTICLEINFO* info, LPVOID user)
{
    auto* target = static_cast<std::pair<WORD, int>*>(user);
    // Counted up before drawing, so the first particle is 1 and 0 stays free for the background.
    ++target->second;
    return orvCopyParticlePixels(&info->key, KPX_NO_BUFFER, target->first, 0, 0, target->second);
}

TEST(KpxScipyInterop, ParticlesAsNdimageLabelsThem)
{
    // Neighbouring jobs share a size and, through i / 2 below, a pattern seed. Jobs 0 and 1 thus
    // detect the same picture (seed 40), once eight- and once four-connected.
    const ParticleJob jobs[] = {
        {61, 47, 0x401, 0}, {61, 47, 0x402, 0}, {61, 47, 0x501, 0},
        {61, 47, 0x502, 0}, {53, 59, 0x401, 5}, {53, 59, 0x502, 3},
    };
    std::vector<kpxtest::PythonInput> inputs;
    std::vector<std::vector<uint8_t>> ours;
    std::ostringstream list;
    for (size_t i = 0; i < std::size(jobs); ++i) {
        const ParticleJob& j = jobs[i];
        Scoped image{imgAlloc(1, 1, 1)};
        // About a third of the pixels set: many particles, some with holes.
        auto pixels = kpxtest::patternBytes(size_t(j.width) * size_t(j.height), uint32_t(i / 2 + 40));
        for (auto& b : pixels)
            b = b >= 170 ? 255 : 0;
        ASSERT_TRUE(bmpCreate(image, j.width, j.height, 8, KPX_TYPE_BINARY));
        for (int y = 0; y < j.height; ++y)
            bmpWriteRow(image, 0, y, j.width, pixels.data() + size_t(y) * size_t(j.width), 0);
        inputs.push_back({"in" + std::to_string(i) + ".bin", pixels});
        // The largest area is left open because the script has only a lower limit.
        HKPXDTC params = dtcCreate(j.flags, j.smallest, 0x7FFFFFFF, 0);
        int count = orvDetect(image, nullptr, params, 0);
        // Keeps the comparison from passing on nearly empty pictures.
        EXPECT_GT(count, 10) << i;
        dtcDestroy(params);
        // Two bytes per pixel, as the script's '<u2' output; a 61 × 47 image has 2867 pixels, so
        // no particle number can overflow 16 bits.
        Scoped numbers{imgAlloc(j.width, j.height, 2)};
        std::pair<WORD, int> target{numbers, 0};
        EXPECT_EQ(count, orvEnumParticlesEx(image, drawParticle, &target, 0, 0, 0));
        ours.push_back(kpxtest::readImage(numbers));
        orvReleaseLink(image);
        // The flags go out in decimal, since the script parses them with a plain int(): 0x401 is
        // written as 1025.
        list << j.width << ' ' << j.height << ' ' << j.flags << ' ' << j.smallest << '\n';
    }
    std::string text = list.str();
    inputs.push_back({"jobs.txt", std::vector<uint8_t>(text.begin(), text.end())});
    // Runs once, after the loop has collected the input of every job; the output files exist only
    // from here on.
    kpxtest::pythonReference(inputs, kParticleJobs, {});
    for (size_t i = 0; i < std::size(jobs); ++i) {
        std::string expected = orvtest::readFile(orvtest::tempDir() / ("out" + std::to_string(i) + ".bin"));
        EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()), ours[i])
            << "flags " << std::hex << jobs[i].flags << std::dec << " smallest " << jobs[i].smallest;
    }
}

}  // namespace
