// The palettes, their lookup tables, the grey maps and the property table
// as exact tables.
#include "palette_fixture.h"

#include <cstdlib>
#include <memory>

namespace paltest {

namespace {

// Compares the palettes and the tables derived from them, value by value, with tables computed in
// the fixture. A list of cases pairs each palette's expected colours with the functions that
// create it as an entry array, a GDI handle, a framework object and a lookup table, and the tests
// loop over that list. What those functions return belongs to the test, which releases each form
// in its own way; palettes fetched from the manager are left alone. Tests that compare both
// display kinds check true colour first and then switch to the palette device.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// This is the single-object form of unique_ptr, which has no operator[], so elements are reached
// through get().
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// One palette in its different forms. Each creator's result is released differently: entries and
// lut with free, handle with DeleteObject, object with delete.
struct PaletteCase {
    const char* name;
    std::vector<Rgb> (*expected)();
    PALETTEENTRY* (*entries)();
    HPALETTE (*handle)();
    CPalette* (*object)();
    BYTE* (*lut)();
};

const PaletteCase kPalettes[] = {
    {"FULL", expectedFULL, palCreatePalEntryFULL, palCreatePaletteHandleFULL, palCreatePaletteFULL, palCreateLutFULL},
    {"TILE", expectedTILE, palCreatePalEntryTILE, palCreatePaletteHandleTILE, palCreatePaletteTILE, palCreateLutTILE},
    {"LIVE", expectedLIVE, palCreatePalEntryLIVE, palCreatePaletteHandleLIVE, palCreatePaletteLIVE, palCreateLutLIVE},
};

// All 256 entries: the colours with flag 4, then the fill 48 in all four bytes.
void expectEntries(const PALETTEENTRY* e, const std::vector<Rgb>& colours, const char* name) {
    // The loop reads 256 entries whatever the palette, so callers must pass an array of that
    // length.
    for (int i = 0; i < 256; ++i) {
        // The colours end at 236 for FULL and TILE, which are padded with black, and at 245 for
        // LIVE, which has the greys 0 to 254 less ten skipped values.
        if (i < int(colours.size())) {
            EXPECT_EQ((Rgb{e[i].peRed, e[i].peGreen, e[i].peBlue}), colours[i]) << name << " entry " << i;
            EXPECT_EQ(e[i].peFlags, PC_NOCOLLAPSE) << name << " entry " << i;
        } else {
            EXPECT_EQ((Rgb{e[i].peRed, e[i].peGreen, e[i].peBlue}), (Rgb{48, 48, 48})) << name << " entry " << i;
            // In the fill the flag byte is 48 too, not PC_NOCOLLAPSE.
            EXPECT_EQ(e[i].peFlags, 48) << name << " entry " << i;
        }
    }
}

}  // namespace

TEST_F(PaletteManagerTest, EveryFormOfThePalettesHoldsTheExactEntries) {
    for (const PaletteCase& c : kPalettes) {
        std::vector<Rgb> colours = c.expected();
        Owned<PALETTEENTRY> array(c.entries());
        ASSERT_TRUE(array);
        expectEntries(array.get(), colours, c.name);

        HPALETTE handle = c.handle();
        std::vector<PALETTEENTRY> fromHandle = entriesOf(handle);
        // An ASSERT, since the comparison that follows would read past a shorter vector.
        ASSERT_EQ(fromHandle.size(), 256u) << c.name;
        expectEntries(fromHandle.data(), colours, c.name);
        DeleteObject(handle);

        std::unique_ptr<CPalette> object(c.object());
        ASSERT_TRUE(object);
        std::vector<PALETTEENTRY> fromObject = entriesOf(*object);
        expectEntries(fromObject.data(), colours, c.name);
    }
}

TEST_F(PaletteManagerTest, TheManagersOwnPalettesAreTheSameTables) {
    const std::pair<DWORD, std::vector<Rgb> (*)()> types[] = {
        {PAL_TYPE_FULL, expectedFULL}, {PAL_TYPE_TILE, expectedTILE}, {PAL_TYPE_LIVE, expectedLIVE}};
    for (const auto& [type, expected] : types) {
        // These handles stay with the manager and are not deleted here, unlike those made by the
        // create functions.
        std::vector<PALETTEENTRY> e = entriesOf(palGetPaletteHandle(type));
        expectEntries(e.data(), expected(), "manager");
    }
    // A new manager starts with FULL as its current palette.
    EXPECT_EQ(palGetPalette(PAL_TYPE_CURRENT), palGetPalette(PAL_TYPE_FULL));
    EXPECT_NE(palGetPalette(PAL_TYPE_SYSTEM), nullptr);
    // There is no start-up palette until one is created, and the unknown types 3 and 9 also give
    // null.
    EXPECT_EQ(palGetPalette(PAL_TYPE_STARTUP), nullptr);
    EXPECT_EQ(palGetPalette(3), nullptr);
    EXPECT_EQ(palGetPaletteHandle(9), nullptr);
}

TEST_F(PaletteManagerTest, NamedEntriesOfTheThreePalettes) {
    struct Spot {
        HPALETTE (*make)();
        int index;
        PALETTEENTRY expected;
    };
    // The spots lie on the edges of each section. FULL has greys in 0 to 127, the last being 127 *
    // 2 = 254, then 5 * 5 * 4 = 100 cube colours in 128 to 227, black up to 235 and fill from 236.
    // TILE has 32 greys and 6 * 6 * 5 = 180 cube colours, so its cube ends at 211. LIVE has greys
    // up to 244 and fill straight after.
    const Spot spots[] = {
        {palCreatePaletteHandleFULL, 127, {254, 254, 254, 4}}, {palCreatePaletteHandleFULL, 128, {0, 0, 0, 4}},
        {palCreatePaletteHandleFULL, 227, {255, 255, 255, 4}}, {palCreatePaletteHandleFULL, 228, {0, 0, 0, 4}},
        {palCreatePaletteHandleFULL, 236, {48, 48, 48, 48}},   {palCreatePaletteHandleTILE, 32, {0, 0, 0, 4}},
        {palCreatePaletteHandleTILE, 211, {255, 255, 255, 4}}, {palCreatePaletteHandleTILE, 212, {0, 0, 0, 4}},
        {palCreatePaletteHandleTILE, 235, {0, 0, 0, 4}},       {palCreatePaletteHandleLIVE, 244, {254, 254, 254, 4}},
        {palCreatePaletteHandleLIVE, 245, {48, 48, 48, 48}},   {palCreatePaletteHandleLIVE, 255, {48, 48, 48, 48}},
    };
    for (const Spot& s : spots) {
        HPALETTE p = s.make();
        PALETTEENTRY e{};
        GetPaletteEntries(p, UINT(s.index), 1, &e);
        // PALETTEENTRY has no equality operator; as int arrays the four bytes can be compared and
        // are printed as numbers.
        EXPECT_EQ((std::array<int, 4>{e.peRed, e.peGreen, e.peBlue, e.peFlags}),
                  (std::array<int, 4>{s.expected.peRed, s.expected.peGreen, s.expected.peBlue, s.expected.peFlags}))
            << "entry " << s.index;
        DeleteObject(p);
    }
}

TEST_F(PaletteManagerTest, LutsFollowThePalettesOnAPaletteDisplayAndAreIdentitiesOnTrueColour) {
    // On true colour the table maps each index to the same grey whatever the palette. This loop
    // has to come before the display is switched.
    for (const PaletteCase& c : kPalettes) {
        Owned<BYTE> identity(c.lut());
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ((Rgb{identity.get()[3 * i], identity.get()[3 * i + 1], identity.get()[3 * i + 2]}),
                      (Rgb{i, i, i}))
                << c.name << " true-colour entry " << i;
    }
    // From here on the same create functions return the palette's own colours.
    usePaletteDisplay();
    for (const PaletteCase& c : kPalettes) {
        Owned<BYTE> lut(c.lut());
        std::vector<Rgb> colours = c.expected();
        // Just the entries with a defined colour are compared; the rest of the table is left open.
        for (int i = 0; i < int(colours.size()); ++i)
            ASSERT_EQ((Rgb{lut.get()[3 * i], lut.get()[3 * i + 1], lut.get()[3 * i + 2]}), colours[i])
                << c.name << " palette-display entry " << i;
    }
}

TEST_F(PaletteManagerTest, GreyMapsOfEveryKind) {
    struct MapCase {
        int kind;
        int flag;
        int levels;
    };
    // Kind 1 has no level count of its own but follows the current palette and the flag: with FULL
    // current it gives 128 levels when the flag is set and 8 when it is not.
    const MapCase cases[] = {{2, 0, 128}, {4, 0, 32}, {8, 0, 256}, {16, 0, 8}, {32, 0, 24},
                             {1, 1, 128}, {1, 0, 8}};
    for (const MapCase& c : cases) {
        const BYTE* map = palGetGrayMapType(c.kind, c.flag);
        ASSERT_NE(map, nullptr) << c.kind;
        // The division rounds down, so the top value stays below the level count: for 24 levels,
        // 255 * 24 / 256 gives 23.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(map[i], i * c.levels / 256) << "kind " << c.kind << " value " << i;
    }
    EXPECT_EQ(palGetGrayMapType(64, 0), nullptr);
    // With 8 levels each step is 256 / 8 = 32 values wide: 31 still maps to 0, 32 to 1, and 224 to
    // 255 map to 7.
    const BYTE* eight = palGetGrayMapType(16, 0);
    EXPECT_EQ(eight[31], 0);
    EXPECT_EQ(eight[32], 1);
    EXPECT_EQ(eight[224], 7);
    EXPECT_EQ(eight[255], 7);
}

TEST_F(PaletteManagerTest, LiveModesTakeOverTheCurrentPalette) {
    // The setter returns the previous mode, so the results 0, 6 and 7 in this test trace the
    // sequence of modes.
    EXPECT_EQ(palSetLiveMode(6), 0);
    EXPECT_EQ(palGetActivPaletteType(), 6u);
    EXPECT_EQ(palGetLiveMode(), 6);
    EXPECT_EQ(palGetPalette(PAL_TYPE_CURRENT), palGetPalette(PAL_TYPE_LIVE));
    EXPECT_EQ(palGetGrayMapType(1, 1), nullptr);  // neither FULL nor TILE is current
    EXPECT_EQ(palSetLiveMode(7), 6);
    // Mode 7 makes the system palette current, where mode 6 chose LIVE.
    EXPECT_EQ(palGetPalette(PAL_TYPE_CURRENT), palGetPalette(PAL_TYPE_SYSTEM));
    // Mode 0 leaves live operation and brings FULL back.
    EXPECT_EQ(palSetLiveMode(0), 7);
    EXPECT_EQ(palGetPalette(PAL_TYPE_CURRENT), palGetPalette(PAL_TYPE_FULL));
}

TEST_F(PaletteManagerTest, GreyMapsForAnImageBufferFollowThePaletteType) {
    // Has to come before the switch to the palette device, where the same call returns the
    // 128-level map.
    EXPECT_EQ(palGetGrayMapFB(1, TRUE), palGetGrayMapType(8, 0));  // true colour: 256 levels
    usePaletteDisplay();
    EXPECT_EQ(palGetGrayMapFB(1, TRUE), palGetGrayMapType(2, 0));   // FULL, flag: 128
    EXPECT_EQ(palGetGrayMapFB(1, FALSE), palGetGrayMapType(16, 0));  // FULL: 8
    // With a null window the request for TILE is ignored, so the map still matches FULL.
    CWnd* none = nullptr;
    palRealizePaletteEx(none, PAL_TYPE_TILE, FALSE);                 // no window: nothing changes
    EXPECT_EQ(palGetGrayMapFB(1, TRUE), palGetGrayMapType(2, 0));
}

TEST_F(PaletteManagerTest, PropertyTableOnBothDisplayKinds) {
    struct PropertyCase {
        DWORD type;
        int property;
        int palette;  // on a palette display with a single viewport (none: not single)
    };
    // The rows agree with the palettes: type 2 has 128 greys and 5 * 5 * 4 = 100 cube colours,
    // type 4 has 32 greys and 6 * 6 * 5 = 180. Properties 0 and 6 and types 3 and 7 are unknown
    // and give -1.
    const PropertyCase cases[] = {
        {2, 1, 128}, {2, 2, 5}, {2, 3, 5}, {2, 4, 4}, {2, 5, 100}, {4, 1, 32},  {4, 2, 6},   {4, 3, 6},
        {4, 4, 5},   {4, 5, 180}, {6, 1, 245}, {6, 2, 6}, {6, 3, 6}, {6, 4, 5}, {6, 5, 180}, {1, 1, 128},
        {5, 1, 32},  {5, 5, 180}, {2, 6, -1}, {2, 0, -1}, {3, 1, -1}, {7, 1, -1},
    };
    for (const PropertyCase& c : cases) {
        // On true colour a known pair gives 256 whatever its palette value, while an unknown one
        // stays at -1.
        int trueColour = c.palette == -1 ? -1 : 256;
        EXPECT_EQ(palGetProperty(c.type, c.property), trueColour) << c.type << "/" << c.property;
    }
    usePaletteDisplay();
    for (const PropertyCase& c : cases)
        EXPECT_EQ(palGetProperty(c.type, c.property), c.palette) << c.type << "/" << c.property;
}

TEST_F(PaletteManagerTest, DitherLutIsTheCubeAlone) {
    usePaletteDisplay();
    Owned<BYTE> lut(palCreateDitherLUT());
    // These are FULL's cube levels without the greys in front, so the cube starts at index 0,
    // takes 100 entries and is followed by black up to 235.
    std::vector<Rgb> cube = expectedColours({}, {0, 63, 127, 191, 255}, {0, 63, 127, 191, 255}, {0, 85, 170, 255});
    for (int i = 0; i < 236; ++i)
        ASSERT_EQ((Rgb{lut.get()[3 * i], lut.get()[3 * i + 1], lut.get()[3 * i + 2]}), cube[i]) << i;
}

}  // namespace paltest
