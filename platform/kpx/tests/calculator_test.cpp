// Engine images bound from buffers, the channel runner, regions, tools and
// the pixel calculator running classification-like programmes.
#include "filter_images.h"
#include "kpx/images.h"
#include "kpx/programmes.h"
#include "kpx/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using kpxtest::makeValues;
using kpxtest::ramp;
using kpxtest::readValues;
using kpxtest::Scoped;

// Binds buffers in the given roles for the life of a scope.
struct Bound {
    // The binding call fills in the image handles here, and the destructor hands the same entries
    // back to be released.
    std::vector<KPXIMGBIND> table;
    BOOL ok = FALSE;
    // The table is completed before its address is passed on, since a growing vector may move its
    // entries. All entries are bound by one call, which succeeds or fails as a whole.
    Bound(std::initializer_list<std::pair<WORD, WORD>> entries)
    {
        for (auto [buffer, role] : entries)
            table.push_back(KPXIMGBIND{buffer, role, nullptr});
        ok = bmp_GetNewImgBuff(table.data(), int(table.size()));
    }
    // Locals are destroyed in reverse order, so a Bound declared after its Scoped buffers lets go
    // of the images before those objects end. It also runs when binding failed and the handles are
    // null.
    ~Bound() { bmp_GetOldImgBuff(table.data(), int(table.size())); }
    // The index is the position in the list given to the constructor, not a buffer number.
    HKPXIMG operator[](size_t i) const { return table[i].image; }
};

TEST(KpxEngineImages, BindingRolesDestinationsAndMasks)
{
    Scoped src{imgAlloc(6, 4, 3)};
    Scoped dst{imgAlloc(1, 1, 1)};
    // This drops the 1 by 1 image but keeps the number, so the binding has to create the
    // destination itself.
    bmpFree(dst);
    Scoped mask{imgAlloc(6, 4, 1)};
    {
        // The fourth entry names no buffer. That is allowed: its handle stays null and the other
        // three are still bound.
        Bound b{{src, KPX_ROLE_SOURCE}, {dst, KPX_ROLE_DESTINATION}, {mask, KPX_ROLE_MASK}, {KPX_NO_BUFFER, 1}};
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(nullptr, b[3]);
        int w = 0, h = 0;
        EXPECT_EQ(3, ib_GetDimension(b[0], &w, &h));
        EXPECT_EQ(6, w);
        EXPECT_EQ(4, h);
        // The destination was made like the source; the mask is its region mask.
        EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(dst));
        HKPXIMG m = nullptr;
        ASSERT_TRUE(roi_GetMask(b[1], &m));
        EXPECT_EQ(b[2], m);
        // The call succeeds with a null result, because the mask belongs to the destination and
        // not to the source.
        ASSERT_TRUE(roi_GetMask(b[0], &m));
        EXPECT_EQ(nullptr, m);
        EXPECT_TRUE(ib_CheckChannels(b[0], b[1], 3));
        // A three-channel image against a one-channel mask fails the check. On the next line the
        // second image is null and is left out of the comparison.
        EXPECT_FALSE(ib_CheckChannels(b[0], b[2], 3));
        EXPECT_TRUE(ib_CheckChannels(b[2], nullptr, 1));
        // A handle of a freed buffer stops working.
        imgFree(mask);
        // The handle itself is still in the table, yet it answers 0 once its buffer is gone, so
        // code holding a handle must expect it to lapse.
        EXPECT_EQ(0, ib_GetDimension(b[2], nullptr, nullptr));
        EXPECT_FALSE(ib_CheckChannels(b[2], nullptr, 1));
    }
    // Region selectors bind the region.
    WORD reg = imroiAlloc(0, 0);
    // Right and bottom are inclusive: columns 1 to 3 and rows 1 to 2 give a region 3 wide and 2
    // high.
    RECT r{1, 1, 3, 2};
    bmpSetROI(reg, &r);
    {
        // The selector occupies the high byte and the buffer number the low one, so OR joins them
        // into a single reference.
        Bound b{{WORD(src | reg), KPX_ROLE_SOURCE}};
        int w = 0, h = 0;
        ib_GetDimension(b[0], &w, &h);
        EXPECT_EQ(3, w);
        EXPECT_EQ(2, h);
    }
    imroiFree(reg);
    // Refusals leave every handle null.
    Scoped empty{imgAlloc(1, 1, 1)};
    bmpFree(empty);
    // The lists hold a role of 3, an empty source, an empty mask, a destination with no source to
    // take its form from, and a number out of range. Where a good entry comes first, its handle
    // must be null as well, so nothing stays half bound.
    for (auto entries : {std::vector<KPXIMGBIND>{{src, 1, nullptr}, {dst, 3, nullptr}},
                         std::vector<KPXIMGBIND>{{src, 1, nullptr}, {empty, 1, nullptr}},
                         std::vector<KPXIMGBIND>{{src, 1, nullptr}, {empty, 4, nullptr}},
                         std::vector<KPXIMGBIND>{{empty, 2, nullptr}},
                         std::vector<KPXIMGBIND>{{src, 1, nullptr}, {255, 2, nullptr}}}) {
        EXPECT_FALSE(bmp_GetNewImgBuff(entries.data(), int(entries.size())));
        for (const KPXIMGBIND& e : entries)
            EXPECT_EQ(nullptr, e.image);
    }
    KPXIMGBIND one{src, 1, nullptr};
    EXPECT_FALSE(bmp_GetNewImgBuff(&one, 0));
    // Only one entry exists behind this pointer, so a count of 17 has to be refused from the
    // number alone, before the entries are read.
    EXPECT_FALSE(bmp_GetNewImgBuff(&one, 17));
    EXPECT_FALSE(bmp_GetNewImgBuff(nullptr, 1));
    EXPECT_EQ(0, ib_GetDimension(reinterpret_cast<HKPXIMG>(&one), nullptr, nullptr));  // not a handle
}

// Records each call (channel × 1000 + the last three digits of the
// largest value) and fills the destination with (channel + 1) × scale.
int markChannel(HKPXIMG source, HKPXIMG destination, int channel, int scale, DWORD largest, LPVOID user)
{
    // The vector arrives through the user pointer given to the runner. Channel 1 with largest
    // value 255 is logged as 1255, and a two-byte channel 0 as 535, from 65535.
    static_cast<std::vector<int>*>(user)->push_back(channel * 1000 + int(largest % 1000));
    // The 1 counts channels and not bytes: the two-byte grey images pass this check too.
    EXPECT_TRUE(ib_CheckChannels(source, destination, 1));
    CALCARG fill[2];
    // The programme has two steps: put the constant into register 0, then write register 0 to the
    // destination. calc_SetArgs returns the next free index, which ends up as the length of the
    // programme.
    int n = calc_SetArgs(fill, 0, KPX_CALC_CONSTANT, 0, 0, UINT_PTR((channel + 1) * scale));
    n = calc_SetArgs(fill, n, 0, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(destination));
    return calc_Operate(fill, n);
}

TEST(KpxEngineImages, ChannelRunnerCopiesAndRegions)
{
    Scoped colour{imgAlloc(3, 2, 3)};
    Scoped out{imgAlloc(3, 2, 3)};
    Scoped grey{imgAlloc(3, 2, 2)};
    Scoped greyOut{imgAlloc(3, 2, 2)};
    Bound b{{colour, 1}, {out, 2}, {grey, 1}, {greyOut, 2}};
    ASSERT_TRUE(b.ok);
    std::vector<int> calls;
    // Channel -1 asks for every channel. A colour image gets three calls in the order 0, 1, 2,
    // each with images that count as one channel.
    EXPECT_EQ(1, ib_MultiByteFunc(b[0], b[1], -1, 10, markChannel, &calls));
    EXPECT_EQ((std::vector<int>{255, 1255, 2255}), calls);
    EXPECT_EQ(0x1E140Au, bmpReadPixel(out, 2, 1, 1));  // blue 10, green 20, red 30
    calls.clear();
    bmpClear(out, 0, KPX_NO_BUFFER);
    // With a single channel named, just its byte changes: (1 + 1) × 10 is 20, or 0x14, in the
    // middle byte, and the cleared blue and red stay 0.
    EXPECT_EQ(1, ib_MultiByteFunc(b[0], b[1], 1, 10, markChannel, &calls));
    EXPECT_EQ((std::vector<int>{1255}), calls);
    EXPECT_EQ(0x001400u, bmpReadPixel(out, 0, 0, 1));
    calls.clear();
    EXPECT_EQ(1, ib_MultiByteFunc(b[2], b[3], -1, 7, markChannel, &calls));
    EXPECT_EQ((std::vector<int>{535}), calls);  // one call, largest 65535
    EXPECT_EQ(7u, bmpReadPixel(greyOut, 1, 1, 1));
    EXPECT_EQ(0, ib_MultiByteFunc(b[0], b[3], -1, 1, markChannel, &calls));  // colour into grey
    // Channels of a colour image run from 0 to 2, so 3 is refused.
    EXPECT_EQ(0, ib_MultiByteFunc(b[0], b[1], 3, 1, markChannel, &calls));
    EXPECT_EQ(0, ib_MultiByteFunc(b[0], b[1], -1, 1, nullptr, nullptr));

    // ib_Copy through a region of the destination, and with a region mask.
    makeValues(grey, 3, 2, {1, 2, 3, 4, 5, 6}, 2);
    bmpClear(greyOut, 0, KPX_NO_BUFFER);
    // The arguments are left, top, width and height, whereas roi_Get reports inclusive edges: left
    // 1 with width 2 gives right 2.
    HKPXROI region = roi_Alloc(1, 0, 2, 2, nullptr);
    ASSERT_NE(nullptr, region);
    RECT r{};
    ASSERT_TRUE(roi_Get(region, &r));
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(2, r.right);
    ASSERT_TRUE(ib_SetRegion(b[3], region));
    // The region makes the destination 2 by 2, and the copy starts at the source's own top left
    // corner. Rows 1 2 3 and 4 5 6 therefore land as 0 1 2 and 0 4 5, with column 0 untouched.
    ASSERT_TRUE(ib_Copy(b[2], b[3]));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 4, 5}), readValues(greyOut));
    ASSERT_TRUE(roi_SetPos(region, 0, 1));
    ASSERT_TRUE(roi_SetSize(region, 1, 1));
    ASSERT_TRUE(roi_Get(region, &r));
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(1, r.top);
    EXPECT_EQ(0, r.right);
    EXPECT_EQ(1, r.bottom);
    EXPECT_FALSE(roi_SetSize(region, 0, 1));
    EXPECT_FALSE(roi_SetPos(region, -1, 0));
    // Setting a null region gives the handle its full image back, hence the width of 3 below.
    ASSERT_TRUE(ib_SetRegion(b[3], nullptr));
    int w = 0;
    ib_GetDimension(b[3], &w, nullptr);
    EXPECT_EQ(3, w);
    // A region can be made without reference to an image. Whether it fits is decided when it is
    // set, and (5, 5) lies outside 3 by 2.
    HKPXROI outside = roi_Alloc(5, 5, 1, 1, nullptr);
    EXPECT_FALSE(ib_SetRegion(b[3], outside));
    EXPECT_TRUE(roi_FreeReset(outside));
    // Freeing twice is reported as a failure, so the handle is recognised as no longer valid.
    EXPECT_FALSE(roi_FreeReset(outside));
    EXPECT_TRUE(roi_FreeReset(region));
    EXPECT_EQ(nullptr, roi_Alloc(0, 0, 0, 1, nullptr));
    EXPECT_FALSE(ib_Copy(b[0], b[3]));  // colour into grey
}

TEST(KpxEngineImages, ToolsHoldWorkImages)
{
    Scoped src{imgAlloc(5, 3, 1)};
    Scoped dst{imgAlloc(4, 2, 1)};
    Bound b{{src, 1}, {dst, 2}};
    // The tool keeps the images it was given in its first slots; work images are added from slot 3
    // on.
    HKPXTOOL tool = ibtool_Init_C(b[0], b[1], nullptr);
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(b[0], ibtool_Get(tool, 0));
    EXPECT_EQ(b[1], ibtool_Get(tool, 1));
    EXPECT_EQ(nullptr, ibtool_Get(tool, 3));
    // The arguments are first slot, number of slots and bytes per pixel, so this fills slots 3 and
    // 4 with four-byte images.
    ASSERT_TRUE(ibtool_Alloc(tool, 3, 2, 4));
    int w = 0, h = 0;
    EXPECT_EQ(4, ib_GetDimension(ibtool_Get(tool, 4), &w, &h));
    EXPECT_EQ(4, w);  // the destination's size
    EXPECT_EQ(2, h);
    ASSERT_TRUE(ibtool_Alloc(tool, 3, 1, 2));  // replaces slot 3
    EXPECT_EQ(2, ib_GetDimension(ibtool_Get(tool, 3), nullptr, nullptr));
    // Refused in turn are a slot below the work images, a range running from 15 to 16, and a pixel
    // size of 3 bytes.
    EXPECT_FALSE(ibtool_Alloc(tool, 2, 1, 2));
    EXPECT_FALSE(ibtool_Alloc(tool, 15, 2, 2));
    EXPECT_FALSE(ibtool_Alloc(tool, 3, 1, 3));
    // The handle is fetched while the tool still exists, to show below that it stops working
    // afterwards.
    HKPXIMG work = ibtool_Get(tool, 3);
    EXPECT_TRUE(ibtool_Exit(tool));
    EXPECT_EQ(0, ib_GetDimension(work, nullptr, nullptr));  // freed with the tool
    EXPECT_FALSE(ibtool_Exit(tool));
    EXPECT_EQ(nullptr, ibtool_Init_C(reinterpret_cast<HKPXIMG>(&w), nullptr, nullptr));
}

// Splits a packed colour in register 0 into registers 3, 4, 5 (R, G, B).
int splitColour(LONG** registers, int, int, int count, UINT_PTR)
{
    // A register is an array with one LONG per pixel, so the function handles count pixels per
    // call and writes its results straight into other registers. Returning 1 lets the programme go
    // on.
    for (int x = 0; x < count; ++x) {
        LONG p = registers[0][x];
        registers[3][x] = (p >> 16) & 255;
        registers[4][x] = (p >> 8) & 255;
        registers[5][x] = p & 255;
    }
    return 1;
}

// Returning 0 stops the programme, and calc_Operate then returns 0 itself.
int refuse(LONG**, int, int, int, UINT_PTR)
{
    return 0;
}

TEST(KpxCalculator, ColourClassificationProgramme)
{
    // One phase: red 100..200, green 0..50, blue anything; in-range pixels
    // get all bits set, only where the destination's mask lets through.
    std::vector<LONG> red(256, 0), green(256, 0), blue(256, -1);
    // The tables turn a range test into a lookup: a value inside the range gives -1, with all bits
    // set, and a value outside gives 0. ANDing such results keeps -1 only where every channel is
    // in range.
    for (int i = 100; i <= 200; ++i)
        red[size_t(i)] = -1;
    for (int i = 0; i <= 50; ++i)
        green[size_t(i)] = -1;
    Scoped src{imgAlloc(4, 1, 3)};
    const DWORD pixels[4] = {0x64000A, 0xC83200, 0xC93200, 0x643300};
    for (int i = 0; i < 4; ++i)
        bmpWritePixel(src, i, 0, pixels[i], 1);
    Scoped dst{imgAlloc(4, 1, 1)};
    // The 7 is neither of the two results, 0 and 255, so it marks a pixel that was never written.
    bmpClear(dst, 7, KPX_NO_BUFFER);
    Scoped mask{imgAlloc(1, 1, 1)};
    makeValues(mask, 4, 1, {1, 1, 1, 0});
    Bound b{{src, 1}, {dst, 2}, {mask, 4}};
    ASSERT_TRUE(b.ok);
    std::vector<CALCARG> p(16);
    int n = 0;
    n = calc_SetArgs(p.data(), n, KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(b[0]));
    // The entry is filled in directly, in the order value, length, source, destination, operation.
    // It must come after the image load, as the function reads the packed pixels from register 0,
    // and before registers 3 to 5 are used.
    p[size_t(n++)] = CALCARG{reinterpret_cast<UINT_PTR>(splitColour), 0, KPX_CALC_FUNCTION, KPX_CALC_CALL, 0};
    n = calc_SetArgs(p.data(), n, 3, 1, 0);
    // A lookup replaces each value in the register by its table entry: red 100 becomes -1 and red
    // 201 becomes 0.
    n = calc_SetArgs(p.data(), n, KPX_CALC_TABLE, 1, KPX_CALC_LOOKUP, reinterpret_cast<UINT_PTR>(red.data()));
    n = calc_SetArgs(p.data(), n, 4, 2, 0);
    n = calc_SetArgs(p.data(), n, KPX_CALC_TABLE, 2, KPX_CALC_LOOKUP, reinterpret_cast<UINT_PTR>(green.data()));
    // Source 2 is combined into destination 1, so register 1 gathers the result while register 2
    // is reused for the next channel.
    n = calc_SetArgs(p.data(), n, 2, 1, KPX_OP_AND);
    n = calc_SetArgs(p.data(), n, 5, 2, 0);
    n = calc_SetArgs(p.data(), n, KPX_CALC_TABLE, 2, KPX_CALC_LOOKUP, reinterpret_cast<UINT_PTR>(blue.data()));
    n = calc_SetArgs(p.data(), n, 2, 1, KPX_OP_AND);
    // The result must leave register 1 before the next step loads the mask there, or it would be
    // lost.
    n = calc_SetArgs(p.data(), n, 1, 0, 0);
    n = calc_SetArgs(p.data(), n, KPX_CALC_IMAGE, 1, 0, reinterpret_cast<UINT_PTR>(b[2]));
    // The upper half of the operation names the register that decides, here 1. Pixels where it is
    // 0 are skipped; elsewhere -1 is stored in the one-byte image as 255.
    n = calc_SetArgs(p.data(), n, 0, KPX_CALC_IMAGE, KPX_CALC_WHERE | 1 << 16, reinterpret_cast<UINT_PTR>(b[1]));
    ASSERT_EQ(1, calc_Operate(p.data(), n));
    // 0x64000A: red 100, green 0 → in. 0xC83200: red 200, green 50 → in.
    // 0xC93200: red 201 → out. 0x643300: in range but masked → kept.
    EXPECT_EQ((std::vector<uint32_t>{255, 255, 0, 7}), readValues(dst));
}

TEST(KpxCalculator, HistogramsEqualityWhereAndFunctions)
{
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, 6, 1, {0, 1, 1, 3, 4, 200});
    // Two bytes per pixel are needed because 5000 and 1100 do not fit into one.
    Scoped dst{imgAlloc(6, 1, 2)};
    Bound b{{src, 1}, {dst, 2}};
    HKPXIMG in = b[0], out = b[1];
    std::vector<DWORD> counts(4, 0);
    CALCARG p[8];
    int n = calc_SetArgs(p, 0, KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(in));
    n = calc_SetArgs(p, n, 0, KPX_CALC_HISTOGRAM, 0, reinterpret_cast<UINT_PTR>(counts.data()), 4);
    n = calc_SetArgs(p, n, 0, 1, 0);
    n = calc_SetArgs(p, n, KPX_CALC_CONSTANT, 1, KPX_CALC_EQUALS, 1);  // r1 = (v == 1)
    // Register 2 is filled with 5000 first, and the conditional copy then replaces it where
    // register 1 is set. The values 0, 1, 1 become 5000, 1, 1.
    n = calc_SetArgs(p, n, KPX_CALC_CONSTANT, 2, 0, 5000);
    n = calc_SetArgs(p, n, 0, 2, KPX_CALC_WHERE | 1 << 16);  // r2 = v where v == 1
    n = calc_SetArgs(p, n, 2, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(out));
    ASSERT_EQ(1, calc_Operate(p, n));
    EXPECT_EQ((std::vector<DWORD>{1, 2, 0, 1}), counts);  // 4 and 200 fall outside the 4 entries
    EXPECT_EQ((std::vector<uint32_t>{5000, 1, 1, 5000, 5000, 5000}), readValues(dst));

    // Arithmetic of the arrays, a lookup past its table and a refusing function.
    std::vector<LONG> table = {10, 11, 12};
    CALCARG q[4];
    n = calc_SetArgs(q, 0, KPX_CALC_IMAGE, 3, 0, reinterpret_cast<UINT_PTR>(in));
    // The last argument is the table length. Values 0 and 1 give 10 and 11, then 1000 and 1100
    // after the multiplication, while 3, 4 and 200 lie past the end and give 0.
    n = calc_SetArgs(q, n, KPX_CALC_TABLE, 3, KPX_CALC_LOOKUP, reinterpret_cast<UINT_PTR>(table.data()), 3);
    n = calc_SetArgs(q, n, KPX_CALC_CONSTANT, 3, KPX_OP_MULTIPLY, 100);
    n = calc_SetArgs(q, n, 3, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(out));
    ASSERT_EQ(1, calc_Operate(q, n));
    EXPECT_EQ((std::vector<uint32_t>{1000, 1100, 1100, 0, 0, 0}), readValues(dst));
    CALCARG stop[2];
    n = calc_SetArgs(stop, 0, KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(in));
    stop[n++] = CALCARG{reinterpret_cast<UINT_PTR>(refuse), 0, KPX_CALC_FUNCTION, KPX_CALC_CALL, 0};
    EXPECT_EQ(0, calc_Operate(stop, n));
}

TEST(KpxCalculator, RefusedProgrammes)
{
    Scoped src{imgAlloc(2, 1, 1)};
    Bound b{{src, 1}};
    UINT_PTR image = reinterpret_cast<UINT_PTR>(b[0]);
    // The table has a real address, so the entries using it are refused for their source,
    // destination or operation and not for a null pointer.
    LONG table[256] = {};
    // Each case runs after this load, which is valid by itself, so a refusal can only come from
    // the entry being tested.
    const CALCARG load{image, 0, KPX_CALC_IMAGE, 0, 0};
    const CALCARG cases[] = {
        {0, 0, 8, 0, 0},                                   // register 8
        {0, 0, 0, 9, 0},
        {0, 0, 0, 1, 3},                                   // unknown operation
        {0, 0, 0, 1, KPX_CALC_WHERE | 8 << 16},            // where register 8
        {1, 0, 0, KPX_CALC_CONSTANT, 0},                   // constant destination
        {0, 0, KPX_CALC_FUNCTION, KPX_CALC_CALL, 0},       // null function
        {reinterpret_cast<UINT_PTR>(splitColour), 0, KPX_CALC_FUNCTION, 1, 0},
        {reinterpret_cast<UINT_PTR>(table), 0, KPX_CALC_TABLE, 1, 0},
        {0, 0, KPX_CALC_TABLE, 1, KPX_CALC_LOOKUP},        // null table
        {reinterpret_cast<UINT_PTR>(table), 0, KPX_CALC_TABLE, KPX_CALC_IMAGE, KPX_CALC_LOOKUP},
        {0, 0, 0, KPX_CALC_HISTOGRAM, 0},                  // null histogram
        {reinterpret_cast<UINT_PTR>(table), 0, 0, KPX_CALC_HISTOGRAM, KPX_OP_ADD},
        {reinterpret_cast<UINT_PTR>(&table[0]), 0, KPX_CALC_IMAGE, 0, 0},  // not a handle
    };
    for (const CALCARG& c : cases) {
        const CALCARG p[2] = {load, c};
        EXPECT_EQ(0, calc_Operate(p, 2)) << c.source << " " << c.destination << " " << c.operation;
    }
    // Loading a constant is a proper step, but a programme that names no image is refused.
    const CALCARG registersOnly[1] = {{1, 0, KPX_CALC_CONSTANT, 0, 0}};
    EXPECT_EQ(0, calc_Operate(registersOnly, 1));
    EXPECT_EQ(0, calc_Operate(nullptr, 1));
    EXPECT_EQ(0, calc_Operate(&load, 0));
    EXPECT_EQ(-1, calc_SetArgs(nullptr, 0, 0, 0, 0));
    imgFree(src);
    // The same load entry was usable above; freeing the buffer is enough to make it fail.
    EXPECT_EQ(0, calc_Operate(&load, 1));  // its buffer is gone
}

// Values of a colour image of three-byte pixels from a linear generator.
std::vector<uint32_t> randomColours(int count)
{
    std::vector<uint32_t> v(static_cast<size_t>(count));
    // The fixed seed makes every call repeat the same sequence, so a shorter list is the start of
    // a longer one; a check further down relies on that. Unsigned overflow wraps by definition,
    // and the shift leaves 24 bits, the three bytes of a pixel.
    uint32_t seed = 11;
    for (auto& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = seed >> 8;
    }
    return v;
}

TEST(KpxCalculator, RowsOnWorkerThreadsAsInRowOrder)
{
    // Large enough for eight threads: every row band of its own.
    constexpr int kWidth = 1200, kHeight = 300;
    Scoped colour{imgAlloc(1, 1, 1)};
    makeValues(colour, kWidth, kHeight, randomColours(kWidth * kHeight), 3, KPX_TYPE_RGB);
    std::vector<uint32_t> mask(size_t(kWidth) * kHeight);
    // Stripes of seven pixels: indexes 0 to 6 are masked out and 7 to 13 let through. As 1200 is
    // no multiple of 7, the stripes shift from row to row.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = i / 7 % 2;
    std::vector<DWORD> counts[2];
    std::vector<uint32_t> written[2];
    for (int parallel = 0; parallel < 2; ++parallel) {
        // The first pass runs with one thread and serves as the reference for the second with
        // eight. The earlier limit is kept and put back at the end of the pass.
        const int previous = kpxSetThreadLimit(parallel != 0 ? 8 : 1);
        Scoped out{imgAlloc(kWidth, kHeight, 2)};
        // Written pixels have a low byte of 0, so 9 can only be a pixel the mask protected. That
        // lets the count of nines be compared with the count of zeros in the mask.
        bmpClear(out, 9, KPX_NO_BUFFER);
        Scoped stripes{imgAlloc(1, 1, 1)};
        makeValues(stripes, kWidth, kHeight, mask);
        Bound b{{colour, 1}, {out, 2}, {stripes, 4}};
        ASSERT_TRUE(b.ok);
        counts[parallel].assign(256, 0);
        CALCARG p[6];
        int n = calc_SetArgs(p, 0, KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(b[0]));
        n = calc_SetArgs(p, n, 0, 1, 0);
        n = calc_SetArgs(p, n, KPX_CALC_CONSTANT, 1, KPX_OP_AND, 0xFF);
        // Register 1 holds the low byte, and XOR with the whole pixel clears it: 0x123456 becomes
        // 0x123400. The two-byte destination keeps the lower half, 0x3400, which is the green.
        n = calc_SetArgs(p, n, 0, 1, KPX_OP_XOR);  // the pixel with its blue cleared
        n = calc_SetArgs(p, n, 1, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(b[1]));
        ASSERT_EQ(1, calc_OperateRows(p, n));
        written[parallel] = readValues(out);
        // With a histogram the rows run in order, with the same counts.
        CALCARG h[3];
        n = calc_SetArgs(h, 0, KPX_CALC_IMAGE, 2, 0, reinterpret_cast<UINT_PTR>(b[0]));
        n = calc_SetArgs(h, n, KPX_CALC_CONSTANT, 2, KPX_OP_AND, 0xFF);
        n = calc_SetArgs(h, n, 2, KPX_CALC_HISTOGRAM, 0, reinterpret_cast<UINT_PTR>(counts[parallel].data()), 256);
        ASSERT_EQ(1, calc_OperateRows(h, n));
        kpxSetThreadLimit(previous);
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(std::count(written[1].begin(), written[1].end(), 9u), std::count(mask.begin(), mask.end(), 0u))
        << "kept where the mask is 0";
    EXPECT_EQ(counts[0], counts[1]);
    // Index 7 is the first pixel whose mask value is 1.
    EXPECT_EQ(written[0][7], (randomColours(8)[7] & 0xFF00u)) << "green of a pixel the mask lets through";
    // The histogram programme writes no masked image, so all 360000 pixels are counted.
    EXPECT_EQ(std::accumulate(counts[0].begin(), counts[0].end(), DWORD(0)), DWORD(kWidth * kHeight));

    // An image written one row below where the same buffer is read: each
    // row takes the one written before it, as in row order.
    Scoped ramps{imgAlloc(1, 1, 1)};
    std::vector<uint32_t> first(size_t(kWidth) * kHeight, 0);
    for (int x = 0; x < kWidth; ++x)
        first[size_t(x)] = uint32_t(x % 200);
    makeValues(ramps, kWidth, kHeight, first);
    const int previous = kpxSetThreadLimit(8);
    {
        // One buffer is bound twice, as source and destination, so that the two handles can carry
        // different regions.
        Bound b{{ramps, 1}, {ramps, 2}};
        ASSERT_TRUE(b.ok);
        HKPXROI upper = roi_Alloc(0, 0, kWidth, kHeight - 1, nullptr);
        // Both regions have the same size, but this one starts a row lower. Row y is thus read to
        // produce row y + 1.
        HKPXROI lower = roi_Alloc(0, 1, kWidth, kHeight - 1, nullptr);
        ASSERT_TRUE(ib_SetRegion(b[0], upper));
        ASSERT_TRUE(ib_SetRegion(b[1], lower));
        CALCARG p[3];
        int n = calc_SetArgs(p, 0, KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(b[0]));
        n = calc_SetArgs(p, n, KPX_CALC_CONSTANT, 0, KPX_OP_ADD, 1);
        n = calc_SetArgs(p, n, 0, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(b[1]));
        // Rows shared out among threads would let a band start from a row that is still 0. The
        // result is right only if each row is finished before the next is read.
        EXPECT_EQ(1, calc_OperateRows(p, n));
        roi_FreeReset(upper);
        roi_FreeReset(lower);
    }
    kpxSetThreadLimit(previous);
    const std::vector<uint32_t> values = readValues(ramps);
    // Each row adds 1 to the one above, cut to a byte. At x 57 in row 299 that is 57 + 299 = 356,
    // stored as 100.
    for (int y : {1, 150, kHeight - 1})
        for (int x : {0, 57, kWidth - 1})
            EXPECT_EQ(values[size_t(y) * kWidth + size_t(x)], uint32_t((x % 200 + y) & 255)) << x << " " << y;
}

}  // namespace
