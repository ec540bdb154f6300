// The adjustment framework driven by two small adjustments of the test's
// own: offsets added to red, green and blue (the engine walks the pixels
// and tests the mask) and an inversion by the kit (the kit region carries
// the region and mask). Settings files come from Python's struct; the
// dialog is driven by messages.
#include <imgkit/filters.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <pixutil/adjust.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/file_layer.h>
#include <zylutil/numeric_fields.h>

#include "image_fixtures.h"
#include "pixutil_tests_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The fields and bars are matched by their order in ParametersToControls, and the ids must be
// those of the controls in the IDD_TEST_ADJUST template.
constexpr int kRedField = 2301, kGreenField = 2302, kBlueField = 2303, kGammaField = 2101;
constexpr int kRedBar = 2210, kGreenBar = 2211, kBlueBar = 2212, kGammaBar = 2213;

// Declared ahead because Offsets keeps a pointer to the dialog while the dialog needs the complete
// Offsets. RunDialog is therefore defined below both classes.
class TestAdjustDlg;

// Red, green and blue offsets, clamped to 0..255.
class Offsets : public CBmpxAdjustBase {
public:
    explicit Offsets(bool concurrently = false) : CBmpxAdjustBase("flr", 3, FALSE), m_concurrently(concurrently) {}
    // Zero is neutral for an offset. Only the three parameters in use are reset, although the
    // array has room for BMPX_ADJUST_MAX_PARAMETERS.
    void ResetParameters() override { std::fill(m_parameters, m_parameters + 3, 0); }
    BOOL Execute() override
    {
        const int red = m_parameters[0], green = m_parameters[1], blue = m_parameters[2];
        // The count is in pixels of three bytes, stored blue, green, red, while the parameters are
        // ordered red, green, blue. The lambda only reads what it captures, so several threads may
        // run it on different rows at once.
        auto add = [&](BYTE* p, int count) {
            for (int i = 0; i < count; ++i, p += 3) {
                // The sum is formed as int, so 200 + 300 is cut to 255 and 10 - 20 to 0 before the
                // cast; in a byte they would wrap around.
                p[0] = BYTE(std::clamp(p[0] + blue, 0, 255));
                p[1] = BYTE(std::clamp(p[1] + green, 0, 255));
                p[2] = BYTE(std::clamp(p[2] + red, 0, 255));
            }
        };
        // With three zeros the walk is skipped, as it would change nothing. A walk that fails ends
        // Execute before any preview is written.
        if ((red || green || blue) && !(m_concurrently ? ChangePixelsConcurrently(add) : ChangePixels(add)))
            return FALSE;
        // Also reached with neutral parameters, so that the preview then shows the unchanged
        // source.
        return WritePreview();
    }
    INT_PTR RunDialog() override;
    // Set only while RunDialog is inside DoModal and null otherwise. The timer test uses this
    // address as the timer's id.
    TestAdjustDlg* m_dialog = nullptr;
    const bool m_concurrently;
};

// Parameter 0 non-zero: the kit inverts the bitmap within its region.
class KitInvert : public CBmpxAdjustBase {
public:
    KitInvert() : CBmpxAdjustBase("fli", 3, TRUE) {}
    void ResetParameters() override { std::fill(m_parameters, m_parameters + 3, 0); }
    BOOL Execute() override
    {
        // Parameters 1 and 2 have no effect; they are there to fill the count of three that the
        // settings file carries.
        if (m_parameters[0] != 0 && kitInvertBitmap(&m_working) != KIT_SUCCESS) return FALSE;
        return WritePreview();
    }
    INT_PTR RunDialog() override { return IDCANCEL; }
};

class TestAdjustDlg : public CBmpxAdjustDlg {
public:
    explicit TestAdjustDlg(Offsets* engine) : CBmpxAdjustDlg(IDD_TEST_ADJUST, engine), m_offsets(engine)
    {
        // The template is linked into the test program, so the module to load it from must be set
        // before DoModal looks for it.
        m_hTemplateModule = ::GetModuleHandle(nullptr);
    }
    // Each pair is initialised first, which ties field, bar and range together, and only then
    // given its value.
    void ParametersToControls() override
    {
        const int fields[] = {kRedField, kGreenField, kBlueField}, bars[] = {kRedBar, kGreenBar, kBlueBar};
        for (int i = 0; i < 3; ++i) {
            m_pairs[i].Init(this, fields[i], bars[i], -255, 255, 2);
            m_pairs[i].SetValue(m_offsets->m_parameters[i]);
        }
        // The gamma pair stands for no parameter and is there to test the logarithmic slider in a
        // real dialog. ControlsToParameters leaves it out, so moving it changes no pixel.
        m_gamma.Init(this, kGammaField, kGammaBar, 0.1, 10.0, 0.02);
        m_gamma.SetValue(1.0);
    }
    BOOL ControlsToParameters() override
    {
        for (int i = 0; i < 3; ++i) m_offsets->m_parameters[i] = m_pairs[i].m_value;
        return TRUE;
    }
    Offsets* m_offsets;
    CBmpxSliderPair m_pairs[3];
    CBmpxLogSliderPair m_gamma;
};

INT_PTR Offsets::RunDialog()
{
    TestAdjustDlg dialog(this);
    // The dialog lives on this stack frame, so the pointer is cleared again before the frame ends.
    m_dialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_dialog = nullptr;
    return result;
}

// Writes settings files with Python's struct: one line per file, the file
// name, then the fields (format, values) to pack little-endian.
void writeWithPython(const std::vector<std::string>& lines)
{
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    const char* program =
        "import struct, sys\n"
        "for line in sys.stdin:\n"
        "    name, fmt, *values = line.split()\n"
        "    open(name, 'wb').write(struct.pack('<' + fmt, *map(int, values)))\n";
    const auto run = orvtest::runTool(orvtest::kPython, {"-c", program}, input);
    // An assertion in a helper leaves only the helper. The calling test goes on and fails later
    // for want of its files.
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

fs::path settingsFolder() { return orvtest::homeDir() / "Oper"; }

// Pixel (x, y) of the 12 x 10 colour source in bmpReadPixel's form:
// red << 16 | green << 8 | blue.
DWORD sourceColour(int x, int y) { return DWORD(20 * x) | DWORD(25 * y) << 8 | DWORD(100 + x + y) << 16; }

// The expected result, computed apart from the engine but with the same clamping as
// Offsets::Execute. Red 105, green 50, blue 60 with offsets 10, -20, 300 gives 115, 30, 255.
DWORD offset(DWORD c, int red, int green, int blue)
{
    // The channel is made an int before the offset is added; in unsigned arithmetic a negative sum
    // would become huge and be clamped to 255 instead of 0.
    const auto channel = [&](int shift, int by) { return DWORD(std::clamp(int(c >> shift & 0xFF) + by, 0, 255)); };
    return channel(16, red) << 16 | channel(8, green) << 8 | channel(0, blue);
}

class Adjust : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        source = pixtest::makeImage(12, 10, 3, KPX_TYPE_RGB, sourceColour);
        // Differs from the source in size, depth and type, so that a run that writes it cannot go
        // unnoticed.
        destination = pixtest::makeImage(3, 2, 1, KPX_TYPE_MONO, [](int, int) { return 9; });
        std::error_code error;
        // The error code form does not throw, and a folder left by an earlier test is no error.
        fs::create_directories(settingsFolder(), error);
    }
    void TearDown() override
    {
        // The handler's context is a Session local to the test body, which no longer exists here.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    // The destination still the 3 x 2 image of nines.
    void expectUntouched() const
    {
        WORD width = 0, height = 0;
        EXPECT_EQ(bmpGetDimension(destination, &width, &height), 1);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(bmpReadPixel(destination, 2, 1, 1), 9u);
    }
    // Listed row by row with x running fastest, the order in which pixelsOf is compared with it.
    std::vector<DWORD> expectedOffsets(int red, int green, int blue) const
    {
        std::vector<DWORD> pixels;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) pixels.push_back(offset(sourceColour(x, y), red, green, blue));
        return pixels;
    }
    WORD source = 0xFFFF, destination = 0xFFFF;
};

// Run takes a writable name because a run with the dialog puts the chosen name there, so the
// constant is copied first. The FALSE after the name keeps the dialog closed, and a mask of 0xFFFF
// means none.
int silentRun(CBmpxAdjustBase& engine, unsigned src, unsigned dest, const char* name, unsigned mask = 0xFFFF,
              BOOL inverted = FALSE)
{
    char buffer[MAX_PATH];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    return engine.Run(src, dest, buffer, FALSE, mask, inverted, nullptr);
}

}  // namespace

TEST_F(Adjust, SilentRunsTakeTheirSettingsFromTheNamedFile)
{
    const std::string folder = settingsFolder().string();
    // Each settings file holds a version, a count and that many integers. "foreign" has another
    // version, "short" promises three parameters and gives none, and "full" ends after its first
    // number.
    writeWithPython({folder + "/plus.flr II3i 1 3 10 -20 300",
                     folder + "/foreign.flr II3i 2 3 10 -20 30",
                     folder + "/default.$lr II3i 1 3 -5 5 0",
                     folder + "/short.flr II 1 3",
                     folder + "/full.flr I" + " 1"});
    Offsets plus;
    ASSERT_EQ(silentRun(plus, source, destination, "plus"), 1);
    // The file says 300 and the expectation 255; after clamping both bring any blue value to 255.
    EXPECT_EQ(pixtest::pixelsOf(destination), expectedOffsets(10, -20, 255));
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_RGB);

    Offsets byDefault;
    // Another destination, so that the result of the first run cannot pass for that of the second.
    const WORD second = pixtest::makeImage(1, 1, 1, KPX_TYPE_MONO, [](int, int) { return 0; });
    ASSERT_EQ(byDefault.Run(source, second, nullptr, FALSE, 0xFFFF, FALSE, nullptr), 1) << "no name: \"default\"";
    ASSERT_TRUE(fs::exists(settingsFolder() / "default.$lr"));
    EXPECT_EQ(pixtest::pixelsOf(second), expectedOffsets(-5, 5, 0));

    const char* refused[] = {"foreign", "missing", "short", "full"};
    for (const char* name : refused) {
        // A new engine for each name, so that no parameters read earlier can stand in for those
        // that were refused.
        Offsets engine;
        EXPECT_EQ(silentRun(engine, source, destination, name), 0) << name;
    }
    // The first run turned the destination into a colour image. A new image of nines is needed
    // before expectUntouched can tell anything.
    destination = pixtest::makeImage(3, 2, 1, KPX_TYPE_MONO, [](int, int) { return 9; });
    for (const char* name : refused) {
        Offsets engine;
        silentRun(engine, source, destination, name);
        expectUntouched();
    }
}

TEST_F(Adjust, SettingsCountsBeyondTheArraysOrTheFileAreRefusedBeforeReading)
{
    // A good file returns the bytes read, 4 * (2 + count): 20 for three parameters, 8 for none. -1
    // stands for a file that ends too soon after a good start, -2 for a refused version or count
    // and also for an empty file.
    struct Case {
        const char* name;
        std::vector<uint32_t> fields;
        int result;
    } cases[] = {
        {"three parameters", {1, 3, 7, 8, 9}, 20},
        {"four parameters", {1, 4, 7, 8, 9, 10}, 24},
        {"no parameters", {1, 0}, 8},
        {"five parameters", {1, 5, 7, 8, 9, 10, 11}, -2},
        {"a huge count", {1, 0xFFFFFFFF, 7, 8}, -2},
        {"four promised, two given", {1, 4, 7, 8}, -1},
        {"version 2", {2, 3, 7, 8, 9}, -2},
        {"version only", {1}, -1},
        {"nothing", {}, -2},
    };
    for (const Case& c : cases) {
        // The fields are packed low byte first, as in a real settings file. The count 0xFFFFFFFF
        // would be -1 as a signed number, which a check against the upper limit alone lets pass.
        std::string bytes;
        for (uint32_t v : c.fields)
            for (int shift = 0; shift < 32; shift += 8) bytes += char(v >> shift & 0xFF);
        Offsets engine;
        // Negative marks that occur in none of the files, so even one parameter written before the
        // refusal shows.
        const int before[BMPX_ADJUST_MAX_PARAMETERS] = {-1, -2, -3, -4};
        std::memcpy(engine.m_parameters, before, sizeof before);
        const int file = fileOpenReadBuffer(bytes.data(), DWORD(bytes.size()));
        ASSERT_NE(file, -1);
        EXPECT_EQ(engine.ReadSettings(file), c.result) << c.name;
        fileDoClose(file);
        if (c.result < 0) {
            EXPECT_EQ(std::memcmp(engine.m_parameters, before, sizeof before), 0) << c.name << ": nothing read";
            // The count is still the one given to the constructor; a refused file must not leave
            // its own count behind.
            EXPECT_EQ(engine.m_parameterCount, 3) << c.name;
            EXPECT_FALSE(engine.m_savedValid) << c.name;
        } else {
            // An accepted file sets the count, even to 4 or 0 for an engine built with three.
            EXPECT_EQ(engine.m_parameterCount, int(c.fields[1])) << c.name;
            for (uint32_t i = 0; i < c.fields[1]; ++i) EXPECT_EQ(engine.m_parameters[i], int(c.fields[2 + i])) << c.name;
            EXPECT_TRUE(engine.m_savedValid) << c.name;
        }
    }
}

// Sixteen-bit grey and four-byte colour sources.
TEST_F(Adjust, SixteenBitSourcesAreRefused)
{
    writeWithPython({settingsFolder().string() + "/plus.flr II3i 1 3 10 10 10"});
    // Values up to 5003, which need the second byte.
    const WORD wide = pixtest::makeImage(6, 4, 2, KPX_TYPE_MONO, [](int x, int y) { return 1000 * x + y; });
    const WORD fourBytes = pixtest::makeImage(6, 4, 4, KPX_TYPE_RGB, [](int x, int y) { return 0x10203 * (x + y); });
    for (const WORD refused : {wide, fourBytes}) {
        Offsets engine;
        EXPECT_EQ(silentRun(engine, refused, destination, "plus"), 0) << refused;
        // Checked after each source. The destination is shared, so a write by the first run would
        // also show in the second.
        expectUntouched();
    }
}

TEST_F(Adjust, EightBitSourcesComeBackAsEightBitImages)
{
    // The three offsets are equal, so that grey stays grey and one byte per pixel can hold the
    // result.
    writeWithPython({settingsFolder().string() + "/brighter.flr II3i 1 3 30 30 30"});
    const WORD grey = pixtest::makeImage(6, 4, 1, KPX_TYPE_MONO, [](int x, int y) { return 10 * x + y; });
    Offsets engine;
    ASSERT_EQ(silentRun(engine, grey, destination, "brighter"), 1);
    EXPECT_EQ(bmpGetDimension(destination, nullptr, nullptr), 1);
    // The brightest pixel is 53 + 30 = 83, so no clamping enters the comparison.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(bmpReadPixel(destination, x, y, 1), DWORD(10 * x + y + 30)) << x << y;
}

// The region lies off the origin; the mask lets through the pixels whose
// image x + y is even (or odd, inverted), and none in its last column.
TEST_F(Adjust, ARegionOffTheOriginIsChangedWhereTheMaskLetsThrough)
{
    writeWithPython({settingsFolder().string() + "/plus.flr II3i 1 3 40 0 -40",
                     settingsFolder().string() + "/invert.fli II3i 1 3 1 0 0"});
    // One column narrower than the image, so image column 11 has no mask pixel at all.
    const WORD mask = pixtest::makeImage(11, 10, 1, KPX_TYPE_BINARY, [](int x, int y) { return (x + y) % 2 ? 0 : 255; });
    // Right and bottom belong to the region, as inside() shows: columns 5 to 11 and rows 3 to 8.
    // Column 11 is thus in the region but beyond the mask.
    const RECT area{5, 3, 11, 8};
    const WORD region = pixtest::region(area.left, area.top, area.right, area.bottom);
    const auto inside = [&](int x, int y) { return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom; };
    struct Case {
        bool kit;
        BOOL inverted;
    } cases[] = {{false, FALSE}, {false, TRUE}, {true, FALSE}, {true, TRUE}};
    for (const Case& c : cases) {
        const WORD target = pixtest::makeImage(1, 1, 1, KPX_TYPE_MONO, [](int, int) { return 0; });
        Offsets offsets;
        KitInvert invert;
        // The cast gives both branches the same base type, so the reference binds to the real
        // object and the virtual calls reach it.
        CBmpxAdjustBase& engine = c.kit ? static_cast<CBmpxAdjustBase&>(invert) : offsets;
        // The region's number is or-ed into the image's number, and the engine takes both from the
        // one argument.
        ASSERT_EQ(silentRun(engine, region | source, target, c.kit ? "invert" : "plus", mask, c.inverted), 1);
        WORD width = 0, height = 0;
        bmpGetDimension(target, &width, &height);
        ASSERT_EQ(width, 12) << "the whole image comes back";
        ASSERT_EQ(height, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                // Pixel (5, 3) has the sum 8 and changes with the plain mask, while (6, 3) changes
                // with the inverted one. The test x < 11 stands outside the inversion: column 11
                // stays unchanged both ways.
                const bool let = x < 11 && ((x + y) % 2 == 0) != bool(c.inverted);
                const DWORD before = sourceColour(x, y);
                // The kit inverts all three channels. The mask drops the top byte that ~ would
                // otherwise set.
                const DWORD changed = c.kit ? (~before & 0xFFFFFF) : offset(before, 40, 0, -40);
                EXPECT_EQ(bmpReadPixel(target, x, y, 1), inside(x, y) && let ? changed : before)
                    << (c.kit ? "kit " : "walk ") << c.inverted << " at " << x << "," << y;
            }
        imgFree(target);
    }
}

// A silent run that walks the pixels of a colour source writes the
// destination itself: into a colour image of the source's size (its pixels
// and table replaced) and in place; the region changed, the rest the
// source's, the source's properties and the next instance.
TEST_F(Adjust, SilentRunsOnColourSourcesWriteTheDestinationItself)
{
    writeWithPython({settingsFolder().string() + "/plus.flr II3i 1 3 40 -30 300"});
    ASSERT_TRUE(imgSetName(source, "micrograph"));
    // The result is expected to carry 8, one more than the source's instance.
    ASSERT_TRUE(imgSetInstance(source, 7));
    const RECT area{2, 1, 9, 7};
    const WORD region = pixtest::region(area.left, area.top, area.right, area.bottom);
    // The assertions inside leave only this lambda, not the test, so a failure for one image still
    // lets the other be checked.
    const auto expectResult = [&](WORD image, const char* what) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
                const DWORD before = sourceColour(x, y);
                ASSERT_EQ(bmpReadPixel(image, x, y, 1), inside ? offset(before, 40, -30, 255) : before)
                    << what << " at " << x << "," << y;
            }
        EXPECT_STREQ(imgGetName(image), "micrograph") << what;
        EXPECT_EQ(imgGetInstance(image), 8) << what;
        BYTE table[256 * 3];
        ASSERT_EQ(bmpReadLUT(image, 0, 256, table), 256) << what;
        EXPECT_TRUE(lutIsGray(table)) << what;
    };

    // Filled with one colour that is not the source's, so that pixels outside the region that were
    // not copied show up.
    const WORD target = pixtest::makeImage(12, 10, 3, KPX_TYPE_RGB, [](int, int) { return 0x123456; });
    BYTE reds[256 * 3] = {};
    // Only the first of the three bytes of an entry is set, so this table is not grey. The grey
    // table found afterwards must have come with the source.
    for (int i = 0; i < 256; ++i) reds[3 * i] = BYTE(i);
    ASSERT_EQ(bmpWriteLUT(target, 0, 256, reds), 256);
    Offsets into;
    ASSERT_EQ(silentRun(into, region | source, target, "plus"), 1);
    expectResult(target, "another image");

    Offsets inPlace;
    // This run has to be the last, because it overwrites the source that the run before reads. The
    // expectation is computed from sourceColour and does not depend on the image.
    ASSERT_EQ(silentRun(inPlace, region | source, source, "plus"), 1);
    expectResult(source, "in place");
}

// An image of some megabytes is walked in bands of rows on worker threads
// when the change allows it: the same pixels as one walk, region and mask
// as in the small image.
TEST_F(Adjust, LargeImagesWalkedInBandsGiveTheSamePixels)
{
    writeWithPython({settingsFolder().string() + "/plus.flr II3i 1 3 -70 25 90"});
    // 1024 * 900 pixels of three bytes make 2,764,800 bytes.
    constexpr int kWide = 1024, kHigh = 900;
    // Each channel follows another pattern over x and y, so a row or band put in the wrong place
    // would differ somewhere.
    const auto colour = [](int x, int y) { return DWORD(x % 256) << 16 | DWORD(y % 256) << 8 | DWORD((x ^ y) & 0xFF); };
    const WORD large = pixtest::makeImage(kWide, kHigh, 3, KPX_TYPE_RGB, colour);
    const WORD mask = pixtest::makeImage(kWide - 20, kHigh, 1, KPX_TYPE_BINARY,
                                         [](int x, int y) { return (x / 7 + y / 5) % 2 ? 255 : 0; });
    // The region starts and ends inside the rows, at 40 and 869, so the bands do not simply cover
    // the whole image.
    const WORD region = pixtest::region(13, 40, kWide - 1, kHigh - 31);
    std::string results[2];
    // The flag is both the engine's mode and the index of the result: 0 for the single walk, 1 for
    // the bands.
    for (bool concurrently : {false, true}) {
        const WORD target = pixtest::makeImage(1, 1, 1, KPX_TYPE_MONO, [](int, int) { return 0; });
        Offsets engine(concurrently);
        ASSERT_EQ(silentRun(engine, region | large, target, "plus", mask, TRUE), 1);
        results[concurrently] = pixtest::bytesOf(target);
        imgFree(target);
    }
    EXPECT_EQ(results[1], results[0]);
    const std::string& bytes = results[1];
    // The exact size also shows that the rows follow each other without padding, which the address
    // computed below depends on.
    ASSERT_EQ(bytes.size(), size_t(kWide) * kHigh * 3);
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x) {
            // The mask is inverted, so its zero blocks are the ones changed. Pixel (13, 40) gives
            // 1 + 8 = 9 and stays; (14, 40) gives 2 + 8 = 10 and changes. The mask ends at column
            // 1003, before the region does, so the region's right edge needs no test.
            const bool changed = x >= 13 && y >= 40 && y <= kHigh - 31 && x < kWide - 20 && (x / 7 + y / 5) % 2 == 0;
            const DWORD before = colour(x, y);
            // At (14, 40) the source has red 14, green 40, blue 38; the offsets make that 0, 65,
            // 128.
            const DWORD expected = changed ? offset(before, -70, 25, 90) : before;
            const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data()) + (size_t(y) * kWide + x) * 3;
            ASSERT_EQ(DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0], expected) << x << "," << y;
        }
}

TEST_F(Adjust, TheLogarithmicPairMapsPositionsAndValues)
{
    struct Case {
        int position;
        double value;
    } toValue[] = {{-1000, 0.1}, {0, 1.0}, {1000, 10.0}, {500, 3.162}, {-500, 0.316}, {1, 1.002}};
    // The value is 10 to the power of position / 1000, rounded to three decimals: 500 gives 3.1623
    // and so 3.162, and 1 gives 1.0023 and so 1.002. The comparison allows no more than the last
    // bits, so the rounding itself is tested.
    for (const Case& c : toValue) EXPECT_DOUBLE_EQ(CBmpxLogSliderPair::ValueOfPosition(c.position), c.value) << c.position;
    // The way back is 1000 times the decimal logarithm as a whole number: 2.0 gives 301.03 and so
    // 301. The rounded 3.162 must still lead back to 500.
    Case toPosition[] = {{-1000, 0.1}, {0, 1.0}, {1000, 10.0}, {500, 3.162}, {301, 2.0}, {-300, 0.5}};
    for (const Case& c : toPosition) EXPECT_EQ(CBmpxLogSliderPair::PositionOfValue(c.value), c.position) << c.value;
}

namespace {

// What the user does in the test dialog, and what it showed.
struct Session {
    std::function<void(HWND dialog, Offsets& engine)> act;
    int button = IDOK;
    Offsets* engine = nullptr;
};

int driveSession(HWND dialog, void* context)
{
    auto* session = static_cast<Session*>(context);
    session->act(dialog, *session->engine);
    return session->button;
}

// Reads the engine's preview buffer and not the destination, so it shows what the dialog displays
// before anything is confirmed.
DWORD previewPixel(const Offsets& engine, int x, int y) { return bmpReadPixel(engine.m_previewBuffer, x, y, 1); }

// Setting the text raises the edit field's change notification, so the dialog reacts as it would
// to typing.
void typeInto(HWND dialog, int field, const char* text) { ::SetDlgItemText(dialog, field, text); }

}  // namespace

TEST_F(Adjust, ConfirmedWithOkTheRunNamesTheDefaultSettings)
{
    Offsets engine;
    std::vector<DWORD> shown;
    DWORD previewBefore = 0;
    int barAfterTyping = 0;
    Session session{[&](HWND dialog, Offsets& e) {
                        // Read before anything is typed, while the parameters are still neutral.
                        previewBefore = previewPixel(e, 3, 2);
                        typeInto(dialog, kRedField, "60");
                        barAfterTyping = int(::SendDlgItemMessage(dialog, kRedBar, TBM_GETPOS, 0, 0));
                        typeInto(dialog, kBlueField, "-100");
                        for (int y = 0; y < 10; ++y)
                            for (int x = 0; x < 12; ++x) shown.push_back(previewPixel(e, x, y));
                        const fs::path picture = orvtest::tempDir() / "adjust_dialog.png";
                        EXPECT_TRUE(winRenderWindowToImage(dialog, picture.string().c_str()));
                    },
                    IDOK, &engine};
    winSetModalDialogHandler(&driveSession, &session);
    char name[MAX_PATH] = "";
    // Starts as TRUE so that the FALSE expected below must have been written by Run.
    BOOL executed = TRUE;
    ASSERT_EQ(engine.Run(source, destination, name, TRUE, 0xFFFF, FALSE, &executed), 1);
    EXPECT_STREQ(name, "default");
    EXPECT_FALSE(executed);
    // OK only stores the settings and names them; the destination is written by a later silent run
    // with that name.
    expectUntouched();
    EXPECT_EQ(previewBefore, sourceColour(3, 2)) << "neutral parameters at first";
    EXPECT_EQ(barAfterTyping, 60) << "the track bar follows the field";
    EXPECT_EQ(shown, expectedOffsets(60, 0, -100)) << "the preview follows the fields";

    // The default file, read back with Python's struct.
    const auto read = orvtest::runTool(
        orvtest::kPython,
        {"-c", "import struct,sys; print(*struct.unpack('<II3i', open(sys.argv[1], 'rb').read()))",
         (settingsFolder() / "default.$lr").string()});
    // Unpacking fails unless the file has exactly 20 bytes, so nothing may follow the three
    // parameters.
    EXPECT_EQ(read.out, "1 3 60 0 -100\n") << read.err;

    // A new engine, which can know the typed values only from the file.
    Offsets silent;
    ASSERT_EQ(silentRun(silent, source, destination, name), 1);
    EXPECT_EQ(pixtest::pixelsOf(destination), shown) << "the same pixels as the preview";
}

TEST_F(Adjust, CancelLeavesNameAndDestinationAndExecuteRunsSilently)
{
    Offsets cancelled;
    // A value is typed before Cancel, so that there is a change to be discarded.
    Session cancel{[](HWND dialog, Offsets&) { typeInto(dialog, kGreenField, "50"); }, IDCANCEL, &cancelled};
    winSetModalDialogHandler(&driveSession, &cancel);
    char name[MAX_PATH] = "kept";
    EXPECT_EQ(cancelled.Run(source, destination, name, TRUE, 0xFFFF, FALSE, nullptr), IDCANCEL);
    EXPECT_STREQ(name, "kept");
    expectUntouched();
    EXPECT_FALSE(fs::exists(settingsFolder() / "default.$lr"));

    Offsets executing;
    Session execute{[](HWND dialog, Offsets&) { typeInto(dialog, kGreenField, "50"); }, IDC_ADJUST_EXECUTE,
                    &executing};
    winSetModalDialogHandler(&driveSession, &execute);
    // Starts as FALSE, the opposite of the OK test, for the same reason: Run has to set it.
    BOOL executed = FALSE;
    char chosen[MAX_PATH] = "";
    // Closing with this button also returns 1 and names the settings as OK does, but the
    // destination is written at once.
    EXPECT_EQ(executing.Run(source, destination, chosen, TRUE, 0xFFFF, FALSE, &executed), 1);
    EXPECT_TRUE(executed);
    EXPECT_STREQ(chosen, "default");
    EXPECT_EQ(pixtest::pixelsOf(destination), expectedOffsets(0, 50, 0));
}

TEST_F(Adjust, TrackBarsPreviewAtOnceButThumbTrackingWaitsForTheTimer)
{
    Offsets engine;
    DWORD afterTracking = 0, afterTimer = 0, afterStep = 0, resetShown = 0;
    std::string fieldAfterTracking, gammaText;
    int gammaBar = 0;
    Session session{[&](HWND dialog, Offsets& e) {
                        // TBM_SETPOS moves the thumb without notifying the dialog, so each move
                        // below is followed by the scroll message a user's drag would cause.
                        const HWND bar = ::GetDlgItem(dialog, kRedBar);
                        ::SendMessage(bar, TBM_SETPOS, TRUE, 100);
                        ::SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 100), LPARAM(bar));
                        afterTracking = previewPixel(e, 0, 0);
                        char text[32] = "";
                        ::GetDlgItemText(dialog, kRedField, text, sizeof text);
                        // The timer's message is then sent by hand, with the address of the dialog
                        // object as its id, so the test need not wait for a real timer.
                        fieldAfterTracking = text;
                        ::SendMessage(dialog, WM_TIMER, reinterpret_cast<WPARAM>(e.m_dialog), 0);
                        afterTimer = previewPixel(e, 0, 0);
                        ::SendMessage(bar, TBM_SETPOS, TRUE, 120);
                        ::SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(TB_LINEDOWN, 0), LPARAM(bar));
                        // The line step carries no position in its message, so the 120 must have
                        // been read from the bar.
                        afterStep = previewPixel(e, 0, 0);
                        typeInto(dialog, kGammaField, "0.1");
                        // 0.1 is the lower end of the range and so the leftmost position, -1000.
                        gammaBar = int(::SendDlgItemMessage(dialog, kGammaBar, TBM_GETPOS, 0, 0));
                        const HWND gamma = ::GetDlgItem(dialog, kGammaBar);
                        ::SendMessage(gamma, TBM_SETPOS, TRUE, 500);
                        ::SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 500), LPARAM(gamma));
                        ::GetDlgItemText(dialog, kGammaField, text, sizeof text);
                        gammaText = text;
                        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJUST_RESET, BN_CLICKED), 0);
                        resetShown = previewPixel(e, 0, 0);
                    },
                    IDCANCEL, &engine};
    winSetModalDialogHandler(&driveSession, &session);
    EXPECT_EQ(engine.Run(source, destination, nullptr, TRUE, 0xFFFF, FALSE, nullptr), IDCANCEL);
    EXPECT_EQ(fieldAfterTracking, "100") << "the field follows the thumb";
    EXPECT_EQ(afterTracking, sourceColour(0, 0)) << "no preview while the thumb moves";
    EXPECT_EQ(afterTimer, offset(sourceColour(0, 0), 100, 0, 0));
    // Red is 100 in the source and 100 + 120 = 220 here. Had this step been added to the earlier
    // preview of 200, red would be clamped to 255; each preview starts from the source again.
    EXPECT_EQ(afterStep, offset(sourceColour(0, 0), 120, 0, 0));
    EXPECT_EQ(gammaBar, -1000);
    EXPECT_EQ(gammaText, "3.162");
    EXPECT_EQ(resetShown, sourceColour(0, 0)) << "R&eset: the neutral parameters";
}

TEST_F(Adjust, PreviewOffShowsTheSourceAndTheDialogReopensWhereItWasLeft)
{
    Offsets engine;
    DWORD previewOff = 0, previewOnAgain = 0;
    BOOL windowEnabledWhileOff = TRUE;
    // CheckDlgButton sets the mark silently, so the click is reported to the dialog separately.
    Session first{[&](HWND dialog, Offsets& e) {
                      ::CheckDlgButton(dialog, IDC_ADJUST_PREVIEW, BST_UNCHECKED);
                      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJUST_PREVIEW, BN_CLICKED), 0);
                      windowEnabledWhileOff = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_ADJUST_WINDOW));
                      typeInto(dialog, kRedField, "80");
                      // The 80 typed while the preview is off must not show yet, but it is kept
                      // and appears once the preview is on again.
                      previewOff = previewPixel(e, 1, 1);
                      ::CheckDlgButton(dialog, IDC_ADJUST_PREVIEW, BST_CHECKED);
                      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJUST_PREVIEW, BN_CLICKED), 0);
                      // The dialog is moved after this, as the last step, so that it closes at 37,
                      // 41.
                      previewOnAgain = previewPixel(e, 1, 1);
                      ::SetWindowPos(dialog, nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                  },
                  IDCANCEL, &engine};
    winSetModalDialogHandler(&driveSession, &first);
    EXPECT_EQ(engine.Run(source, destination, nullptr, TRUE, 0xFFFF, FALSE, nullptr), IDCANCEL);
    EXPECT_FALSE(windowEnabledWhileOff) << "\"&Window\" only while the preview is on";
    EXPECT_EQ(previewOff, sourceColour(1, 1));
    // Pixel (1, 1) has red 102, which becomes 182.
    EXPECT_EQ(previewOnAgain, offset(sourceColour(1, 1), 80, 0, 0));

    // Another engine with a dialog of its own, so the position must outlive both objects of the
    // first run.
    Offsets another;
    RECT placed{};
    Session second{[&](HWND dialog, Offsets&) { ::GetWindowRect(dialog, &placed); }, IDCANCEL, &another};
    winSetModalDialogHandler(&driveSession, &second);
    another.Run(source, destination, nullptr, TRUE, 0xFFFF, FALSE, nullptr);
    EXPECT_EQ(placed.left, 37);
    EXPECT_EQ(placed.top, 41);
}
