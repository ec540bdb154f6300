// The colour classification (bmpRGBToGray) on the engine's worker threads
// against the calculator programme that classifies pixel by pixel in row
// order: each phase's channel lookups combined record by record.
#include "colour_classifier.h"
#include "colour_internal.h"
#include "colour_tables.h"
#include "imgproc_fixture.h"

#include <imgproc/colour.h>
#include <kpx/threads.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;
using imgproctest::colourObject;

// A phase's bounds: low and high of channel 0, 1, 2 (hue in degrees).
using Box = std::array<double, 6>;

constexpr UINT kRgb = 3;
constexpr UINT kHsi = 5;

// The landed per-pixel programme for the given phases: channels split,
// greys given the phase's low hue, lookups combined by AND or MINIMUM, the
// phases by OR or MAXIMUM, written where the destination's mask lets through.
int perPixelClassification(WORD source, WORD destination, WORD mask, UINT attribute, const std::vector<Box>& phases,
                           bool numbering, int value)
{
    namespace ip = imgproc;
    // The handles are bound to image buffers for the run; bmp_GetOldImgBuff below must get the
    // same number of entries. A mask of 0xFFFF means none, and its entry is left out.
    KPXIMGBIND table[3] = {{source, KPX_ROLE_SOURCE, nullptr}, {destination, KPX_ROLE_DESTINATION, nullptr},
                           {mask, KPX_ROLE_MASK, nullptr}};
    const int entries = mask == 0xFFFF ? 2 : 3;
    if (!bmp_GetNewImgBuff(table, entries))
        return 0;
    // Taken from the destination, after binding has filled in its image; null means the whole
    // result is written.
    HKPXIMG regionMask = nullptr;
    roi_GetMask(table[1].image, &regionMask);
    const bool hsi = attribute == kHsi;
    std::vector<ip::PhaseTables> tables(phases.size());
    ip::Programme programme;
    programme.add(KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(table[0].image));
    programme.addSplit(hsi);
    // Slot 0 collects the phases, slot 1 holds the current phase and slot 2 the next channel's
    // lookup. For each phase, channel 0 goes to slot 1, then channels 1 and 2 are looked up in
    // slot 2 and combined into slot 1.
    for (size_t k = 0; k < phases.size(); ++k) {
        const double low[3] = {phases[k][0], phases[k][2], phases[k][4]};
        const double high[3] = {phases[k][1], phases[k][3], phases[k][5]};
        ip::TableRules rules;
        rules.hsi = hsi;
        // Numbering goes before grading: with value 60 the phase at index 1 still fills with 2.
        // Plain binarising fills with -1, all bits set, so that AND over the channels and OR over
        // the phases keep a full 255.
        rules.fill = numbering ? LONG(k + 1) : value != 0 ? value : -1;
        rules.soft = value;
        ip::buildPhaseTables(low, high, rules, &tables[k]);
        // Must precede this phase's lookups: greys take the low hue of the phase being tested,
        // which can differ from phase to phase.
        programme.addLowHue(hsi, tables[k].lowHue);
        programme.addLookup(tables[k], 0, 1);
        for (int c = 1; c < 3; ++c) {
            programme.addLookup(tables[k], c, 2);
            // With graded channels the weakest decides: 200, 150 and 90 give 90, where AND would
            // mix their bits.
            programme.add(2, 1, value != 0 ? KPX_OP_MINIMUM : KPX_OP_AND);
        }
        // The first phase is copied, which replaces what slot 0 held. Numbers need the maximum: a
        // pixel in phases 1 and 2 must give 2, whereas OR would give 3, the number of another
        // phase.
        programme.add(1, 0, k == 0 ? 0 : value != 0 || numbering ? KPX_OP_MAXIMUM : KPX_OP_OR);
    }
    if (regionMask != nullptr) {
        programme.add(KPX_CALC_IMAGE, 1, 0, reinterpret_cast<UINT_PTR>(regionMask));
        // The region mask sits in slot 1, free by now that the phases are done, and decides where
        // the result in slot 0 reaches the destination.
        programme.add(0, KPX_CALC_IMAGE, KPX_CALC_WHERE | (1 << 16), reinterpret_cast<UINT_PTR>(table[1].image));
    } else {
        programme.add(0, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(table[1].image));
    }
    const int result = programme.run();
    bmp_GetOldImgBuff(table, entries);
    return result;
}

// RGB pixels (0xRRGGBB), row after row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> values;
};

Pixels randomPixels(int width, int height, uint32_t seed)
{
    Pixels p{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        // Unsigned overflow wraps, so a seed gives the same pixels each time. The shift leaves 24
        // bits for 0xRRGGBB and drops the lowest bits, the least random ones of such a generator.
        seed = seed * 1664525u + 1013904223u;
        p.values.push_back(seed >> 8);
    }
    return p;
}

// Every combination of the values next to each RGB phase's edges (one
// below, on, one above the low and the high bound of every channel).
Pixels edgePixels(const std::vector<Box>& phases, int width)
{
    std::vector<uint32_t> values;
    for (const Box& box : phases) {
        // Sets drop the doubles that clamping makes: bounds 0 and 255 give 0, 1, 254 and 255. The
        // first of kThreePhases has 5, 4 and 5 such values and so yields 100 pixels.
        std::set<int> near[3];
        for (int c = 0; c < 3; ++c)
            for (double bound : {box[size_t(2 * c)], box[size_t(2 * c + 1)]})
                for (int d = -1; d <= 1; ++d)
                    near[c].insert(std::clamp(int(bound) + d, 0, 255));
        for (int r : near[0])
            for (int g : near[1])
                for (int b : near[2])
                    values.push_back(uint32_t(r << 16 | g << 8 | b));
    }
    // Fills the last row with mid-grey; otherwise the division below would cut off an incomplete
    // row.
    while (values.size() % size_t(width) != 0)
        values.push_back(0x808080);
    return Pixels{width, int(values.size()) / width, values};
}

// Random pixels with greys of every level and the six pure hues among them.
Pixels hsiPixels(int width, int height)
{
    Pixels p = randomPixels(width, height, 99);
    const uint32_t pure[6] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF};
    // Every third pixel is replaced and the others stay random. A grey is its level in all three
    // channels, such as 0x020202 at i = 6.
    for (size_t i = 0; i < p.values.size(); i += 3) {
        const uint32_t level = uint32_t(i / 3 % 256);
        p.values[i] = i % 2 == 0 ? level * 0x010101u : pure[i / 3 % 6];
    }
    return p;
}

WORD colourImage(const Pixels& p)
{
    WORD b = imgAlloc(p.width, p.height, 3);
    std::vector<uint8_t> row(size_t(p.width) * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.values[size_t(y) * size_t(p.width) + size_t(x)];
            // The row holds blue first and red last, so the low byte of 0xRRGGBB goes first.
            row[size_t(x) * 3] = uint8_t(v);
            row[size_t(x) * 3 + 1] = uint8_t(v >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(v >> 16);
        }
        bmpWriteRow(b, 0, y, p.width, row.data(), 0);
    }
    return b;
}

// A grey image of the source's size, every pixel 7, so that pixels the
// classification must not write show.
WORD background(const Pixels& p)
{
    WORD b = imgAlloc(p.width, p.height, 1);
    // 7 is neither 0 nor 255 nor one of the phase numbers 1 to 3 used here.
    bmpClear(b, 7, 0xFFFF);
    return b;
}

struct Case {
    std::string name;
    Pixels pixels;
    UINT attribute;
    std::vector<Box> phases;
    int phase;  // -1 all, -2 numbered, else the one phase
    int value;  // 0 binarised, else graded with soft edges
    RECT region;  // of source and destination (all zero: the whole image)
    bool masked;  // a mask of stripes
};

const std::vector<Box> kThreePhases = {
    {0, 80, 0, 255, 100, 255}, {100, 200, 50, 150, 0, 255}, {210, 255, 0, 90, 0, 90}};
// All three phases share pixels such as (130, 100, 100), which must give 3 when numbered.
const std::vector<Box> kOverlapping = {
    {0, 160, 0, 160, 0, 255}, {100, 255, 60, 255, 30, 200}, {120, 140, 0, 255, 0, 255}};
const std::vector<Box> kReversed = {{150, 100, 0, 255, 20, 30}, {0, 255, 200, 10, 0, 255}};
// The ranges 300 to 40 and 350.5 to 0.2 run through 0 degrees, the second with fractional bounds.
const std::vector<Box> kHueWrapping = {
    {300, 40, 1, 255, 0, 255}, {90, 150, 0, 255, 50, 200}, {350.5, 0.2, 30, 255, 0, 255}};

// The test runs each case per pixel and then on 1 and 8 threads. The large images give the threads
// many rows to share; 1 x 1 and 4097 x 3 have fewer rows than there are threads at the limit of 8.
std::vector<Case> cases()
{
    const Pixels random = randomPixels(1024, 512, 7);
    const Pixels edges = edgePixels(kThreePhases, 61);
    const Pixels overlappingEdges = edgePixels(kOverlapping, 64);
    const Pixels hsi = hsiPixels(1024, 512);
    const RECT none{};
    return {
        {"random RGB, three phases", random, kRgb, kThreePhases, -1, 0, none, false},
        {"random RGB, numbered", random, kRgb, kThreePhases, -2, 0, none, false},
        {"random RGB, graded", random, kRgb, kThreePhases, -1, 200, none, false},
        {"random RGB, numbered and graded", random, kRgb, kOverlapping, -2, 60, none, false},
        {"edges of the phases", edges, kRgb, kThreePhases, -1, 0, none, false},
        {"edges numbered", edges, kRgb, kThreePhases, -2, 0, none, false},
        {"edges graded", edges, kRgb, kThreePhases, -1, 150, none, false},
        {"overlapping phases", overlappingEdges, kRgb, kOverlapping, -1, 0, none, false},
        {"overlapping phases numbered", random, kRgb, kOverlapping, -2, 0, none, false},
        {"overlapping phases graded", overlappingEdges, kRgb, kOverlapping, -1, 90, none, false},
        {"reversed bounds", random, kRgb, kReversed, -1, 0, none, false},
        {"one phase chosen", random, kRgb, kOverlapping, 1, 0, none, false},
        {"HSI, hue ranges wrapping", hsi, kHsi, kHueWrapping, -1, 0, none, false},
        {"HSI numbered", hsi, kHsi, kHueWrapping, -2, 0, none, false},
        {"HSI graded", hsi, kHsi, kHueWrapping, -1, 120, none, false},
        {"1 x 1", randomPixels(1, 1, 3), kRgb, {{0, 255, 0, 255, 0, 255}}, -1, 0, none, false},
        {"4097 x 3", randomPixels(4097, 3, 5), kRgb, kOverlapping, -2, 0, none, false},
        {"regions", random, kRgb, kThreePhases, -2, 0, RECT{17, 9, 900, 400}, false},
        {"mask", random, kRgb, kOverlapping, -1, 0, none, true},
        {"mask and regions, HSI", hsi, kHsi, kHueWrapping, -2, 0, RECT{3, 200, 1000, 511}, true},
    };
}

// The destination of one run: the product's (parallel) or the landed
// programme's.
std::vector<uint32_t> classified(const Case& c, bool perPixel)
{
    ScopedImage source(colourImage(c.pixels));
    ScopedImage destination(background(c.pixels));
    ScopedImage mask(c.masked ? imgproctest::greyImage(c.pixels.width, c.pixels.height, 1, [&] {
        std::vector<uint32_t> stripes;
        // About a third of the blocks of five pixels get 0, the others 1; i / width moves the
        // pattern from row to row.
        for (int i = 0; i < c.pixels.width * c.pixels.height; ++i)
            stripes.push_back(uint32_t((i / 5 + i / c.pixels.width) % 3 == 0 ? 0 : 1));
        return stripes;
    }())
                                  : 0xFFFF);
    // Regions through the two registers free for callers: the destination's
    // one pixel up and two to the left of the source's.
    WORD from = source, to = destination;
    if (c.region.right > 0) {
        // {17, 9, 900, 400} becomes {15, 8, 898, 399}: the same size at another place, so mixing
        // up source and destination positions shows. A region's left edge must be at least 2 and
        // its top at least 1 to stay inside the image.
        const RECT shifted{c.region.left - 2, c.region.top - 1, c.region.right - 2, c.region.bottom - 1};
        from = WORD(source | 0x0C00);
        to = WORD(destination | 0x0D00);
        EXPECT_TRUE(bmpSetROI(from, &c.region));
        EXPECT_TRUE(bmpSetROI(to, &shifted));
    }
    int result = 0;
    if (perPixel) {
        std::vector<Box> phases = c.phases;
        // The reference gets the chosen phase as its whole list, while bmpRGBToGray gets the full
        // object and the index; both must agree.
        if (c.phase >= 0)
            phases = {c.phases[size_t(c.phase)]};
        result = perPixelClassification(from, to, mask, c.attribute, phases, c.phase == -2, c.value);
    } else {
        ScopedThreshold h(colourObject(c.attribute, c.phases));
        result = bmpRGBToGray(from, to, h, c.phase, c.value, mask);
    }
    EXPECT_EQ(result, 1) << c.name << (perPixel ? " (per pixel)" : "");
    // Read through the plain handle, so the comparison covers the whole image, including the 7s
    // outside the region and the mask.
    return imgproctest::greyValues(destination, c.pixels.width, c.pixels.height, 1);
}

struct ThreadLimit {
    // Holds the limit in force before, which the destructor sets again, so a failed ASSERT that
    // leaves the test early does not carry its limit over.
    int previous;
    explicit ThreadLimit(int threads) : previous(kpxSetThreadLimit(threads)) {}
    ~ThreadLimit() { kpxSetThreadLimit(previous); }
};

TEST(ParallelColourClassification, EqualsThePerPixelProgramme)
{
    for (const Case& c : cases()) {
        const std::vector<uint32_t> expected = classified(c, true);
        // A reference with a single value would make the comparison below worth little, so at
        // least two are required, except for the one-pixel case.
        EXPECT_GE(std::set<uint32_t>(expected.begin(), expected.end()).size(), c.pixels.values.size() > 1 ? 2u : 1u)
            << c.name << ": the pixels tell the phases apart";
        for (int threads : {1, 8}) {
            ThreadLimit limit(threads);
            const std::vector<uint32_t> got = classified(c, false);
            // std::mismatch walks expected for as long as got lasts, so the sizes must agree
            // first.
            ASSERT_EQ(got.size(), expected.size());
            const auto differs = std::mismatch(got.begin(), got.end(), expected.begin());
            // The message is evaluated only on failure, so the end iterator is not dereferenced
            // when the pixels all match.
            EXPECT_TRUE(differs.first == got.end())
                << c.name << ", " << threads << " threads: pixel " << (differs.first - got.begin()) << " of 0x"
                << std::hex << c.pixels.values[size_t(differs.first - got.begin())] << std::dec << " is "
                << *differs.first << ", not " << *differs.second;
        }
    }
}

TEST(ParallelColourClassification, ClassesOnlyWhileTheyStayFew)
{
    // Hard edges leave a handful of classes a channel; soft edges falling
    // by one a step give every value within their reach a class of its own.
    struct Row {
        // In the third row channels 1 and 2 leave just 10 values below and 15 above the box, so
        // channel 0 alone has many classes; in the fourth all three channels do.
        Box box;
        bool hsi;
        LONG soft;
        bool classes;
    } rows[] = {
        {{0, 80, 0, 255, 100, 255}, false, 0, true},
        {{300, 40, 1, 255, 0, 255}, true, 0, true},
        {{100, 150, 10, 240, 10, 240}, false, 200, true},
        {{100, 150, 120, 130, 60, 70}, false, 200, false},
    };
    for (const Row& r : rows) {
        const double low[3] = {r.box[0], r.box[2], r.box[4]}, high[3] = {r.box[1], r.box[3], r.box[5]};
        imgproc::TableRules rules;
        rules.hsi = r.hsi;
        rules.fill = r.soft != 0 ? r.soft : -1;
        rules.soft = r.soft;
        std::vector<imgproc::PhaseTables> tables(1);
        imgproc::buildPhaseTables(low, high, rules, &tables[0]);
        imgproc::Combination combination;
        combination.channelMinimum = r.soft != 0;
        EXPECT_EQ(imgproc::ColourClassifier(tables, r.hsi, combination).usesClasses(), r.classes) << r.box[0];
    }
}

TEST(ParallelColourPaint, SameOnOneAndEightThreads)
{
    // The paint of the colour page's preview in each mode; on one thread
    // its rows run in order.
    const Pixels pixels = hsiPixels(1024, 512);
    ScopedImage source(colourImage(pixels));
    for (UINT attribute : {kRgb, kHsi}) {
        ScopedThreshold h(colourObject(attribute, attribute == kRgb ? kOverlapping : kHueWrapping));
        for (int mode : {1, 2, 3}) {
            // Index 0 is the run on one thread, index 1 the run on eight; pixels are packed back
            // to 0xRRGGBB to compare with the source values.
            std::vector<uint32_t> painted[2];
            for (int threads : {1, 8}) {
                ThreadLimit limit(threads);
                ScopedImage destination(imgAlloc(pixels.width, pixels.height, 3));
                KPXIMGBIND bind[2] = {{source, KPX_ROLE_SOURCE, nullptr}, {destination, KPX_ROLE_DESTINATION, nullptr}};
                ASSERT_TRUE(bmp_GetNewImgBuff(bind, 2));
                EXPECT_TRUE(imgproc::colPaintPhases(bind[0].image, bind[1].image, h, 1, mode));
                bmp_GetOldImgBuff(bind, 2);
                std::vector<uint8_t> row(size_t(pixels.width) * 3);
                for (int y = 0; y < pixels.height; ++y) {
                    bmpReadRow(destination, 0, y, pixels.width, row.data(), 0);
                    for (int x = 0; x < pixels.width; ++x)
                        painted[threads == 8].push_back(uint32_t(row[size_t(x) * 3] | row[size_t(x) * 3 + 1] << 8 |
                                                                 row[size_t(x) * 3 + 2] << 16));
                }
            }
            EXPECT_TRUE(painted[0] == painted[1]) << "attribute " << attribute << ", mode " << mode;
            // Both runs would also agree if the paint merely copied the source, so the result must
            // differ from it.
            EXPECT_FALSE(painted[0] == pixels.values) << "attribute " << attribute << ", mode " << mode
                                                      << ": something painted";
        }
    }
}

}  // namespace
