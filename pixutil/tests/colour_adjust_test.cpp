// The slider adjustments run silently from settings files written by
// Python, against numpy's results for the same parameters: offsets with and
// without a mask and an inverted one, a region, gamma, brightness and
// contrast, hue, saturation and intensity through the kit's HSI model,
// neutral values, a grey source, and the sources and files refused.
#include <kpx/buffers.h>
#include <kpx/types.h>
#include <orvtest/orvtest.h>
#include <pixutil/colour_adjust.h>
#include <win/modal_answers.h>

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the tests share one translation unit.
namespace colour_adjust_tests {

// The raw files, the buffers and the sizes in cases.json all come from these two numbers, so the
// script and the calls work on the same layout.
constexpr int kWidth = 24, kHeight = 16;
constexpr int kMaskWidth = 20, kMaskHeight = 12;  // smaller than the image
// Passed as the mask argument when a case has no mask.
constexpr unsigned kNoMask = 0xFFFF;
// The same four numbers go to pixtest::region and into cases.json, so their order has to suit the
// C++ helper and the Python script alike.
constexpr int kRegion[4] = {5, 3, 18, 14};

enum class Source { Colour, Grey, Wide };
enum class Mask { None, Plain, Inverted };

// One row of the table, filled by position: a row names the members up to the last one it changes
// and leaves the rest at their defaults, so a new member belongs at the end. The name is also the
// stem of the case's files in the test folder and must be unique, or one case would overwrite
// another's files.
struct SilentCase {
    const char* name;
    const char* kind;  // rgb, hsi, gic
    int parameters[3];
    Source source = Source::Colour;
    Mask mask = Mask::None;
    bool region = false;
    // Written into cases.json for the script; the row with 2 expects its settings to be refused.
    int version = 1;
    int result = 1;  // 0: refused, the destination left alone
};

const SilentCase kCases[] = {
    {"offsets", "rgb", {40, -30, 0}},
    {"offsets_to_the_ends", "rgb", {255, -255, 7}},
    {"offsets_masked", "rgb", {-60, 90, 25}, Source::Colour, Mask::Plain},
    {"offsets_mask_inverted", "rgb", {-60, 90, 25}, Source::Colour, Mask::Inverted},
    {"offsets_region_masked", "rgb", {100, 100, -100}, Source::Colour, Mask::Plain, true},
    {"offsets_neutral", "rgb", {0, 0, 0}},
    {"offsets_grey", "rgb", {35, 35, 35}, Source::Grey},
    {"gamma", "gic", {250, 0, 0}},
    {"gamma_brightness_contrast", "gic", {40, 150, -300}},
    {"gamma_neutral", "gic", {100, 0, 0}},
    {"gamma_masked", "gic", {180, -200, 400}, Source::Colour, Mask::Plain},
    {"gamma_region_inverted", "gic", {60, 0, 250}, Source::Colour, Mask::Inverted, true},
    {"gamma_grey", "gic", {200, 0, 100}, Source::Grey},
    {"hsi", "hsi", {90, 300, -200}},
    {"hsi_hue_alone", "hsi", {-35, 0, 0}},
    {"hsi_masked", "hsi", {200, -500, 250}, Source::Colour, Mask::Plain},
    {"hsi_inverted", "hsi", {5, 1000, 0}, Source::Colour, Mask::Inverted},
    {"hsi_neutral", "hsi", {0, 0, 0}},
    {"wide_source", "rgb", {10, 10, 10}, Source::Wide, Mask::None, false, 1, 0},
    {"foreign_version", "rgb", {10, 10, 10}, Source::Colour, Mask::None, false, 2, 0},
};

using Adjustment = int (*)(unsigned, unsigned, char*, BOOL, unsigned, BOOL, BOOL*);

// Any kind other than rgb and hsi runs as gic, so a mistyped kind in the table would not be caught
// here.
Adjustment adjustmentOf(const std::string& kind)
{
    return kind == "rgb" ? bmpxAdjustRGB : kind == "hsi" ? bmpxAdjustHSI : bmpxAdjustGIC;
}

// Gives a complete JSON value: the strings bring their own quotes and null stays bare, so
// casesJson writes the result as it is.
const char* maskName(Mask mask)
{
    return mask == Mask::Plain ? "\"mask\"" : mask == Mask::Inverted ? "\"inverted\"" : "null";
}

// Writes the JSON by hand without escaping, so case names and kinds must hold no quotes or
// backslashes.
std::string casesJson()
{
    std::ostringstream json;
    json << "{\"width\": " << kWidth << ", \"height\": " << kHeight << ", \"mask_width\": " << kMaskWidth
         << ", \"mask_height\": " << kMaskHeight << ", \"cases\": [";
    // Empty for the first case and a comma from then on, which leaves no trailing comma for the
    // JSON parser to reject.
    const char* separator = "";
    for (const SilentCase& c : kCases) {
        // Only Source::Grey is marked. The wide case is described as a colour one, which does no
        // harm because it expects a refusal and its .out file is never read.
        json << separator << "{\"name\": \"" << c.name << "\", \"kind\": \"" << c.kind << "\", \"parameters\": ["
             << c.parameters[0] << ", " << c.parameters[1] << ", " << c.parameters[2] << "], \"version\": "
             << c.version << ", \"grey\": " << (c.source == Source::Grey ? "true" : "false")
             << ", \"mask\": " << maskName(c.mask) << ", \"region\": ";
        if (c.region)
            json << "[" << kRegion[0] << ", " << kRegion[1] << ", " << kRegion[2] << ", " << kRegion[3] << "]";
        else
            json << "null";
        json << "}";
        separator = ", ";
    }
    json << "]}";
    return json.str();
}

// Random bytes, with the ends of the range well represented.
std::string randomBytes(size_t count, unsigned seed)
{
    // The standard fixes the sequence of mt19937 for a given seed, while the library's
    // distributions may differ between implementations; taking remainders keeps the bytes the same
    // everywhere.
    std::mt19937 random(seed);
    const int ends[] = {0, 1, 254, 255};
    std::string out(count, '\0');
    // One draw in eight picks an end value, so each of the four turns up in about 3.5% of the
    // bytes instead of the 0.4% of an even spread, and clamping at 0 and 255 gets exercised.
    for (char& c : out)
        c = char(random() % 8 == 0 ? ends[random() % 4] : int(random() % 256));
    return out;
}

// Mask bytes: 0 about half the time, else 1 or 255 (any non-zero counts).
std::string maskBytes()
{
    std::mt19937 random(7);
    std::string out(size_t(kMaskWidth) * kMaskHeight, '\0');
    for (char& c : out)
        c = char(random() % 2 == 0 ? 0 : random() % 2 == 0 ? 1 : 255);
    return out;
}

// Expects rows packed without padding: row y starts at y * 24 * pixelSize, so row 2 of a
// three-byte image begins at byte 144. The caller frees the buffer. The check is an EXPECT because
// ASSERT returns without a value and does not compile in a function that returns one.
WORD imageOf(const std::string& bytes, int pixelSize)
{
    const WORD buffer = imgAlloc(kWidth, kHeight, pixelSize);
    EXPECT_NE(buffer, KPX_NO_BUFFER);
    for (int y = 0; y < kHeight; ++y)
        bmpWriteRow(buffer, 0, y, kWidth, const_cast<char*>(&bytes[size_t(y) * kWidth * pixelSize]), 0);
    return buffer;
}

class ColourAdjust : public pixtest::Buffers {
protected:
    void TearDown() override
    {
        // The handler's context points at a session that was local to the test and is gone by now,
        // so the handler goes first, even after a failed assertion.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
};

// What a test does in the dialog before ending it with `button`.
struct DialogSession {
    std::function<void(HWND)> act;
    int button;
};

// The context is the pointer given to winSetModalDialogHandler together with this function, so it
// must be a DialogSession that outlives the adjustment call.
int driveDialog(HWND dialog, void* context)
{
    auto* session = static_cast<DialogSession*>(context);
    session->act(dialog);
    return session->button;
}

constexpr int kGammaField = 2101, kGammaBar = 2210, kBrightnessField = 2102;

TEST_F(ColourAdjust, SilentRunsEqualNumpy)
{
    const std::filesystem::path folder = orvtest::tempDir() / "adjust";
    std::filesystem::create_directories(folder);
    const std::string colour = randomBytes(size_t(kWidth) * kHeight * 3, 1);
    const std::string grey = randomBytes(size_t(kWidth) * kHeight, 2);
    const std::string mask = maskBytes();
    orvtest::writeFile(folder / "colour.bin", colour);
    orvtest::writeFile(folder / "grey.bin", grey);
    orvtest::writeFile(folder / "mask.bin", mask);
    orvtest::writeFile(folder / "cases.json", casesJson());
    const orvtest::ToolResult python = orvtest::runTool(
        orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/colour_adjust_cases.py").string(), folder.string()});
    // Without the script's files every case would fail for want of settings and hide the real
    // error.
    ASSERT_EQ(python.exitCode, 0) << python.err;

    const WORD maskBuffer = imgAlloc(kMaskWidth, kMaskHeight, 1);
    // Written with the mask's own row length of 20; imageOf would step by the image's 24.
    for (int y = 0; y < kMaskHeight; ++y)
        bmpWriteRow(maskBuffer, 0, y, kMaskWidth, const_cast<char*>(&mask[size_t(y) * kMaskWidth]), 0);
    for (const SilentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The grey bytes twice over are 768 bytes, just what 24 x 16 pixels of two bytes need.
        const WORD source = c.source == Source::Colour ? imageOf(colour, 3)
                            : c.source == Source::Grey ? imageOf(grey, 1)
                                                       : imageOf(grey + grey, 2);
        // Starts as a three-byte image with known content for every case, so both a refused call
        // that writes and a grey result that keeps the old pixel size show up.
        const WORD destination = imageOf(colour, 3);
        const std::string before = pixtest::bytesOf(destination);
        // The region is or-ed into the same number as the buffer, so its bits must not overlap the
        // buffer's.
        const unsigned sourceRef =
            c.region ? source | pixtest::region(kRegion[0], kRegion[1], kRegion[2], kRegion[3]) : source;
        // A full path without extension: the adjustment's extension is added.
        std::string name = (folder / c.name).string();
        // The parameter is a plain char pointer, so the call gets a writable array of MAX_PATH
        // bytes; the added zero bytes still end the path where it ended before.
        name.resize(MAX_PATH);
        // Neither TRUE nor FALSE, so the check below also fails if the call never writes the flag.
        BOOL executed = 7;
        const int result = adjustmentOf(c.kind)(sourceRef, destination, name.data(), FALSE,
                                                c.mask == Mask::None ? kNoMask : maskBuffer,
                                                c.mask == Mask::Inverted, &executed);
        ASSERT_EQ(result, c.result);
        if (result == 1) {
            EXPECT_EQ(executed, FALSE);
            EXPECT_EQ(pixtest::bytesOf(destination), orvtest::readFile(folder / (std::string(c.name) + ".out")));
            // The destination had three bytes per pixel, so a 1 here proves that it took over the
            // grey source's format.
            EXPECT_EQ(bmpGetDimension(destination, nullptr, nullptr), c.source == Source::Grey ? 1 : 3);
        } else {
            EXPECT_EQ(pixtest::bytesOf(destination), before);
        }
        imgFree(source);
        imgFree(destination);
    }
}

TEST_F(ColourAdjust, MissingSettingsFailAndLeaveTheDestinationAlone)
{
    const std::string colour = randomBytes(size_t(kWidth) * kHeight * 3, 3);
    const WORD source = imageOf(colour, 3);
    // Filled from another seed than the source, so that even a plain copy of the source would
    // count as a change.
    const WORD destination = imageOf(randomBytes(colour.size(), 4), 3);
    const std::string before = pixtest::bytesOf(destination);
    for (Adjustment adjust : {bmpxAdjustRGB, bmpxAdjustHSI, bmpxAdjustGIC}) {
        // Made anew for each adjustment, since the parameter is writable and a call could leave a
        // changed name for the next one.
        char name[MAX_PATH] = "no such settings";
        EXPECT_EQ(adjust(source, destination, name, FALSE, kNoMask, FALSE, nullptr), 0);
        EXPECT_EQ(pixtest::bytesOf(destination), before);
    }
}

// The gamma field takes 0.29 as 29 hundredths (truncating 0.28999… would
// give 28) and its track bar follows on the logarithmic scale; a binary
// source has no gamma to choose.
TEST_F(ColourAdjust, GammaDialogTakesTypedHundredthsAndHasNoGammaForBinaryImages)
{
    struct Case {
        int kind;
        BOOL gammaEnabled;
    } cases[] = {{KPX_TYPE_RGB, TRUE}, {KPX_TYPE_BINARY, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const WORD source = pixtest::makeImage(8, 6, c.kind == KPX_TYPE_RGB ? 3 : 1, c.kind,
                                               [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
        // Start values that are neither TRUE nor FALSE, so a dialog that never appears cannot
        // pass.
        BOOL fieldEnabled = -1, barEnabled = -1;
        int bar = 0;
        // The enabled states are read first, as the dialog opens with them, and the bar last, as
        // it follows the typed text. SetDlgItemText also reaches a disabled field, so both image
        // types end with the same bar position and settings file.
        DialogSession session{[&](HWND dialog) {
                                  fieldEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, kGammaField));
                                  barEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, kGammaBar));
                                  ::SetDlgItemText(dialog, kGammaField, "0.29");
                                  ::SetDlgItemText(dialog, kBrightnessField, "-50");
                                  bar = int(::SendDlgItemMessage(dialog, kGammaBar, TBM_GETPOS, 0, 0));
                              },
                              IDOK};
        winSetModalDialogHandler(&driveDialog, &session);
        char name[MAX_PATH] = "";
        ASSERT_EQ(bmpxAdjustGIC(source, source, name, TRUE, kNoMask, FALSE, nullptr), 1);
        EXPECT_EQ(fieldEnabled, c.gammaEnabled);
        EXPECT_EQ(barEnabled, c.gammaEnabled);
        // log10(0.29) is about -0.5376, so the sum is about -537.1 and truncation towards zero
        // gives -537; rounding -537.6 to the nearest whole number would give -538.
        EXPECT_EQ(bar, -537);  // trunc(1000 log10(0.29) + 0.5)
        // The length is given because the text holds zero bytes, and a string built from the
        // literal alone would stop at the first.
        EXPECT_EQ(orvtest::readFile(orvtest::homeDir() / "Oper" / "default.$li"),
                  std::string("\1\0\0\0\3\0\0\0\x1D\0\0\0\xCE\xFF\xFF\xFF\0\0\0\0", 20));
        imgFree(source);
    }
}

}  // namespace colour_adjust_tests
