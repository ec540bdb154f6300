// Shapes made of the particles detected in a binary image written by
// NumPy: masks (inverted, within a region), the shape's rectangle cut to
// another image, copies and crops against NumPy, the complement against
// SciPy's labels, fills without a dialog, the answers for a null handle and
// the border's text in the profile (read and written with crudini).
#include <kpx/buffers.h>
#include <kpx/particles.h>
#include <orvtest/orvtest.h>
#include <pixutil/shapes.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace shapes_test {

// Passed to the Python script as well as to makeImage, so both sides work on images of one size.
constexpr int kWidth = 36, kHeight = 24;
constexpr DWORD kHolesLeftOut = 0x501;

// The expected values come from NumPy and SciPy, not from the engine. Images go in as raw bytes
// through input, so the script works on the very pixels the test uses.
std::vector<std::vector<int64_t>> reference(const std::vector<std::string>& args, const std::string& input = {})
{
    return pixtest::referenceOf("shapes_reference.py", args, input);
}

// The cast matters where char is signed: the fill value 200 would otherwise be read as -56 and
// never equal the script's number.
std::vector<int64_t> valuesOf(WORD buffer)
{
    std::vector<int64_t> values;
    for (const char c : pixtest::bytesOf(buffer)) values.push_back(static_cast<unsigned char>(c));
    return values;
}

// Joins the script's lines into one list for a single comparison. With from = 1 the first line is
// left out, which in the crop's answer holds width and height instead of pixels.
std::vector<int64_t> flattened(const std::vector<std::vector<int64_t>>& lines, size_t from = 0)
{
    std::vector<int64_t> all;
    for (size_t i = from; i < lines.size(); ++i) all.insert(all.end(), lines[i].begin(), lines[i].end());
    return all;
}

// Each test starts with a binary image whose particles are detected, a grey source of the same
// size, and a shape made from the detection.
class Shapes : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        const auto rows = reference({"particles", std::to_string(kWidth), std::to_string(kHeight)});
        // Checked before the rows are indexed below, so a script that failed ends the setup here.
        ASSERT_EQ(rows.size(), size_t(kHeight));
        binary = pixtest::makeImage(kWidth, kHeight, 1, KPX_TYPE_BINARY,
                                    [&](int x, int y) { return rows[size_t(y)][size_t(x)]; });
        HKPXDTC parameters = dtcCreate(kHolesLeftOut, 0, 0x7FFFFFFF, 0);
        // The detection has to come before bmpxInitShape, which builds the shape from its
        // particles. The count of 4 makes sure that the engine sees the image the script meant to
        // draw.
        ASSERT_EQ(orvDetect(binary, nullptr, parameters, 0), 4);
        dtcDestroy(parameters);
        source = pixtest::makeImage(kWidth, kHeight, 1, KPX_TYPE_MONO,
                                    [](int x, int y) { return (x * 7 + y * 13) % 256; });
        // The source's values run through many greys, so a pixel copied from a wrong place is
        // likely to differ.
        shape = bmpxAllocShapeHandle();
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(bmpxInitShape(shape, binary), 1);
    }
    void TearDown() override
    {
        // Runs also when SetUp stopped early. The handle is then null, which bmpxFreeShapeHandle
        // refuses with 0.
        bmpxFreeShapeHandle(shape);
        pixtest::Buffers::TearDown();
    }

    // One stream for the script, with the images in the order given. The order must match what the
    // script's mode reads: binary, source and destination for a copy, binary and source for a
    // crop.
    std::string imagesOf(std::initializer_list<WORD> buffers)
    {
        std::string all;
        for (WORD b : buffers) all += pixtest::bytesOf(b);
        return all;
    }

    // Puts the mode and the image size before the mode's own numbers: sized("copy", {3, -2}) gives
    // "copy", "36", "24", "3", "-2".
    std::vector<std::string> sized(const char* mode, std::initializer_list<int> args)
    {
        std::vector<std::string> all{mode, std::to_string(kWidth), std::to_string(kHeight)};
        for (int a : args) all.push_back(std::to_string(a));
        return all;
    }

    WORD binary = KPX_NO_BUFFER, source = KPX_NO_BUFFER;
    HBMPXSHAPE shape = nullptr;
};

// Each function is wrapped in a call without arguments, so that one loop can check them all and
// name the one that fails. The two functions for the colour dialog's setting answer -1, because 0
// and 1 are valid settings there.
TEST(ShapeHandle, ANullHandleIsRefusedByEveryFunction)
{
    RECT rect{};
    tagBMPX_BORDER border{};
    int x = 0;
    DWORD colour = 0;
    const struct {
        const char* name;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"bmpxFreeShapeHandle", [] { return bmpxFreeShapeHandle(nullptr); }, 0},
        {"bmpxShapeExists", [] { return bmpxShapeExists(nullptr); }, 0},
        {"bmpxInitShape", [] { return bmpxInitShape(nullptr, 1); }, 0},
        {"bmpxSelectShape", [] { return bmpxSelectShape(nullptr, 1, 0, 0); }, 0},
        {"bmpxDeleteShape", [] { return bmpxDeleteShape(nullptr); }, 0},
        {"bmpxInvertShape", [] { return bmpxInvertShape(nullptr, 1); }, 0},
        {"bmpxGetEnableShapeColorDlg", [] { return bmpxGetEnableShapeColorDlg(nullptr); }, -1},
        {"bmpxSetEnableShapeColorDlg", [] { return bmpxSetEnableShapeColorDlg(nullptr, TRUE); }, -1},
        {"bmpxSetShapeBorder", [&] { return bmpxSetShapeBorder(nullptr, &border); }, 0},
        {"bmpxGetShapeBorder", [&] { return bmpxGetShapeBorder(nullptr, &border); }, 0},
        {"bmpxEditShapeBorder", [] { return bmpxEditShapeBorder(nullptr, nullptr, FALSE); }, 0},
        {"bmpxLoadShapeBorder", [] { return bmpxLoadShapeBorder(nullptr); }, 0},
        {"bmpxSaveShapeBorder", [] { return bmpxSaveShapeBorder(nullptr); }, 0},
        {"bmpxGetShapeTranslation", [&] { return bmpxGetShapeTranslation(nullptr, &x, &x); }, 0},
        {"bmpxSetShapeTranslation", [] { return bmpxSetShapeTranslation(nullptr, 1, 1); }, 0},
        {"bmpxGetShapeColors", [&] { return bmpxGetShapeColors(nullptr, &colour, &colour); }, 0},
        {"bmpxSetShapeColors", [] { return bmpxSetShapeColors(nullptr, 1, 1); }, 0},
        {"bmpxGetShapeRect", [&] { return bmpxGetShapeRect(nullptr, &rect, 0xFFFF); }, 0},
        {"bmpxCopyShapePixels", [] { return bmpxCopyShapePixels(nullptr, 1, 2, FALSE, FALSE); }, 0},
        {"bmpxCropPixels", [] { return bmpxCropPixels(nullptr, 1, 2); }, 0},
        {"bmpxCropShape", [] { return bmpxCropShape(nullptr, 1, 2); }, 0},
        {"bmpxFillShapeDlg", [] { return bmpxFillShapeDlg(nullptr, 1, 1, 0, FALSE); }, 0},
        {"bmpxCreateShapeMask", [] { return bmpxCreateShapeMask(nullptr, 1, 2, FALSE); }, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

TEST(ShapeHandle, ANewHandleHasNoShapeAndRemembersItsSettings)
{
    HBMPXSHAPE shape = bmpxAllocShapeHandle();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(bmpxShapeExists(shape), 0);
    // Values that no shape would give, to see that a refused call does not write to the rectangle.
    RECT rect{-5, -5, -5, -5};
    EXPECT_EQ(bmpxGetShapeRect(shape, &rect, 0xFFFF), 0);
    EXPECT_EQ(rect.left, -5) << "the rectangle stays untouched";
    // The setter returns the setting it replaces: 0 from the new handle, then 1 from the call just
    // made.
    EXPECT_EQ(bmpxSetEnableShapeColorDlg(shape, TRUE), 0);
    EXPECT_EQ(bmpxSetEnableShapeColorDlg(shape, TRUE), 1) << "the previous setting";
    EXPECT_EQ(bmpxGetEnableShapeColorDlg(shape), 1);
    // Started at 0 so that the expected value, all bits set, can only come from the call. It marks
    // colours that have not been chosen.
    DWORD fill = 0, background = 0;
    EXPECT_EQ(bmpxGetShapeColors(shape, &fill, &background), 1);
    EXPECT_EQ(fill, 0xFFFFFFFFu);
    EXPECT_EQ(background, 0xFFFFFFFFu);
    int x = 1, y = 1;
    EXPECT_EQ(bmpxGetShapeTranslation(shape, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    tagBMPX_BORDER border{};
    EXPECT_EQ(bmpxGetShapeBorder(shape, &border), 1);
    EXPECT_EQ(border.width, 0u);
    EXPECT_EQ(border.profile, BMPX_BORDER_LINEAR);
    const tagBMPX_BORDER tooWide{2000, BMPX_BORDER_SINE, 0.0};
    EXPECT_EQ(bmpxSetShapeBorder(shape, &tooWide), 0) << "the engine refuses a border over 1000 pixels";
    // Set after the refused border, to show that the handle still takes a valid one and returns it
    // unchanged, with its reverse flag and third value.
    const tagBMPX_BORDER sine{6, BMPX_BORDER_SINE | BMPX_BORDER_REVERSE, 0.25};
    EXPECT_EQ(bmpxSetShapeBorder(shape, &sine), 1);
    EXPECT_EQ(bmpxGetShapeBorder(shape, &border), 1);
    EXPECT_EQ(std::memcmp(&border, &sine, sizeof border), 0);
    EXPECT_EQ(bmpxDeleteShape(shape), 0) << "0 also when it succeeded";
    EXPECT_EQ(bmpxFreeShapeHandle(shape), 1);
}

TEST_F(Shapes, MasksAreTheParticlesAsNumpyDrawsThem)
{
    const std::string particles = pixtest::bytesOf(binary);
    const struct {
        BOOL invert;
        RECT region;  // left -1: the whole source
    } cases[] = {{FALSE, {-1, 0, 0, 0}}, {TRUE, {-1, 0, 0, 0}}, {FALSE, {4, 2, 25, 17}}, {TRUE, {4, 2, 25, 17}}};
    // Whole image and region, each plain and inverted. The inverted region checks that only pixels
    // inside the region are turned round.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "invert " << c.invert << ", region left " << c.region.left);
        // A size and depth that fit no case, so the call has to give the destination its new size
        // and type by itself.
        const WORD destination = imgAlloc(3, 3, 3);
        // The region is combined with the source's buffer number, so it is the source argument
        // that limits the mask.
        DWORD from = source;
        if (c.region.left >= 0)
            from |= pixtest::region(c.region.left, c.region.top, c.region.right, c.region.bottom);
        ASSERT_NE(bmpxCreateShapeMask(shape, from, destination, c.invert), 0);
        EXPECT_EQ(bmpGetType(destination), KPX_TYPE_BINARY);
        const auto expected = reference(sized("mask", {c.invert, int(c.region.left), int(c.region.top),
                                                       int(c.region.right), int(c.region.bottom)}),
                                        particles);
        // The comparison includes the number of values, so a mask of another area fails even if
        // its pixels look right.
        EXPECT_EQ(valuesOf(destination), flattened(expected));
    }
}

TEST_F(Shapes, TheRectangleIsCutToTheClipImage)
{
    // Smaller than the shape's image both ways, 30 x 20 against 36 x 24.
    const WORD smaller = imgAlloc(30, 20, 1);
    const auto expected = reference(sized("rect", {30, 20}), pixtest::bytesOf(binary));
    // The script answers with two lines, the whole rectangle first and the cut one second, and
    // both are indexed below.
    ASSERT_EQ(expected.size(), 2u);
    RECT whole{}, cut{};
    // 0xFFFF stands for no clip image, so this is the shape's full rectangle.
    ASSERT_EQ(bmpxGetShapeRect(shape, &whole, 0xFFFF), 1);
    ASSERT_EQ(bmpxGetShapeRect(shape, &cut, smaller), 1);
    EXPECT_EQ((std::vector<int64_t>{whole.left, whole.top, whole.right, whole.bottom}), expected[0]);
    EXPECT_EQ((std::vector<int64_t>{cut.left, cut.top, cut.right, cut.bottom}), expected[1]);
    // Without this check the test could pass with a shape that lies wholly inside the smaller
    // image and is never cut.
    EXPECT_NE(whole.right, cut.right) << "the disc reaches past the smaller image";
}

TEST_F(Shapes, CopiesTheSourceUnderTheMovedShapeAsNumpyDoes)
{
    const WORD destination = pixtest::makeImage(kWidth, kHeight, 1, KPX_TYPE_MONO, [](int, int) { return 50; });
    // Must be taken before the copy, since the script needs the destination as it was to work out
    // the pixels outside the shape, which keep their 50.
    const std::string before = imagesOf({binary, source, destination});
    ASSERT_EQ(bmpxSetShapeTranslation(shape, 3, -2), 1);
    ASSERT_NE(bmpxCopyShapePixels(shape, source, destination, FALSE, FALSE), 0);
    EXPECT_EQ(valuesOf(destination), flattened(reference(sized("copy", {3, -2}), before)));

    // Three bytes per pixel against the source's one. The copy must answer 0 and leave the
    // destination as it is.
    const WORD colour = imgAlloc(kWidth, kHeight, 3);
    const std::string untouched = pixtest::bytesOf(colour);
    EXPECT_EQ(bmpxCopyShapePixels(shape, source, colour, FALSE, FALSE), 0) << "other bytes per pixel";
    EXPECT_EQ(pixtest::bytesOf(colour), untouched);
}

// The context is the answer itself, so the caller chooses between OK and Cancel. The caption shows
// that it was the border dialog that opened.
int answerBorder(HWND dialog, void* answer)
{
    char caption[64] = "";
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Define Border");
    return *static_cast<int*>(answer);
}

TEST_F(Shapes, ACopyWithItsBorderDialogIsKeptOnOkOnly)
{
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        // A new destination in each turn, so the OK case does not start from what the cancelled
        // one left.
        const WORD destination = pixtest::makeImage(kWidth, kHeight, 1, KPX_TYPE_MONO, [](int, int) { return 50; });
        const std::string before = imagesOf({binary, source, destination});
        ASSERT_EQ(bmpxSetShapeTranslation(shape, 1, 1), 1);
        winSetModalDialogHandler(&answerBorder, &answer);
        const int copied = bmpxCopyShapePixels(shape, source, destination, FALSE, TRUE);
        // Removed at once, because the handler's context is the loop variable.
        winSetModalDialogHandler(nullptr, nullptr);
        if (answer == IDCANCEL) {
            EXPECT_EQ(copied, 0);
            // The string holds three images of equal size, so the destination is its last third:
            // of 3 x 864 = 2592 bytes those from 1728 on. Cancel must leave exactly these.
            EXPECT_EQ(pixtest::bytesOf(destination), before.substr(2 * before.size() / 3));
        } else {
            EXPECT_EQ(copied, 1);
            EXPECT_EQ(valuesOf(destination), flattened(reference(sized("copy", {1, 1}), before)));
        }
        imgFree(destination);
    }
}

TEST_F(Shapes, CropsTheShapesRectangleAsNumpyDoes)
{
    const struct {
        const char* name;
        std::function<int(WORD)> crop;
        // The value the script puts inside the shape: -1 keeps the source's pixels, 200 is the
        // fill colour set below.
        int foreground;
    } cases[] = {
        {"bmpxCropPixels", [&](WORD d) { return bmpxCropPixels(shape, source, d); }, -1},
        {"bmpxCropShape", [&](WORD d) { return bmpxCropShape(shape, source, d); }, 200},
    };
    // Fill colour 200, background colour 7. Both crops get 7 outside the shape, but only
    // bmpxCropShape uses the 200.
    ASSERT_EQ(bmpxSetShapeColors(shape, 200, 7), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A translation that is not set is taken as none.
        ASSERT_EQ(bmpxSetShapeTranslation(shape, 0x7FFFFFFF, 4), 1);
        const WORD destination = imgAlloc(2, 2, 1);
        ASSERT_EQ(c.crop(destination), 1);
        const auto expected = reference(sized("crop", {7, c.foreground}), imagesOf({binary, source}));
        WORD width = 0, height = 0;
        bmpGetDimension(destination, &width, &height);
        // The first line of the answer is the size, to which the 2 x 2 destination must have been
        // brought.
        EXPECT_EQ((std::vector<int64_t>{width, height}), expected[0]);
        EXPECT_EQ(valuesOf(destination), flattened(expected, 1));
        EXPECT_EQ(imgGetInstance(destination), imgGetInstance(source) + 1);
    }
}

TEST_F(Shapes, InvertingGivesTheComplementsRegionsAsScipyLabelsThem)
{
    const WORD destination = imgAlloc(4, 4, 1);
    ASSERT_NE(bmpxInvertShape(shape, destination), 0);
    const auto counts = reference(sized("components", {}), pixtest::bytesOf(binary));
    // The inverted shape is delivered as a detection in the destination, so its particle count can
    // be compared with the number of regions SciPy labels in the complement.
    EXPECT_EQ(orvGetParticleCount(destination), counts[0][1]);

    // A second shape made from the inverted detection. Its plain mask must equal the inverted mask
    // of the first shape, which checks the regions pixel by pixel and not only by their number.
    HBMPXSHAPE inverted = bmpxAllocShapeHandle();
    ASSERT_EQ(bmpxInitShape(inverted, destination), 1);
    const WORD mask = imgAlloc(4, 4, 1);
    ASSERT_NE(bmpxCreateShapeMask(inverted, source, mask, FALSE), 0);
    EXPECT_EQ(valuesOf(mask), flattened(reference(sized("mask", {1, -1, 0, 0, 0}), pixtest::bytesOf(binary))));
    bmpxFreeShapeHandle(inverted);
}

TEST_F(Shapes, FillsWithoutADialogPaintTheShapeOrItsSurroundings)
{
    const WORD target = imgAlloc(kWidth, kHeight, 3);
    // Each pixel holds its own column number, so in the check below the expected source pixel is
    // simply x.
    const WORD colourSource = pixtest::makeImage(kWidth, kHeight, 3, KPX_TYPE_RGB, [](int x, int) { return x; });
    const auto inside = flattened(reference(sized("mask", {0, -1, 0, 0, 0}), pixtest::bytesOf(binary)));
    const struct {
        int mode;
        DWORD expectedInside, expectedOutside;  // -1: the source's pixel
    } cases[] = {{0, 0xFF0000, DWORD(-1)}, {1, DWORD(-1), 0xFF0000}};
    // Mode 0 paints the shape and keeps the source round it; mode 1 does the reverse.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // RGB() puts red in the lowest byte, while bmpReadPixel returns it in the highest of
        // three. The colour passed as 0x0000FF is therefore expected as 0xFF0000.
        DWORD red = RGB(255, 0, 0);
        ASSERT_EQ(dlgFillDetection(target, colourSource, &red, binary, c.mode, 0, 0, FALSE), 1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // A pixel has only 24 bits, so DWORD(-1) cannot be mistaken for a colour that is
                // really expected.
                const DWORD wanted = inside[size_t(y * kWidth + x)] ? c.expectedInside : c.expectedOutside;
                ASSERT_EQ(bmpReadPixel(target, x, y, 1), wanted == DWORD(-1) ? DWORD(x) : wanted)
                    << x << ", " << y;
            }
    }
}

// Answers the dialogs of a fill: the colour dialog gets the border dialog
// through "Bor&der..." (a width typed there, OK), then blue in its fields.
int answerFill(HWND dialog, void* seen)
{
    auto* captions = static_cast<std::vector<std::string>*>(seen);
    char caption[64] = "";
    GetWindowText(dialog, caption, sizeof caption);
    // Recorded in the order in which the dialogs open, so the test can check that the border
    // dialog came out of the colour dialog.
    captions->push_back(caption);
    // Only the border dialog has this control, so its presence tells the two dialogs apart.
    if (GetDlgItem(dialog, 1251)) {
        SetDlgItemText(dialog, 1251, "2");
        return IDOK;
    }
    // The border dialog opens inside this call and is answered by this same function, called a
    // second time. When SendMessage returns, the border is set and the colour dialog is still
    // open.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1256, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1256)));
    // Red, green and blue in that order: 0, 0 and 255 come back to the test as RGB(0, 0, 255).
    SetDlgItemInt(dialog, 706, 0, FALSE);
    SetDlgItemInt(dialog, 707, 0, FALSE);
    SetDlgItemInt(dialog, 708, 255, FALSE);
    SendMessage(dialog, WM_LBUTTONUP, 0, 0);
    return IDOK;
}

TEST_F(Shapes, AFillPicksItsColourLiveAndItsBorderThroughTheColourDialog)
{
    const WORD target = pixtest::makeImage(kWidth, kHeight, 3, KPX_TYPE_RGB, [](int, int) { return 0x101010; });
    std::vector<std::string> captions;
    winSetModalDialogHandler(&answerFill, &captions);
    // Starts as red, so that blue afterwards can only have come from the dialog, through the
    // pointer.
    DWORD colour = RGB(255, 0, 0);
    tagBMPX_BORDER border{};
    bmpxInitBorder(&border);
    const int result = dlgFillDetectionEx(target, source, &colour, binary, 0, 0, 0, &border, 0x101010, TRUE);
    winSetModalDialogHandler(nullptr, nullptr);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(captions, (std::vector<std::string>{"Select Fill Color", "Define Border"}));
    EXPECT_EQ(colour, RGB(0, 0, 255));
    EXPECT_EQ(border.width, 2u) << "the border edited in the colour dialog comes back";
    // Blue is the lowest byte of a read pixel, though it is the highest of the three in the value
    // RGB() makes.
    EXPECT_EQ(bmpReadPixel(target, 6, 5, 1), 0x0000FFu) << "blue, three pixels inside the rectangle";
    EXPECT_EQ(bmpReadPixel(target, 0, 0, 1), 0x101010u) << "the background colour round the shape";
    // A pixel on the rim, where the border of width 2 mixes both colours. Its blue must lie
    // strictly between the background's 16 and the full 255; the exact value depends on the
    // border's profile and is left open.
    const DWORD edge = bmpReadPixel(target, 2, 5, 1);
    EXPECT_GT(edge & 0xFF, 0x10u) << "the shape's edge blends blue into the background";
    EXPECT_LT(edge & 0xFF, 0xFFu);
}

// Read with crudini and not with the library, so a mistake shared by saving and loading cannot
// hide. The tool ends its output with a line break, which the expected text includes.
std::string storedBorder()
{
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto read = orvtest::runTool("crudini", {"--get", profile, "Shapes", "BorderData"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    return read.out;
}

TEST(ShapeBorder, TheProfileKeepsProfileWordWidthAndThirdValue)
{
    const tagBMPX_BORDER border{12, BMPX_BORDER_COSINE | BMPX_BORDER_REVERSE, 0.5};
    ASSERT_EQ(bmpxSaveBorder(&border), 1);
    // The profile word comes first although the record starts with the width. Its two joined flags
    // are 2147483648 + 4, written without a sign; as a signed number the text would be
    // -2147483644. The third value is written with six decimals.
    EXPECT_EQ(storedBorder(), "2147483652,12,0.500000\n");

    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    // Spaces round the commas are accepted. With a value missing, nothing is taken over: "8,3"
    // gives width 0 and the linear profile, not width 3 with an exponential one.
    const struct {
        const char* text;
        tagBMPX_BORDER expected;
    } cases[] = {
        {"8,3,2.5", {3, BMPX_BORDER_EXPONENTIAL, 2.5}},
        {"2 , 40 , 0", {40, BMPX_BORDER_SINE, 0.0}},
        {"8,3", {0, BMPX_BORDER_LINEAR, 0.0}},
        {"wide", {0, BMPX_BORDER_LINEAR, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto written = orvtest::runTool("crudini", {"--set", profile, "Shapes", "BorderData", c.text});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        // Filled with values that no case expects, so the defaults must really have been written
        // for the unreadable texts.
        tagBMPX_BORDER loaded{99, 99, 9.0};
        // The answer is 1 for unreadable text too, so a caller cannot tell from it whether a
        // stored border was found or the defaults were used.
        ASSERT_EQ(bmpxLoadBorder(&loaded), 1);
        EXPECT_EQ(loaded.width, c.expected.width);
        EXPECT_EQ(loaded.profile, c.expected.profile);
        EXPECT_EQ(loaded.third, c.expected.third);
    }
}

}  // namespace shapes_test
