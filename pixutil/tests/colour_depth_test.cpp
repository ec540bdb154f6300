// The colour depth change: the conversion on kit bitmaps (exact palettes,
// the kit's reduction, grey, true colour) and the dialog driven as a user
// drives it, with the choice it remembers.
#include <imgkit/colour.h>
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <pixutil/colour_depth.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>
#include <windows.h>

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

// Control ids of the dialog. The first two are driven as combo boxes, the third takes a typed
// number and the last shows a text.
constexpr int kMethodBox = 1085, kDitheringBox = 1086, kColoursField = 1089, kInputColours = 1609;

using pixtest::colourBitmap;

// The colour of every pixel (blue in the low byte), in storage order.
std::vector<DWORD> colours(const KITBITMAP& b) {
    std::vector<DWORD> out;
    // A whole stored line, padding included, because kitGetBitmapRow is told it may fill
    // bytesPerLine bytes.
    std::vector<BYTE> row(size_t(b.bytesPerLine));
    for (int y = 0; y < b.height; ++y) {
        kitGetBitmapRow(&b, row.data(), y, b.bytesPerLine);
        for (int x = 0; x < b.width; ++x) {
            if (b.bitsPerPixel == 24) {
                const BYTE* p = &row[size_t(3 * x)];
                // Both byte orders come out as red << 16 | green << 8 | blue, so results can be
                // compared whatever order the conversion chose. Any order other than RGB is read
                // as blue first.
                out.push_back(b.order == KIT_ORDER_RGB ? DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2]
                                                       : DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0]);
            } else {
                // Whatever is not 24 bits deep is read as one palette index per byte, so this
                // helper suits 8-bit bitmaps only, and a grey one needs its palette filled in.
                const RGBQUAD& q = b.palette[row[size_t(x)]];
                out.push_back(DWORD(q.rgbRed) << 16 | DWORD(q.rgbGreen) << 8 | q.rgbBlue);
            }
        }
    }
    return out;
}

size_t distinct(const std::vector<DWORD>& pixels) { return std::set<DWORD>(pixels.begin(), pixels.end()).size(); }

// 200 colours, colour i on i + 1 pixels (so the most frequent is 199).
KITBITMAP twoHundredColours() {
    std::vector<DWORD> pixels;
    // The blue byte is i itself, which keeps the 200 colours distinct whatever the remainders for
    // red and green give.
    for (DWORD i = 0; i < 200; ++i)
        for (DWORD n = 0; n <= i; ++n) pixels.push_back((i * 37 % 256) << 16 | (i * 91 % 256) << 8 | i);
    // 1 + 2 + ... + 200 makes 20100 pixels, and rounding up gives 201 rows, filled exactly. With
    // another number of colours the last row could be short; it is then padded with the last
    // colour, which stays the most frequent.
    const int width = 100, height = int((pixels.size() + 99) / 100);
    return colourBitmap(width, height, [&](int x, int y) {
        // The 100 here has to stay equal to width, or the pixels would be skipped or repeated at
        // each row's end.
        const size_t at = size_t(y) * 100 + size_t(x);
        return at < pixels.size() ? pixels[at] : pixels.back();
    });
}

// Frees both bitmaps when the test leaves its scope, also through a failed ASSERT. The destination
// starts zeroed because it is freed whether or not a conversion filled it. A copy of this struct
// would free the same pixels twice.
struct Bitmaps {
    KITBITMAP source, destination{};
    ~Bitmaps() {
        kitFreeBitmap(&source);
        kitFreeBitmap(&destination);
    }
};

}  // namespace

// Runs in a process of its own (below), where no dialog ran before.
TEST(ColourDepth, DISABLED_NothingIsRememberedInAFreshProcess) {
    // Ones, so that the zeros below must have been written by the call.
    unsigned method = 1, dithering = 1, count = 1;
    EXPECT_EQ(bmpxGetChangeColorDlgParams(&method, &dithering, &count), 1);
    EXPECT_EQ(method, 0u);
    EXPECT_EQ(dithering, 0u);
    EXPECT_EQ(count, 0u);
}

// The choice is kept per process, so this test starts its own executable again with a filter for
// the disabled test. The link is resolved here because in the child /proc/self/exe would name env
// itself.
TEST(ColourDepth, NothingIsRememberedBeforeAnyDialog) {
    // Without the shard of this run, which would leave the one test out.
    const auto fresh = orvtest::runTool(
        "/usr/bin/env", {"-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX",
                         std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                         "--gtest_filter=ColourDepth.DISABLED_NothingIsRememberedInAFreshProcess"});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.out << fresh.err;
    // An exit code of 0 is not enough: a filter that matches nothing also ends with success, for
    // instance after the other test is renamed.
    EXPECT_NE(fresh.out.find("[  PASSED  ] 1 test"), std::string::npos) << fresh.out;
    EXPECT_EQ(bmpxGetChangeColorDlgParams(nullptr, nullptr, nullptr), 1) << "null pointers are skipped";
}

TEST(ColourDepth, FewColoursTakeTheExactPaletteAndManyTheKitsReduction) {
    Bitmaps exact{twoHundredColours()};
    const std::vector<DWORD> before = colours(exact.source);
    ASSERT_EQ(distinct(before), 200u);
    // With a limit of 256 the 200 colours fit, so every pixel must keep its exact colour.
    ASSERT_TRUE(ConvertColorDepth(&exact.source, &exact.destination, BMPX_DEPTH_OPTIMIZED, BMPX_DITHER_NONE, 256,
                                  0xFFFFFFFF));
    EXPECT_EQ(exact.destination.bitsPerPixel, 8);
    EXPECT_EQ(colours(exact.destination), before) << "lossless";
    // The last pixel belongs to colour 199, which covers 200 pixels, more than any other.
    const DWORD mostFrequent = before.back();
    const RGBQUAD& first = exact.destination.palette[0];
    EXPECT_EQ(DWORD(first.rgbRed) << 16 | DWORD(first.rgbGreen) << 8 | first.rgbBlue, mostFrequent)
        << "the exact palette is ordered by pixel count";

    Bitmaps reduced{twoHundredColours()};
    // The same image with a limit of 100, which 200 colours exceed, so the exact palette is no
    // longer possible.
    ASSERT_TRUE(ConvertColorDepth(&reduced.source, &reduced.destination, BMPX_DEPTH_OPTIMIZED, BMPX_DITHER_NONE, 100,
                                  0xFFFFFFFF));
    EXPECT_EQ(reduced.destination.bitsPerPixel, 8);
    EXPECT_LE(distinct(colours(reduced.destination)), 100u);
    // A lower bound as well, so that a reduction that collapses the image to a few colours does
    // not pass.
    EXPECT_GT(distinct(colours(reduced.destination)), 50u);

    Bitmaps told{twoHundredColours()};
    // The image really has 200 colours, above the limit of 150. Had the call counted them, it
    // would have reduced the image; the unchanged pixels prove that it went by the 120 it was
    // told.
    ASSERT_TRUE(ConvertColorDepth(&told.source, &told.destination, BMPX_DEPTH_OPTIMIZED, BMPX_DITHER_NONE, 150, 120));
    EXPECT_EQ(colours(told.destination), before) << "a count given is believed: the exact palette for 120 <= 150";
}

TEST(ColourDepth, EachMethodGivesItsKindOfBitmap) {
    // Red follows x and green follows y, so all 1024 pixels of the 32 x 32 image differ, and no
    // channel goes above 248.
    const auto gradient = [](int x, int y) { return DWORD(x * 8) << 16 | DWORD(y * 8) << 8 | DWORD((x + y) * 4); };
    struct Case {
        unsigned method, dithering, count;
        int bits;
        size_t maximumColours;
    } cases[] = {
        {BMPX_DEPTH_TRUECOLOR, 0, 0, 24, 1024},
        {BMPX_DEPTH_GRAY, 0, 0, 8, 256},
        {BMPX_DEPTH_OPTIMIZED, BMPX_DITHER_FLOYD_STEINBERG, 16, 8, 16},
        {BMPX_DEPTH_WEB, BMPX_DITHER_NONE, 256, 8, 216},
        {BMPX_DEPTH_WEB, BMPX_DITHER_JARVIS, 256, 8, 216},
        {BMPX_DEPTH_SYSTEM, BMPX_DITHER_NONE, 256, 8, 20},
    };
    for (const Case& c : cases) {
        Bitmaps b{colourBitmap(32, 32, gradient)};
        ASSERT_TRUE(ConvertColorDepth(&b.source, &b.destination, c.method, c.dithering, c.count, 0xFFFFFFFF))
            << c.method;
        EXPECT_EQ(b.destination.bitsPerPixel, c.bits) << c.method;
        EXPECT_LE(distinct(colours(b.destination)), c.maximumColours) << c.method;
        if (c.method == BMPX_DEPTH_GRAY) {
            EXPECT_EQ(b.destination.order, KIT_ORDER_GRAY);
        }
        // Multiples of 51 are the six levels 0, 51, 102, 153, 204 and 255 per channel, and 6 * 6 *
        // 6 gives the 216 colours allowed in the table above. Dithering may mix them but not add
        // others.
        if (c.method == BMPX_DEPTH_WEB) {
            for (DWORD v : colours(b.destination))
                EXPECT_TRUE((v >> 16) % 51 == 0 && (v >> 8 & 0xFF) % 51 == 0 && (v & 0xFF) % 51 == 0) << std::hex << v;
        }
    }
    // Here source is both input and result, while destination stays empty and serves the refused
    // call below.
    Bitmaps inPlace{colourBitmap(8, 8, gradient)};
    EXPECT_TRUE(ConvertColorDepth(&inPlace.source, &inPlace.source, BMPX_DEPTH_GRAY, 0, 0, 0xFFFFFFFF));
    EXPECT_EQ(inPlace.source.bitsPerPixel, 8) << "the same bitmap in place";
    EXPECT_FALSE(ConvertColorDepth(nullptr, &inPlace.destination, BMPX_DEPTH_GRAY, 0, 0, 0));
}

namespace {

// What the user does in the dialog: rows picked in the method and dithering
// lists and a number typed, in order; then the button pressed.
struct Step {
    int control;  // kMethodBox, kDitheringBox or kColoursField
    int row;      // or the number typed
};

// The steps and the button go in; the other two members are filled by driveDialog and read by the
// test after the dialog has ended.
struct DialogScript {
    std::vector<Step> steps;
    int button = IDOK;
    // What the dialog showed after each step: colours field and dithering
    // list enabled.
    std::vector<std::pair<bool, bool>> enabled{};
    std::string inputColours{};
};

int driveDialog(HWND dialog, void* context) {
    auto* script = static_cast<DialogScript*>(context);
    char text[128] = "";
    // Read before the first step, so it is the text the dialog opened with.
    GetDlgItemText(dialog, kInputColours, text, sizeof text);
    script->inputColours = text;
    for (const Step& step : script->steps) {
        if (step.control == kColoursField) {
            SetDlgItemInt(dialog, kColoursField, UINT(step.row), FALSE);
        } else {
            // CB_SETCURSEL changes the row without telling the dialog, so the CBN_SELCHANGE a
            // user's pick would cause is sent by hand. SendMessage returns only after the dialog
            // has handled it, so the states recorded below are the new ones.
            SendDlgItemMessage(dialog, step.control, CB_SETCURSEL, WPARAM(step.row), 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(step.control, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.control)));
        }
        script->enabled.emplace_back(IsWindowEnabled(GetDlgItem(dialog, kColoursField)) != FALSE,
                                     IsWindowEnabled(GetDlgItem(dialog, kDitheringBox)) != FALSE);
    }
    return script->button;
}

class ColourDepthDialog : public ::testing::Test {
protected:
    void SetUp() override {
        source = imgAlloc(24, 16, 3);
        ASSERT_NE(source, 0xFFFF);
        // Red and green encode x and y, so each of the 24 * 16 pixels has a colour of its own:
        // 384, the number the dialog must show. The largest values, 230 and 225, fit a byte.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) bmpWritePixel(source, x, y, DWORD(x * 10) << 16 | DWORD(y * 15) << 8 | 77, 1);
        // Differs from the source in size and depth, so its width alone tells whether a dialog
        // wrote to it.
        destination = imgAlloc(4, 4, 1);
        // Never shown, but needed: without a preview window the call returns 0.
        preview = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        winSetModalDialogHandler(nullptr, nullptr);
        DestroyWindow(preview);
        imgFree(source);
        imgFree(destination);
    }
    // Set from the start because TearDown also runs when SetUp stops at its ASSERT, and it frees
    // both numbers.
    WORD source = 0xFFFF, destination = 0xFFFF;
    HWND preview = nullptr;
};

}  // namespace

TEST_F(ColourDepthDialog, TheMethodEnablesColoursAndDithering) {
    // Row numbers of the method list in its order; the later tests write 1 for optimised and 4 for
    // grey.
    enum { kTrue, kOptimised, kWeb, kSystem, kGray };
    DialogScript script{{{kMethodBox, kGray},
                         {kMethodBox, kOptimised},
                         {kMethodBox, kWeb},
                         {kMethodBox, kTrue},
                         {kMethodBox, kSystem}},
                        IDCANCEL};
    winSetModalDialogHandler(&driveDialog, &script);
    EXPECT_EQ(bmpxChangeColorDepthDlg(source, destination, preview), IDCANCEL);
    // One pair per step, colours field first. Only the optimised method takes a number of colours,
    // and dithering is open for it and for the web and system palettes. The steps switch both
    // controls on and off again, so a state left over from an earlier method would show.
    const std::vector<std::pair<bool, bool>> expected = {
        {false, false}, {true, true}, {false, true}, {false, false}, {false, true}};
    EXPECT_EQ(script.enabled, expected);
    EXPECT_EQ(script.inputColours, "Colors in input image: 384");
}

TEST_F(ColourDepthDialog, CancelKeepsTheImageAndRemembersTheLastPreview) {
    // The method comes first because row 1, optimised, is what enables the other two controls.
    DialogScript script{{{kMethodBox, 1}, {kColoursField, 16}, {kDitheringBox, 1}}, IDCANCEL};
    winSetModalDialogHandler(&driveDialog, &script);
    EXPECT_EQ(bmpxChangeColorDepthDlg(source, destination, preview), IDCANCEL);
    unsigned method = 0, dithering = 0, count = 0;
    EXPECT_EQ(bmpxGetChangeColorDlgParams(&method, &dithering, &count), 1);
    EXPECT_EQ(method, unsigned(BMPX_DEPTH_OPTIMIZED));
    EXPECT_EQ(dithering, unsigned(BMPX_DITHER_FLOYD_STEINBERG));
    EXPECT_EQ(count, 16u);
    WORD width = 0, height = 0;
    bmpGetDimension(destination, &width, &height);
    EXPECT_EQ(width, 4) << "the destination is untouched";
}

TEST_F(ColourDepthDialog, OkWritesThePreviewedResultIntoTheDestination) {
    DialogScript script{{{kMethodBox, 1}, {kColoursField, 16}, {kDitheringBox, 1}}, IDOK};
    winSetModalDialogHandler(&driveDialog, &script);
    ASSERT_EQ(bmpxChangeColorDepthDlg(source, destination, preview), 1);
    WORD width = 0, height = 0;
    bmpGetDimension(destination, &width, &height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 16);
    // Sixteen colours were asked for. More than four must be left, so a blank or nearly flat
    // result fails too.
    std::set<DWORD> seen;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) seen.insert(bmpReadPixel(destination, x, y, 1));
    EXPECT_LE(seen.size(), 16u);
    EXPECT_GT(seen.size(), 4u);

    // The second round runs on the source itself, and its grey choice must replace the one
    // remembered from the first.
    DialogScript grey{{{kMethodBox, 4}}, IDOK};
    winSetModalDialogHandler(&driveDialog, &grey);
    ASSERT_EQ(bmpxChangeColorDepthDlg(source, source, preview), 1) << "source and destination one buffer";
    EXPECT_EQ(bmpGetType(source), KPX_TYPE_MONO);
    unsigned method = 1, dithering = 1, count = 1;
    bmpxGetChangeColorDlgParams(&method, &dithering, &count);
    EXPECT_EQ(method, unsigned(BMPX_DEPTH_GRAY));
    EXPECT_EQ(count, 256u) << "256 for the methods without a colours field";
}

TEST_F(ColourDepthDialog, AnUnreadableSourceEndsWithNothingDone) {
    // 0 is neither the 1 of OK nor IDCANCEL, so a caller can tell a call that could not start from
    // a dialog that was cancelled.
    EXPECT_EQ(bmpxChangeColorDepthDlg(200, destination, preview), 0) << "no such buffer";
    EXPECT_EQ(bmpxChangeColorDepthDlg(source, destination, nullptr), 0)
        << "no preview window without the library's templates";
}
