// Pictures turned by quarter turns and mirrored: every depth, odd widths,
// against numpy's rot90 and flips of the shown pixels and against
// ImageMagick's -rotate, -flip and -flop of the same BMP files.
#include "picture_blocks.h"
#include "picture_support.h"
#include "report_errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Two tables drive the tests: a turn pairs a call under test with the numpy expression and
// ImageMagick option that should match it, and a size gives width, height and depth. Each pairing
// is built, turned, written as a BMP and compared with the outside tool's result, so a wrong
// direction or a slipped row shows as differing pixels. The last tests cover angles that yield no
// picture and blocks that raise errors. A turn returns a block of its own, freed separately from
// the source.
struct Turn {
    const char* name;
    std::function<HGLOBAL(HGLOBAL)> apply;
    const char* numpy;   // of `a`, the shown pixels
    const char* magick;  // ImageMagick's operation
    bool turnsAxes;
};

// Angles are tenths of a degree, clockwise when positive, while np.rot90 counts quarter turns
// counter-clockwise: 900 pairs with -1 and 2700 with 1. -900 ends where 2700 does, so the two
// share their expectations.
const Turn kTurns[] = {
    {"900", [](HGLOBAL b) { return repRotateDIB(b, 900); }, "np.rot90(a, -1)", "-rotate 90", true},
    {"1800", [](HGLOBAL b) { return repRotateDIB(b, 1800); }, "np.rot90(a, 2)", "-rotate 180", false},
    {"2700", [](HGLOBAL b) { return repRotateDIB(b, 2700); }, "np.rot90(a, 1)", "-rotate 270", true},
    {"-900", [](HGLOBAL b) { return repRotateDIB(b, -900); }, "np.rot90(a, 1)", "-rotate 270", true},
    {"-2700", [](HGLOBAL b) { return repRotateDIB(b, -2700); }, "np.rot90(a, -1)", "-rotate 90", true},
    {"left-right", [](HGLOBAL b) { return repMirrorDIB(b, TRUE); }, "a[:, ::-1]", "-flop", false},
    {"top-bottom", [](HGLOBAL b) { return repMirrorDIB(b, FALSE); }, "a[::-1]", "-flip", false},
};

struct Size {
    int width, height, bits;
};

// Odd widths, so that every depth's rows carry padding.
const Size kSizes[] = {{7, 5, 8}, {9, 4, 16}, {5, 7, 24}, {11, 3, 32}, {13, 6, 4}, {19, 5, 1}};

TEST(PictureTurns, ShownPixelsAsNumpyTurnsThem)
{
    std::string script = pictest::kReadPicture;
    script += "bad = []\n";
    for (const Size& size : kSizes) {
        HGLOBAL source = pictest::makePicture(size.width, size.height, size.bits);
        // Taken before the first turn, since one source serves every turn and a change by an early
        // one would spoil the later comparisons.
        const std::string before = pictest::bytesOf(source);
        const std::string sourceName = "source" + std::to_string(size.bits) + ".bmp";
        pictest::writeBmp(source, sourceName);
        for (const Turn& turn : kTurns) {
            SCOPED_TRACE(std::to_string(size.bits) + " bits, " + turn.name);
            HGLOBAL turned = turn.apply(source);
            ASSERT_NE(turned, nullptr);
            const BITMAPINFOHEADER header = pictest::headerOf(turned);
            const bool turnsAxes = turn.turnsAxes;
            EXPECT_EQ(header.biWidth, turnsAxes ? size.height : size.width);
            // The height must also stay positive, so the turned rows are still stored bottom-up.
            EXPECT_EQ(header.biHeight, turnsAxes ? size.width : size.height);
            // Header, colour table, then padded rows: 5 x 7 at 24 bits turns into 7 x 5, whose
            // 21-byte rows take 24 bytes, 120 in all.
            EXPECT_EQ(GlobalSize(turned), 40 + 4 * pictest::tableEntries(size.bits) +
                                              pictest::rowBytesOf(header.biWidth, size.bits) * size_t(header.biHeight));
            // Depth and turn keep the names distinct; the files must last until the script reads
            // them after the loops.
            const std::string name = "turned" + std::to_string(size.bits) + "_" + turn.name + ".bmp";
            pictest::writeBmp(turned, name);
            script += "a = picture('" + sourceName + "')\nb = picture('" + name + "')\n";
            script += "if not np.array_equal(" + std::string(turn.numpy) + ", b): bad.append('" + name + "')\n";
            GlobalFree(turned);
        }
        EXPECT_EQ(pictest::bytesOf(source), before) << "the source stays as it was";
        GlobalFree(source);
    }
    script += "print(' '.join(bad))\n";
    // With no mismatch the joined list is empty and print leaves only its newline.
    EXPECT_EQ(pictest::python(script), "\n");
}

TEST(PictureTurns, AsImageMagickTurnsTheSameFiles)
{
    for (const Size& size : kSizes) {
        HGLOBAL source = pictest::makePicture(size.width, size.height, size.bits);
        const std::string sourceName = "source" + std::to_string(size.bits) + ".bmp";
        pictest::writeBmp(source, sourceName);
        for (const Turn& turn : kTurns) {
            SCOPED_TRACE(std::to_string(size.bits) + " bits, " + turn.name);
            HGLOBAL turned = turn.apply(source);
            ASSERT_NE(turned, nullptr);
            const std::string name = "turned" + std::to_string(size.bits) + "_" + turn.name + ".bmp";
            pictest::writeBmp(turned, name);
            GlobalFree(turned);
            std::vector<std::string> args{sourceName};
            std::string op = turn.magick;
            // The option and its value must be separate arguments: "-rotate 90" becomes two, while
            // "-flip" has no blank and passes whole.
            args.push_back(op.substr(0, op.find(' ')));
            if (op.find(' ') != std::string::npos)
                args.push_back(op.substr(op.find(' ') + 1));
            args.insert(args.end(), {"-depth", "8", "rgb:theirs.rgb"});
            const orvtest::ToolResult theirs = orvtest::runTool("convert", args);
            ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
            // Our file takes the same conversion to headerless 8-bit RGB, so only shown pixels are
            // compared, not BMP layout.
            const orvtest::ToolResult ours = orvtest::runTool("convert", {name, "-depth", "8", "rgb:ours.rgb"});
            ASSERT_EQ(ours.exitCode, 0) << ours.err;
            const std::string a = orvtest::readFile(orvtest::tempDir() / "theirs.rgb");
            const std::string b = orvtest::readFile(orvtest::tempDir() / "ours.rgb");
            // Swapping the axes keeps the area, so one formula fits every turn; it also stops two
            // empty outputs from passing as equal.
            EXPECT_EQ(a.size(), size_t(size.width) * size_t(size.height) * 3);
            EXPECT_TRUE(a == b) << "ImageMagick's pixels differ";
        }
        GlobalFree(source);
    }
}

TEST(PictureTurns, WholeAndUnknownTurnsMakeNoPicture)
{
    HGLOBAL source = pictest::makePicture(5, 3, 24);
    // 901 shows that angles are not rounded to the nearest quarter turn.
    for (int angle : {0, 3600, -3600, 450, 901})
        EXPECT_EQ(repRotateDIB(source, angle), nullptr) << angle;
    EXPECT_EQ(repRotateDIB(nullptr, 900), nullptr);
    GlobalFree(source);
}

// A picture whose header announces more than its block holds.
HGLOBAL damagedPicture()
{
    HGLOBAL block = pictest::makePicture(5, 3, 24);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    // Three 16-byte rows are present, 48 bytes, but 30000 would need 480000.
    header->biHeight = 30000;
    GlobalUnlock(block);
    return block;
}

TEST(PictureTurns, UnreadablePicturesRaiseTheirErrors)
{
    const struct {
        const char* name;
        // The last case ignores the block it is handed and passes null, which raises an error here
        // although repRotateDIB answers null with null.
        std::function<void(HGLOBAL)> work;
        unsigned error;
        LONG location;
    } cases[] = {
        {"turn", [](HGLOBAL b) { repRotateDIB(b, 900); }, 2514, 5020181},
        {"mirror", [](HGLOBAL b) { repMirrorDIB(b, TRUE); }, 2515, 5020201},
        {"mirror no block", [](HGLOBAL) { repMirrorDIB(nullptr, FALSE); }, 2515, 5020201},
    };
    for (const auto& c : cases) {
        HGLOBAL block = damagedPicture();
        bool raised = false;
        try {
            c.work(block);
        } catch (CZylException* e) {
            raised = true;
            // The number is added to a fixed base: 2514 is expected as 0xE12C09D2.
            EXPECT_EQ(e->GetErrorCode(), 0xE12C0000u + c.error) << c.name;
            EXPECT_EQ(e->GetErrorLocation(), c.location) << c.name;
            // Thrown as a pointer, the exception is released by its handler, after the last read
            // from it.
            e->Delete();
        }
        EXPECT_TRUE(raised) << c.name;
        // An error raised while the block is locked must still undo the lock.
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << c.name << ": left unlocked";
        GlobalFree(block);
    }
}

}  // namespace
