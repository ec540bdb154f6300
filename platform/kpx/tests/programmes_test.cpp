// The arithmetic unit: programmes of records as the threshold, gamma,
// separator and stereo code runs them, whole-image operations, aluDo
// through the unit's settings, imgMap, and refused programmes.
#include "filter_images.h"
#include "kpx/programmes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using kpxtest::makeValues;
using kpxtest::ramp;
using kpxtest::readValues;
using kpxtest::Scoped;

// Serves for loads and stores alike. To load, the source is KPX_ALU_IMAGE and the destination a
// register; to store, it is the other way round. The buffer goes into the operand in both cases.
// The default operation 0 replaces what the destination held.
ALUOPERAND imageRecord(WORD buffer, WORD source, WORD destination, WORD operation = 0)
{
    ALUOPERAND r{};
    r.operand.buffer = buffer;
    r.source = source;
    r.destination = destination;
    r.operation = operation;
    return r;
}

// The constant is the second operand and the destination register the first, which also takes the
// result: with KPX_OP_SUBTRACT the register becomes register - value.
ALUOPERAND constantRecord(double value, WORD destination, WORD operation)
{
    ALUOPERAND r{};
    r.operand.value = value;
    r.source = KPX_ALU_CONSTANT;
    r.destination = destination;
    r.operation = operation;
    return r;
}

// The destination register is both index and result: its value picks an entry of the table, and
// the entry replaces it. The record holds only the pointer, so the table must live until the
// programme has run.
ALUOPERAND tableRecord(const DWORD* table, WORD destination, WORD entries = 0)
{
    ALUOPERAND r{};
    r.operand.table = table;
    r.source = KPX_ALU_TABLE;
    r.destination = destination;
    r.operation = KPX_OP_LOOKUP;
    r.entries = entries;
    return r;
}

ALUOPERAND registerRecord(WORD source, WORD destination, WORD operation)
{
    ALUOPERAND r{};
    r.source = source;
    r.destination = destination;
    r.operation = operation;
    return r;
}

TEST(KpxAluOperate, BinarisationThroughAValueTable)
{
    // A one-phase threshold table: all bits set from 100 to 150 (8 bits),
    // 1000 to 2000 (16 bits), stored into a binary destination.
    for (int bytes : {1, 2}) {
        // One entry for each value a pixel can have, so no lookup can run past the end.
        std::vector<DWORD> table(bytes == 1 ? 256 : 65536, 0);
        uint32_t lo = bytes == 1 ? 100 : 1000, hi = bytes == 1 ? 150 : 2000;
        for (uint32_t v = lo; v <= hi; ++v)
            table[v] = 0xFFFFFFFF;
        Scoped src{imgAlloc(1, 1, 1)};
        // The 8-bit ramp meets both limits, 100 and 150, exactly. The 16-bit ramp in steps of 11
        // passes them closely: 990 is out and 1001 in, 1991 in and 2002 out.
        makeValues(src, 20, 10, ramp(200, bytes == 1 ? 1 : 11), bytes);
        Scoped dst{imgAlloc(20, 10, 1)};
        // Set before the programme runs, because the store follows the type the destination
        // already has. Set pixels read back as 255.
        bmpSetType(dst, KPX_TYPE_BINARY);
        const ALUOPERAND programme[] = {
            imageRecord(src, KPX_ALU_IMAGE, 0x81),
            tableRecord(table.data(), 0x81),
            imageRecord(dst, 0x81, KPX_ALU_IMAGE),
        };
        ASSERT_TRUE(aluOperate(programme, 3));
        auto out = readValues(dst);
        for (int i = 0; i < 200; ++i) {
            uint32_t v = uint32_t(i) * (bytes == 1 ? 1 : 11);
            EXPECT_EQ(v >= lo && v <= hi ? 255u : 0u, out[size_t(i)]) << bytes << " value " << v;
        }
    }
}

TEST(KpxAluOperate, ColourGammaProgrammeSplitsLooksUpAndJoins)
{
    // The three tables: red inverted, green kept, blue halved.
    std::vector<DWORD> red(256), green(256), blue(256);
    for (int i = 0; i < 256; ++i) {
        red[size_t(i)] = DWORD(255 - i);
        green[size_t(i)] = DWORD(i);
        blue[size_t(i)] = DWORD(i / 2);
    }
    Scoped src{imgAlloc(4, 2, 3)};
    const DWORD pixels[8] = {0x000000, 0xFFFFFF, 0x102030, 0x80FF01, 0x0000FF, 0x00FF00, 0xFF0000, 0x7F7F7F};
    for (int i = 0; i < 8; ++i)
        bmpWritePixel(src, i % 4, i / 4, pixels[i], 1);
    Scoped dst{imgAlloc(1, 1, 1)};
    // The number stays taken but has no image. The store must then create one with the size and
    // type of the source, which the type check after the run confirms.
    bmpFree(dst);
    // For 0x102030, register 3 takes the blue 0x30 and register 2 the green 0x20 before the shifts
    // push them out of register 1, which ends with the red 0x10. The tables turn these into 0x18,
    // 0x20 and 0xEF, and shifting and joining gives 0xEF2018. A channel must be copied out before
    // the shift that drops it.
    const ALUOPERAND programme[] = {
        imageRecord(src, KPX_ALU_IMAGE, 0x91),
        registerRecord(0x81, 0x83, 0),
        constantRecord(255.0, 0x83, KPX_OP_AND),
        constantRecord(-8.0, 0x81, KPX_OP_SHIFT),
        registerRecord(0x81, 0x82, 0),
        constantRecord(255.0, 0x82, KPX_OP_AND),
        constantRecord(-8.0, 0x81, KPX_OP_SHIFT),
        tableRecord(red.data(), 0x81),
        tableRecord(green.data(), 0x82),
        tableRecord(blue.data(), 0x83),
        constantRecord(16.0, 0x81, KPX_OP_SHIFT),
        constantRecord(8.0, 0x82, KPX_OP_SHIFT),
        registerRecord(0x82, 0x81, KPX_OP_OR),
        registerRecord(0x83, 0x81, KPX_OP_OR),
        imageRecord(dst, 0x91, KPX_ALU_IMAGE),
    };
    ASSERT_TRUE(aluOperate(programme, int(std::size(programme))));
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(dst));  // made like the source
    for (int i = 0; i < 8; ++i) {
        DWORD p = pixels[i];
        // The same result worked out directly: red inverted, green as it is, blue halved and
        // rounded down.
        DWORD expected = (255 - (p >> 16 & 255)) << 16 | (p >> 8 & 255) << 8 | (p & 255) / 2;
        EXPECT_EQ(expected, bmpReadPixel(dst, i % 4, i / 4, 1)) << std::hex << p;
    }
}

TEST(KpxAluOperate, SixteenBitDisplayCopyAndSaturatedLines)
{
    // clamp((v - low) × 256 / (high - low + 1), 0, 255) AND NOT 1.
    const double low = 1000, high = 5000;
    // Values below, at, between and above the limits, so that both ends of the clamp are reached.
    const std::vector<uint32_t> values = {0, 999, 1000, 1016, 2000, 3001, 4999, 5000, 6000, 65535};
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, int(values.size()), 1, values, 2);
    Scoped dst{imgAlloc(int(values.size()), 1, 1)};
    // Registers keep fractions between the records. For 2000 the steps give 1000, 256000 and
    // 63.98, and the AND then works on the whole part 63 and leaves 62. Rounding first would give
    // 64. The limits have to come before the AND, because values outside 0 to 255 would otherwise
    // lose their high bits and not be limited.
    const ALUOPERAND programme[] = {
        imageRecord(src, KPX_ALU_IMAGE, 0x81),
        constantRecord(low, 0x81, KPX_OP_SUBTRACT),
        constantRecord(256.0, 0x81, KPX_OP_MULTIPLY),
        constantRecord(high - low + 1, 0x81, KPX_OP_DIVIDE),
        constantRecord(0.0, 0x81, KPX_OP_MAXIMUM),
        constantRecord(255.0, 0x81, KPX_OP_MINIMUM),
        constantRecord(double(~1 & 0xFF), 0x81, KPX_OP_AND),
        imageRecord(dst, 0x81, KPX_ALU_IMAGE),
    };
    ASSERT_TRUE(aluOperate(programme, int(std::size(programme))));
    auto out = readValues(dst);
    for (size_t i = 0; i < values.size(); ++i) {
        double v = std::clamp((double(values[i]) - low) * 256.0 / (high - low + 1), 0.0, 255.0);
        // Follows the programme: limit, drop the fraction, clear bit 0.
        EXPECT_EQ(uint32_t(int64_t(v) & ~1), out[i]) << values[i];
    }

    // The line editor's result: marked pixels (bit 0) saturate, the source
    // shows elsewhere (the maximum of both).
    Scoped marks{imgAlloc(1, 1, 1)};
    makeValues(marks, 4, 1, {0, 1, 254, 255});
    Scoped image{imgAlloc(1, 1, 1)};
    makeValues(image, 4, 1, {10, 20, 30, 40});
    Scoped result{imgAlloc(4, 1, 1)};
    // The AND leaves 0 or 1, and the multiplication turns the 1 into a number larger than any
    // pixel. The maximum then keeps the source where the mark is 0, and the store limits the
    // marked pixels to 255. Thus 254, whose bit 0 is clear, leaves the source's 30 visible.
    const ALUOPERAND lines[] = {
        imageRecord(marks, KPX_ALU_IMAGE, 0x81),
        constantRecord(1.0, 0x81, KPX_OP_AND),
        constantRecord(2147483647.0, 0x81, KPX_OP_MULTIPLY),
        imageRecord(image, KPX_ALU_IMAGE, 0x81, KPX_OP_MAXIMUM),
        imageRecord(result, 0x81, KPX_ALU_IMAGE),
    };
    ASSERT_TRUE(aluOperate(lines, 5));
    EXPECT_EQ((std::vector<uint32_t>{10, 255, 30, 255}), readValues(result));
}

TEST(KpxAluOperate, RoundingLimitsAndOperations)
{
    struct Case {
        WORD operation;
        // Put into register 2 first, as the left operand. Operation 0 overwrites it, and 18 takes
        // the absolute value of the operand, so neither depends on it.
        double start;
        double operand;
        uint32_t stored;  // into an 8-bit image
    };
    // Storing rounds halves up and limits to 0 to 255: 7 × 1.5 = 10.5 becomes 11, 7 - 9 becomes 0,
    // and 300 becomes 255. Dividing by zero leaves the register at 7. Shifts go left for positive
    // counts and right for negative ones: 3 by 4 gives 48, and 200 by -3 gives 25.
    const Case cases[] = {
        {0, 0, 2.5, 3},          {0, 0, 2.49, 2},        {0, 0, -0.4, 0},         {0, 0, 300.0, 255},
        {1, 7, 3.25, 10},        {2, 7, 9.0, 0},         {4, 7, 1.5, 11},         {6, 7, 2.0, 4},
        {6, 7, 0.0, 7},          {KPX_OP_NOT, 0, 0xF0, 0},  // ~240 is negative: 0
        {10, 7, 3.0, 7},         {11, 7, 3.0, 3},        {12, 0xF3, 0x3F, 0x33},  {13, 0x30, 0x03, 0x33},
        {14, 0xFF, 0x0F, 0xF0},  {18, 0, -9.0, 9},       {KPX_OP_SHIFT, 3, 4.0, 48},
        {KPX_OP_SHIFT, 200, -3.0, 25},
    };
    for (const Case& c : cases) {
        Scoped dst{imgAlloc(1, 1, 1)};
        const ALUOPERAND programme[] = {
            constantRecord(c.start, 0x82, 0),
            constantRecord(c.operand, 0x82, c.operation),
            imageRecord(dst, 0x82, KPX_ALU_IMAGE),
        };
        ASSERT_TRUE(aluOperate(programme, 3)) << c.operation;
        EXPECT_EQ(c.stored, bmpReadPixel(dst, 0, 0, 1)) << "operation " << c.operation << " " << c.start << ", "
                                                         << c.operand;
    }
}

TEST(KpxAluOperate, RefusedProgrammesWriteNothing)
{
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, 3, 1, {1, 2, 3});
    Scoped dst{imgAlloc(3, 1, 1)};
    // Fills the destination with 9, a value no programme here would store from the source 1, 2, 3,
    // so any write is noticed.
    bmpClear(dst, 9, KPX_NO_BUFFER);
    Scoped hsi{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpCreate(hsi, 3, 1, 32, KPX_TYPE_HSI));
    Scoped empty{imgAlloc(1, 1, 1)};
    // Keeps a valid number with no image behind it, for the case of an empty source.
    bmpFree(empty);
    DWORD table[256] = {};
    const ALUOPERAND store = imageRecord(dst, 0x81, KPX_ALU_IMAGE);
    const ALUOPERAND load = imageRecord(src, KPX_ALU_IMAGE, 0x81);
    struct Case {
        const char* what;
        // The record under test. It runs second, between a valid load and a valid store.
        ALUOPERAND first;
    };
    // A single bad record has to stop the whole programme. If it were merely skipped, the load and
    // store round it would copy 1, 2, 3 over the 9s. The registers that work are 0x81 to 0x83;
    // 0x80 and 0x84 lie just outside. A lookup needs a table, and a table needs the lookup
    // operation.
    const Case cases[] = {
        {"unknown operation", imageRecord(src, KPX_ALU_IMAGE, 0x81, 3)},
        {"unknown source", imageRecord(src, 0x300, 0x81)},
        {"register 0", registerRecord(0x80, 0x81, 0)},
        {"register 4", registerRecord(0x84, 0x81, 0)},
        {"constant destination", constantRecord(1.0, KPX_ALU_CONSTANT, 0)},
        {"table destination", tableRecord(table, KPX_ALU_TABLE)},
        {"table without lookup", [&] { ALUOPERAND r = tableRecord(table, 0x81); r.operation = 0; return r; }()},
        {"lookup without table", constantRecord(1.0, 0x81, KPX_OP_LOOKUP)},
        {"null table", tableRecord(nullptr, 0x81)},
        {"lookup into an image", tableRecord(table, KPX_ALU_IMAGE)},
        {"HSI source", imageRecord(hsi, KPX_ALU_IMAGE, 0x81)},
        {"empty source", imageRecord(empty, KPX_ALU_IMAGE, 0x81)},
        {"no such buffer", imageRecord(KPX_NO_BUFFER, KPX_ALU_IMAGE, 0x81)},
    };
    for (const Case& c : cases) {
        const ALUOPERAND programme[] = {load, c.first, store};
        EXPECT_FALSE(aluOperate(programme, 3)) << c.what;
        EXPECT_EQ((std::vector<uint32_t>{9, 9, 9}), readValues(dst)) << c.what;
    }
    EXPECT_FALSE(aluOperate(nullptr, 3));
    EXPECT_FALSE(aluOperate(&load, 0));
    // Both records are valid in themselves, but neither names an image, so there are no pixels to
    // run over.
    const ALUOPERAND registersOnly[] = {constantRecord(1.0, 0x81, 0), registerRecord(0x81, 0x82, 1)};
    EXPECT_FALSE(aluOperate(registersOnly, 2));
}

TEST(KpxAluExecute, ImageOperationsChannelByChannel)
{
    struct Case {
        int operation;
        uint32_t a, b;
        uint32_t expected;
    };
    // The result is limited to the channel's range: 200 + 100 gives 255, 5 - 7 gives 0. Operation
    // 0 takes the second operand, and dividing by 0 keeps the first. Here 9 / 2 is stored as 4,
    // whereas aluOperate stores 2.5 as 3, so the two are not interchangeable for division.
    const Case cases[] = {
        {0, 5, 7, 7},       {1, 200, 100, 255}, {2, 5, 7, 0},       {4, 20, 20, 255}, {6, 9, 2, 4},
        {6, 9, 0, 9},       {KPX_OP_NOT, 0x0F, 0, 0xF0},            {10, 5, 7, 7},    {11, 5, 7, 5},
        {12, 0xFE, 0x0F, 0x0E}, {13, 0xF0, 0x0F, 0xFF},             {14, 0xFF, 0x0F, 0xF0},
    };
    for (const Case& c : cases) {
        Scoped a{imgAlloc(1, 1, 1)};
        makeValues(a, 2, 1, {c.a, c.a});
        Scoped b{imgAlloc(1, 1, 1)};
        makeValues(b, 2, 1, {c.b, c.b});
        Scoped dst{imgAlloc(1, 1, 1)};
        // Left without an image, so the call has to create the destination itself.
        bmpFree(dst);
        ASSERT_TRUE(aluExecute(a, b, dst, c.operation, 0, 0)) << c.operation;
        EXPECT_EQ(c.expected, bmpReadPixel(dst, 1, 0, 1)) << c.operation;
        // The constant takes the place of the second image, and the result goes back into a. This
        // has to follow the check with two images, because it overwrites their first operand.
        ASSERT_TRUE(aluExecute(a, KPX_ALU_USE_CONSTANT, a, c.operation, c.b, 0)) << c.operation;
        EXPECT_EQ(c.expected, bmpReadPixel(a, 0, 0, 1)) << "constant " << c.operation;
    }
    // 16-bit values limit at 65535.
    Scoped wide{imgAlloc(1, 1, 1)};
    makeValues(wide, 1, 1, {60000}, 2);
    // 60000 + 10000 = 70000 no longer fits 16 bits; it must stop at the top and not wrap round to
    // 4464.
    ASSERT_TRUE(aluExecute(wide, KPX_ALU_USE_CONSTANT, wide, 1, 10000, 0));
    EXPECT_EQ(65535u, bmpReadPixel(wide, 0, 0, 1));

    // Colour: max(source, 1) then AND with a grey image, channel by channel.
    Scoped colour{imgAlloc(2, 1, 3)};
    bmpWritePixel(colour, 0, 0, 0x00FF10, 1);
    bmpWritePixel(colour, 1, 0, 0x804020, 1);
    Scoped grey{imgAlloc(1, 1, 1)};
    makeValues(grey, 2, 1, {0xFF, 0x00});
    // The constant 1 applies to each channel separately: only the red 0 of 0x00FF10 is raised.
    // Compared as one number, the pixel would already be larger than 1 and stay unchanged.
    ASSERT_TRUE(aluExecute(colour, KPX_ALU_USE_CONSTANT, colour, 10, 1, 0));
    EXPECT_EQ(0x01FF10u, bmpReadPixel(colour, 0, 0, 1));
    // The grey value acts on all three channels: 0xFF keeps the first pixel, and 0x00 clears the
    // second completely.
    ASSERT_TRUE(aluExecute(colour, grey, colour, 12, 0, 0));
    EXPECT_EQ(0x01FF10u, bmpReadPixel(colour, 0, 0, 1));
    EXPECT_EQ(0u, bmpReadPixel(colour, 1, 0, 1));

    // Refused: flags, unknown operations, HSI, a colour operand into grey.
    Scoped hsi{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpCreate(hsi, 2, 1, 32, KPX_TYPE_HSI));
    EXPECT_FALSE(aluExecute(grey, grey, grey, 12, 0, 1));
    EXPECT_FALSE(aluExecute(grey, grey, grey, 3, 0, 0));
    // Operation 18 works in programmes of aluOperate but not on whole images.
    EXPECT_FALSE(aluExecute(grey, grey, grey, 18, 0, 0));
    EXPECT_FALSE(aluExecute(hsi, grey, grey, 0, 0, 0));
    EXPECT_FALSE(aluExecute(colour, grey, grey, 0, 0, 0));
    EXPECT_FALSE(aluExecute(KPX_NO_BUFFER, grey, grey, 0, 0, 0));
    EXPECT_FALSE(aluExecute(grey, KPX_NO_BUFFER, grey, 0, 0, 0));
    EXPECT_FALSE(aluExecute(grey, grey, KPX_NO_BUFFER, 0, 0, 0));
}

TEST(KpxAluDo, PackedStereoHalvesThroughTheUnit)
{
    // The first input keeps its high four bits (imgMap), the second goes
    // into the low four through map register 1 and the plane mask.
    Scoped first{imgAlloc(1, 1, 1)};
    makeValues(first, 4, 1, {0x00, 0x7F, 0xFF, 0x35});
    Scoped second{imgAlloc(1, 1, 1)};
    makeValues(second, 4, 1, {0xFF, 0x10, 0x00, 0xC7});
    // One table keeps the high four bits in place, the other brings them down to the low four:
    // 0xC7 becomes 0xC0 in the first and 0x0C in the second.
    BYTE high[256], sixteenth[256];
    for (int i = 0; i < 256; ++i) {
        high[i] = BYTE(i & 0xF0);
        sixteenth[i] = BYTE(i / 16);
    }
    Scoped packed{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(imgMap(first, packed, high));
    // Map register 1 holds the number of the table to use, and the next call fills that table. The
    // setter returns the value it replaces, here 0.
    EXPECT_EQ(0, aluSetMapReg(1, 0xFC));
    ASSERT_TRUE(aluSetMapLUT(0xFC, sixteenth));
    // Only the low four bit planes of the destination may be written. Without this mask the second
    // input would overwrite the high half that imgMap has just stored.
    EXPECT_EQ(0xFFFF, aluSetMask(3, 0x0F));
    ASSERT_TRUE(aluDo(second, KPX_ALU_MAP, packed, 0, 0));
    // In the second pixel 0x7F gives 0x70 and 0x10 gives 1, together 0x71. In the last, 0x35 gives
    // 0x30 and 0xC7 gives 0xC, together 0x3C.
    EXPECT_EQ((std::vector<uint32_t>{0x0F, 0x71, 0xF0, 0x3C}), readValues(packed));

    // Without the map: the value as it is, shifted by the shifters.
    EXPECT_EQ(0, aluSetShifter(0, 4));
    ASSERT_TRUE(aluDo(second, 0, packed, 1, 0));  // moved one pixel right
    // The mask still holds, so only the low halves change: 0xFF, 0x10 and 0x00 shifted down by
    // four put F, 1 and 0 into pixels 1 to 3. Pixel 0 has no source and keeps 0x0F, and the
    // source's last pixel falls outside the image.
    EXPECT_EQ((std::vector<uint32_t>{0x0F, 0x7F, 0xF1, 0x30}), readValues(packed));

    // The settings come back as they were saved.
    EXPECT_EQ(4, aluSetShifter(0, 0));
    // The settings outlive a call and would reach later tests, so each is put back here. Since the
    // setters return the old value, this also checks what was in force.
    EXPECT_EQ(0x0F, aluSetMask(3, 0xFFFF));
    EXPECT_EQ(0xFC, aluSetMapReg(1, 0));
    EXPECT_EQ(0, aluSetFormat(0));
    EXPECT_EQ(-1, aluSetFormat(2));
    EXPECT_EQ(0, bmpSetSubSampling(2));
    EXPECT_EQ(2, bmpSetSubSampling(0));
    // A register, table number, mask or shift outside its range is answered with -1, which cannot
    // be mistaken for an earlier setting.
    EXPECT_EQ(-1, aluSetMapReg(4, 1));
    EXPECT_EQ(-1, aluSetMapReg(1, 256));
    EXPECT_EQ(-1, aluSetMask(8, 0));
    EXPECT_EQ(-1, aluSetMask(0, 0));
    EXPECT_EQ(-1, aluSetShifter(2, 1));
    EXPECT_EQ(-1, aluSetShifter(0, 8));
    // Table 0 cannot be loaded, and a valid table number still needs a table to copy from.
    EXPECT_FALSE(aluSetMapLUT(0, sixteenth));
    EXPECT_FALSE(aluSetMapLUT(1, nullptr));
    EXPECT_FALSE(aluDo(second, 0x800, packed, 0, 0));
    Scoped wide{imgAlloc(4, 1, 2)};
    EXPECT_FALSE(aluDo(wide, 0, packed, 0, 0));
}

TEST(KpxImgMap, TablesOfEveryValueSize)
{
    BYTE invert[256];
    for (int i = 0; i < 256; ++i)
        invert[i] = BYTE(255 - i);
    Scoped grey{imgAlloc(1, 1, 1)};
    makeValues(grey, 3, 1, {0, 100, 255});
    Scoped out{imgAlloc(1, 1, 1)};
    // The destination starts as one pixel and takes the size of the source, as the three values
    // read back show.
    ASSERT_TRUE(imgMap(grey, out, invert));
    EXPECT_EQ((std::vector<uint32_t>{255, 155, 0}), readValues(out));

    // Pixels of two bytes need a table of 65536 words; the byte table would be far too short for
    // them. The caller has to match the table to the pixels, since the call is given no length.
    std::vector<WORD> halve(65536);
    for (int i = 0; i < 65536; ++i)
        halve[size_t(i)] = WORD(i / 2);
    Scoped wide{imgAlloc(1, 1, 1)};
    makeValues(wide, 2, 1, {65535, 1001}, 2);
    // Source and destination may be the same buffer. Halves are rounded down by the table: 1001
    // gives 500.
    ASSERT_TRUE(imgMap(wide, wide, halve.data()));
    EXPECT_EQ((std::vector<uint32_t>{32767, 500}), readValues(wide));

    Scoped colour{imgAlloc(1, 1, 3)};
    bmpWritePixel(colour, 0, 0, 0x102030, 1);
    ASSERT_TRUE(imgMap(colour, out, invert));
    // One table of 256 bytes serves all three channels: 0x10, 0x20 and 0x30 become 0xEF, 0xDF and
    // 0xCF. The destination was grey before and is now a colour image.
    EXPECT_EQ(0xEFDFCFu, bmpReadPixel(out, 0, 0, 1));

    Scoped fft{imgAlloc(1, 1, 4)};
    Scoped hsi{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpCreate(hsi, 1, 1, 32, KPX_TYPE_HSI));
    // Pixels of four bytes have no table form and are refused, whether made by imgAlloc or as HSI.
    EXPECT_FALSE(imgMap(fft, out, invert));
    EXPECT_FALSE(imgMap(hsi, out, invert));
    EXPECT_FALSE(imgMap(grey, out, nullptr));
    EXPECT_FALSE(imgMap(KPX_NO_BUFFER, out, invert));
    EXPECT_FALSE(imgMap(grey, KPX_NO_BUFFER, invert));
}

}  // namespace
