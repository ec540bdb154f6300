// Image > Alignment > Align Images through the whole workbench on two
// pictures Pillow wrote, the second the first moved: three point pairs
// queued for the focused view (a rectangle dragged round a spot of Src 2
// and confirmed, the spot clicked in Src), "Align..." pressed, OK after the
// second in which the dialog ignores it; the result saved and compared with
// the second picture by NumPy and scikit-image; the red-green output; the
// dialog rendered; greyed without two images.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "script_test.h"

namespace {

constexpr char kAlignImagesPictures[] = "host/tests/align_images_pictures.py";

class AlignImagesScript : public hosttest::PicturesScriptTest<kAlignImagesPictures> {
protected:
    // The pictures in buffers 1 and 2 as Src and Src 2, Dest 5, the dialog
    // open and three pairs queued (Src 2 is Src moved by (4, 3)).
    static std::string aligned() {
        std::string script =
            "grid 1 1\n"
            "open first.png\n"
            "open second.png\n"
            "call zylbase opSetSource 1\n"
            "call zylbase opSetSource2 2\n"
            "call zylbase opSetDest 5\n"
            "choose \"Image > Alignment > Align Images...\"\n";
        for (const auto [x, y] : {std::pair{36, 36}, std::pair{92, 40}, std::pair{40, 90}}) {
            std::ostringstream pair;
            pair << "viewmouse drag " << x - 14 << ' ' << y - 14 << ' ' << x + 14 << ' ' << y + 14 << "\n"
                 << "viewmouse click " << x << ' ' << y << " right\n"
                 << "viewmouse click " << x - 4 << ' ' << y - 3 << "\n";
            script += pair.str();
        }
        return script + "viewmouse click 1 1 middle\npress 1376\ntext 1386\n";
    }
    std::string saved(const std::string& name) const {
        return "call zylbase imgSave 5 \"" + (dir / name).string() + "\" 0\n";
    }
    // The numbers the pictures helper answers for `mode` on a saved file.
    std::vector<double> answer(const std::string& mode, const std::string& name) const {
        const auto asked = pictures({mode, (dir / name).string()});
        EXPECT_EQ(asked.exitCode, 0) << asked.err;
        std::istringstream words(asked.out);
        std::vector<double> values;
        for (double v = 0; words >> v;) values.push_back(v);
        return values;
    }
};

TEST_F(AlignImagesScript, PairsByMouseThenAlignAndOkPutTheAlignedImageIntoDest) {
    const auto r = run(aligned() +
                       "render dialog.png \"Align Images\"\n"
                       "wait 1100\n"
                       "press 1\n" +
                       saved("aligned.tif") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("%\""), std::string::npos) << "the best correlation in percent: " << r.out;
    // Largest difference, then the shift left (y, x).
    EXPECT_EQ(answer("compare", "aligned.tif"), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(std::filesystem::exists(dir / "dialog.png"));
}

TEST_F(AlignImagesScript, RedGreenOutputPutsTheAlignedSrcInRedAndSrc2InGreen) {
    const auto r = run(aligned() +
                       "press 1379\n"
                       "wait 1100\n"
                       "press 1\n" +
                       saved("redgreen.tif") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Largest differences of red and green from Src 2.
    EXPECT_EQ(answer("redgreen", "redgreen.tif"), (std::vector<double>{0, 0}));
}

TEST_F(AlignImagesScript, GreyedWithoutTwoImages) {
    const auto r =
        run("open first.png\n"
            "call zylbase opSetSource 1\n"
            "call zylbase opSetSource2 1\n"
            "choose \"Image > Alignment > Align Images...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

}  // namespace
