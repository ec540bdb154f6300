// Images dragged out of the image manager and records dragged out of the
// image database window onto a report page with the mouse, as a person
// does it: two images (a click and a Shift+click in the image manager) or
// two records (a click and a Ctrl+click in the gallery) dragged onto the
// first of two empty image frames fill that frame and the next one in
// reading order; one image dragged alone fills its frame alone. The report
// window shows each image's colour inside its frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <orvtest/orvtest.h>

#include "../archive_by_script.h"
#include "colour_pixels.h"
#include "desktop_session.h"
#include "framed_report.h"
#include "gallery_on_screen.h"

namespace {

namespace fs = std::filesystem;

// The image manager's rows: their height, and the colour of the badge
// that marks the current item.
constexpr int kManagerRowHeight = 36;
constexpr COLORREF kCurrentBadge = RGB(255, 240, 120);

// The page's markers (filled squares in two colours of their own) and its
// frames, in tenths of a millimetre: the first frame lies higher than the
// second, so the second follows it in reading order.
constexpr COLORREF kTopMarker = RGB(0, 200, 200), kBottomMarker = RGB(250, 150, 0);
const CRect kTopMarkerRect(50, 50, 150, 150), kBottomMarkerRect(1900, 2700, 2000, 2800);
const CRect kFirstFrame(200, 200, 1300, 1400), kSecondFrame(1000, 1500, 2000, 2600);

constexpr desktop::Colour kRedImage{220, 40, 60, 24}, kBlueImage{40, 60, 220, 24};
// The images of the two records of the image database.
constexpr desktop::Colour kRecordRed{255, 0, 0, 24}, kRecordGreen{0, 160, 0, 24};

CODRectComponent* marker(const CRect& rect, COLORREF colour) {
    auto* square = new CODRectComponent(rect);
    auto* fill = new CODFillProperties;
    fill->m_color = colour;
    square->AddProperty(fill);
    return square;
}

bool addFrame(CZylReportModel& model, const CRect& rect, const char* name) {
    auto frame = std::make_unique<CZylReportImage>();
    frame->CreateParts(rect.left, rect.top, rect.right, rect.bottom);
    frame->SetName(name);
    return model.InsertComponent(static_cast<CODComponent*>(frame.release())) != 0;
}

// The page as the screen shows it: from the two markers' boxes, where a
// page point lies on the screen.
struct PageOnScreen {
    double originX = 0, originY = 0, scaleX = 0, scaleY = 0;
    desktop::Geometry map(const CRect& r) const {
        const int left = int(originX + r.left * scaleX), top = int(originY + r.top * scaleY);
        return {left, top, int(r.Width() * scaleX), int(r.Height() * scaleY)};
    }
};

// The box of the pixels of one colour in a screenshot: "x y w h", or "".
std::string colourBox(const fs::path& shot, COLORREF colour) {
    const auto r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\n"
         "im = Image.open(sys.argv[1]).convert('RGB')\n"
         "want = tuple(map(int, sys.argv[2:5]))\n"
         "w, h = im.size\npx = im.load()\n"
         "pts = [(x, y) for y in range(0, h) for x in range(0, w) "
         "if all(abs(a - b) <= 8 for a, b in zip(px[x, y], want))]\n"
         "if pts:\n"
         "    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]\n"
         "    print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)\n",
         shot.string(), std::to_string(GetRValue(colour)), std::to_string(GetGValue(colour)),
         std::to_string(GetBValue(colour))});
    return r.out;
}

// How many pixels of the area of a screenshot show the colour.
int pixelsIn(const fs::path& shot, const desktop::Geometry& area, const desktop::Colour& colour) {
    return desktop::colourPixelsIn({shot.string(), std::to_string(area.x), std::to_string(area.y),
                                    std::to_string(area.width), std::to_string(area.height)},
                                   colour);
}

class ReportDropOnDesktop : public desktop::DesktopTest {
protected:
    // The page found on the screen by its two markers.
    bool findPage(PageOnScreen& page) {
        // Both markers shown, at the same places in two pictures in a row
        // (the window may still be laid out anew).
        std::string top, bottom;
        const bool shown = desktop::waitFor([&] {
            const std::string lastTop = top, lastBottom = bottom;
            const fs::path shot = desktop::screenshot("drop-page");
            top = colourBox(shot, kTopMarker);
            bottom = colourBox(shot, kBottomMarker);
            return !top.empty() && !bottom.empty() && top == lastTop && bottom == lastBottom;
        });
        if (!shown) return false;
        std::istringstream a(top), b(bottom);
        int ax = 0, ay = 0, aw = 0, ah = 0, bx = 0, by = 0, bw = 0, bh = 0;
        a >> ax >> ay >> aw >> ah;
        b >> bx >> by >> bw >> bh;
        page.scaleX = double(bx - ax) / (kBottomMarkerRect.left - kTopMarkerRect.left);
        page.scaleY = double(by - ay) / (kBottomMarkerRect.top - kTopMarkerRect.top);
        page.originX = ax - kTopMarkerRect.left * page.scaleX;
        page.originY = ay - kTopMarkerRect.top * page.scaleY;
        return page.scaleX > 0 && page.scaleY > 0;
    }

    // The report with two empty frames, shown as a whole page when opened.
    void makeReport() {
        const std::string report = reptest::makeReport(
            (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir, "dropped",
            [](CZylReportModel& model) {
                model.InsertComponent(marker(kTopMarkerRect, kTopMarker));
                model.InsertComponent(marker(kBottomMarkerRect, kBottomMarker));
                return addFrame(model, kFirstFrame, "First") && addFrame(model, kSecondFrame, "Second");
            });
        ASSERT_FALSE(report.empty());
        desktop::writeReportProfile(dir, "DocumentAutoZ=1\n");
    }

    // The workbench started with the files, the report opened (and the
    // windows tiled when asked); its frames found on the screen, empty.
    void openReport(const std::vector<std::string>& files, bool tile) {
        main = desktop::startWorkbench(app, dir, files, {{"ORVANTIX_FILE_DIALOG", "own"}});
        ASSERT_FALSE(main.empty()) << app->errors();
        ASSERT_EQ(desktop::openFileByKeys(main, "dropped.zrd"), "") << app->errors();
        if (tile) {
            desktop::focus(main);
            desktop::keys({"alt+w", "t"});
        }
        PageOnScreen page;
        ASSERT_TRUE(findPage(page)) << app->errors();
        first = page.map(kFirstFrame);
        second = page.map(kSecondFrame);
        const fs::path before = desktop::screenshot("drop-before");
        for (const desktop::Colour& colour : {kRedImage, kBlueImage, kRecordRed, kRecordGreen}) {
            EXPECT_EQ(pixelsIn(before, first, colour), 0);
            EXPECT_EQ(pixelsIn(before, second, colour), 0);
        }
    }

    // The report open beside two images loaded (the second one current);
    // the image manager's rows found by the badge of the current item.
    void open() {
        makeReport();
        if (HasFatalFailure()) return;
        for (const auto& [name, colour] : {std::pair{"red.png", kRedImage}, std::pair{"blue.png", kBlueImage}}) {
            const auto made = orvtest::runTool(
                orvtest::kPython, {"-c",
                                   "import sys\nfrom PIL import Image\n"
                                   "Image.new('RGB', (64, 48), tuple(map(int, sys.argv[2:5]))).save(sys.argv[1])\n",
                                   (dir / name).string(), std::to_string(colour.red), std::to_string(colour.green),
                                   std::to_string(colour.blue)});
            ASSERT_EQ(made.exitCode, 0) << made.err;
        }
        openReport({(dir / "red.png").string(), (dir / "blue.png").string()}, false);
        if (HasFatalFailure()) return;
        std::istringstream badge(colourBox(desktop::screenshot("drop-manager"), kCurrentBadge));
        int badgeX = 0, badgeY = 0, badgeWidth = 0, badgeHeight = 0;
        ASSERT_TRUE(badge >> badgeX >> badgeY >> badgeWidth >> badgeHeight);
        rowX = badgeX + 80;
        secondRowY = badgeY + badgeHeight / 2;
        firstRowY = secondRowY - kManagerRowHeight;
    }

    // Waits until the frames show as many pixels of the colours as asked
    // (more than 500, or none); the counts go to `seen`.
    bool framesShow(const desktop::Colour& inFirst, bool firstFilled, const desktop::Colour& inSecond,
                    bool secondFilled, std::string& seen) {
        return desktop::waitFor([&] {
            const fs::path shot = desktop::screenshot("drop-after");
            const int a = pixelsIn(shot, first, inFirst), b = pixelsIn(shot, second, inSecond);
            seen = std::to_string(a) + " pixels of the first frame, " + std::to_string(b) + " of the second";
            return (firstFilled ? a > 500 : a == 0) && (secondFilled ? b > 500 : b == 0);
        });
    }

    std::string main;
    desktop::Geometry first, second;
    int rowX = 0, firstRowY = 0, secondRowY = 0;
};

TEST_F(ReportDropOnDesktop, TwoImagesDraggedFromTheImageManagerFillTwoEmptyFrames) {
    open();
    if (HasFatalFailure()) return;
    // Both images selected: the first clicked, the second Shift+clicked;
    // the first dragged onto the first frame.
    desktop::clickAt(rowX, firstRowY);
    desktop::xdotool({"keydown", "shift"});
    desktop::clickAt(rowX, secondRowY);
    desktop::xdotool({"keyup", "shift"});
    desktop::drag(rowX, firstRowY, first.x + first.width / 2, first.y + first.height / 2);
    std::string seen;
    EXPECT_TRUE(framesShow(kRedImage, true, kBlueImage, true, seen)) << seen << "\n" << app->errors();
    EXPECT_TRUE(framesShow(kBlueImage, false, kRedImage, false, seen)) << seen;
}

TEST_F(ReportDropOnDesktop, OneImageDraggedOntoAFrameFillsThatFrameAlone) {
    open();
    if (HasFatalFailure()) return;
    // The current image, selected alone, dragged onto the first frame.
    desktop::drag(rowX, secondRowY, first.x + first.width / 2, first.y + first.height / 2);
    std::string seen;
    EXPECT_TRUE(framesShow(kBlueImage, true, kBlueImage, false, seen)) << seen << "\n" << app->errors();
    EXPECT_TRUE(framesShow(kRedImage, false, kRedImage, false, seen)) << seen;
}

TEST_F(ReportDropOnDesktop, TwoRecordsDraggedFromTheImageDatabaseFillTwoEmptyFrames) {
    hosttest::makeRedGreenArchive(dir, "Drag");
    if (HasFatalFailure()) return;
    makeReport();
    if (HasFatalFailure()) return;
    openReport({(dir / "db" / "Drag.oar").string()}, true);
    if (HasFatalFailure()) return;
    // Both records selected in the gallery: the first clicked, the second
    // Ctrl+clicked; the first dragged onto the first frame.
    std::vector<arctest::GalleryCell> cells;
    ASSERT_TRUE(desktop::waitFor([&] {
        cells = desktop::galleryOnScreen(main, "drop-gallery");
        return cells.size() == 2;
    })) << desktop::describeCells(cells);
    desktop::clickAt(cells[0].centreX(), cells[0].centreY());
    desktop::xdotool({"keydown", "ctrl"});
    desktop::clickAt(cells[1].centreX(), cells[1].centreY());
    desktop::xdotool({"keyup", "ctrl"});
    ASSERT_TRUE(desktop::waitFor([&] {
        cells = desktop::galleryOnScreen(main, "drop-selected");
        return arctest::framedCells(cells) == std::vector<int>{0, 1};
    })) << desktop::describeCells(cells);
    desktop::drag(cells[0].centreX(), cells[0].centreY(), first.x + first.width / 2, first.y + first.height / 2);
    std::string seen;
    EXPECT_TRUE(framesShow(kRecordRed, true, kRecordGreen, true, seen)) << seen << "\n" << app->errors();
}

}  // namespace
