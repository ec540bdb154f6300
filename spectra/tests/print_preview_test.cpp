// Pictures of a spectrum for other windows: a dialog item's preview with
// its frame and shadow, the file-open preview of spectrum files (load,
// paint, release; a file that is no spectrum), and the image manager's
// print request, drag copy and overlay drop of graph items.
#include "spectra_fixture.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../../host/tests/emsa_spectrum.h"
#include "gallery_tab.h"
#include "dialog_driver.h"
#include "helpers.h"
#include "module.h"
#include "print.h"
#include "printer_folder.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// What the test window draws when it paints, after its own painting.
std::function<void(HWND)> g_onPaint;

LRESULT CALLBACK paintingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    RECT all;
    GetClientRect(window, &all);
    FillRect(ps.hdc, &all, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(window, &ps);
    if (g_onPaint) g_onPaint(window);
    return 0;
}

class Pictures : public SpectraFixture {
protected:
    void TearDown() override {
        g_onPaint = nullptr;
        SpectraFixture::TearDown();
    }
    // A window standing in for a dialog, with a child item 500, that draws
    // `onPaint` whenever it paints.
    HWND makeDialog(std::function<void(HWND)> onPaint) {
        g_onPaint = std::move(onPaint);
        WNDCLASS c{};
        c.lpfnWndProc = &paintingWindow;
        c.lpszClassName = "PrintPreviewTest";
        RegisterClass(&c);
        HWND dialog = CreateWindow("PrintPreviewTest", "Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
        CreateWindow("STATIC", "", WS_CHILD, 40, 30, 160, 110, dialog, reinterpret_cast<HMENU>(500), nullptr, nullptr);
        return dialog;
    }
    // A preview record that loads a file of the test folder.
    tagMHFILEPREVIEW loadRecord(const char* file) const {
        tagMHFILEPREVIEW record{};
        record.nAction = 2;
        record.nDocType = 4;
        std::snprintf(record.szPath, sizeof record.szPath, "%s", path(file).c_str());
        return record;
    }
    QImage picture(HWND window) {
        const std::string png = path("window.png");
        EXPECT_TRUE(winRenderWindowToImage(window, png.c_str()));
        return QImage(QString::fromStdString(png));
    }
};

TEST_F(Pictures, DialogItemPictureWithFrameAndShadow) {
    start(20, true);  // pictures are drawn while the spectrum window exists
    std::vector<double> values(100);
    for (size_t i = 0; i < values.size(); ++i) values[i] = double(i % 20);
    fill(1, values);
    // A rectangle given in screen coordinates; the window is at the origin.
    HWND dialog = makeDialog([](HWND window) {
        RECT r{20, 20, 220, 140};
        vurPaintDlgItem(1, window, 0, 1, 0x3, &r);
    });
    const QImage image = picture(dialog);
    ASSERT_FALSE(image.isNull());
    // The picture is 188 by 110, centred and moved 2 up and left for the shadow.
    const int left = 20 + 6 - 2, top = 20 + 5 - 2, right = left + 188, bottom = top + 110;
    EXPECT_EQ(image.pixel(left - 1, top + 50), qRgb(0, 0, 0)) << "frame left";
    EXPECT_EQ(image.pixel(right, top + 50), qRgb(0, 0, 0)) << "frame right";
    EXPECT_EQ(image.pixel(left + 50, bottom), qRgb(0, 0, 0)) << "frame bottom";
    EXPECT_EQ(image.pixel(right + 3, top + 50), qRgb(128, 128, 128)) << "shadow on the right";
    EXPECT_EQ(image.pixel(left + 50, bottom + 3), qRgb(128, 128, 128)) << "shadow below";
    EXPECT_NE(image.pixel(right + 3, top + 1), qRgb(128, 128, 128)) << "the shadow starts 3 below the top";
    int red = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 50) << "the curve";
    DestroyWindow(dialog);
}

TEST_F(Pictures, DialogItemWithoutPicture) {
    start();
    fill(1, {1, 2, 3});
    // An empty slot, slot 0xFFFF and a missing rectangle paint no picture.
    HWND dialog = makeDialog([](HWND window) {
        for (WORD number : {WORD(3), WORD(0xFFFF)}) vurPaintDlgItem(number, window, 500, 1, 1, nullptr);
        vurPaintDlgItem(1, window, 0, 1, 1, nullptr);
    });
    const QImage image = picture(dialog);
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) black += image.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(black, 0);
    DestroyWindow(dialog);
}

TEST_F(Pictures, FilePreviewLoadsPaintsAndReleases) {
    start(20, true);
    const WORD spare = 21;
    hosttest::writeCopperSpectrum(path("copper.msa"));
    tagMHFILEPREVIEW record = loadRecord("copper.msa");
    ASSERT_EQ(vurOnFilePreview(&record), 1u);
    EXPECT_EQ(record.nAvailable, 1u);
    EXPECT_EQ(record.wSlot, spare);
    EXPECT_STREQ(slot(spare).header.title, "Copper L");
    char text[512];
    PreviewGetDescriptionText(record.pDescription, text, sizeof text);
    EXPECT_EQ(std::string(text).substr(0, 16), "File:\tcopper.msa");
    EXPECT_NE(std::string(text).find("\n-\nChannels:\t64\n"), std::string::npos) << text;
    EXPECT_EQ(slot(1).inUse, 0u) << "the visible slots stay as they were";

    record.nAction = 1;
    DWORD painted = 0;
    HWND window = makeDialog([&](HWND w) {
        record.hWnd = w;
        record.hDC = GetDC(w);
        painted = vurOnFilePreview(&record);
        ReleaseDC(w, record.hDC);
    });
    const QImage image = picture(window);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(painted, 1u);
    EXPECT_GT(red, 50) << "the spectrum painted";
    DestroyWindow(window);

    record.nAction = 4;
    EXPECT_EQ(vurOnFilePreview(&record), 1u);
    EXPECT_EQ(slot(spare).inUse, 0u);
    PreviewDeleteDescription(&record.pDescription);
}

TEST_F(Pictures, FilePreviewOfAFileThatIsNoSpectrum) {
    start();
    const WORD spare = 21;
    hosttest::writeCopperSpectrum(path("copper.msa"));
    tagMHFILEPREVIEW record = loadRecord("copper.msa");
    ASSERT_EQ(vurOnFilePreview(&record), 1u);
    // A file of another type, and a damaged spectrum file, leave the
    // previewed spectrum in the spare slot.
    write(path("notes.txt"), "not a spectrum\n");
    write(path("broken.msa"), "#FORMAT : EMSA/MAS Spectral Data File\r\n#NPOINTS : 99999999\r\n");
    for (const char* file : {"notes.txt", "broken.msa", "missing.msa"}) {
        tagMHFILEPREVIEW other = loadRecord(file);
        EXPECT_EQ(vurOnFilePreview(&other), 2u) << file;
        EXPECT_EQ(other.nAvailable, 0u);
        EXPECT_EQ(other.pDescription, nullptr);
        EXPECT_STREQ(slot(spare).header.title, "Copper L") << file;
    }
    EXPECT_TRUE(messages.empty());
    // Other document types are passed on.
    record.nDocType = 1;
    EXPECT_EQ(vurOnFilePreview(&record), 0u);
    PreviewDeleteDescription(&record.pDescription);
}

class GalleryActions : public SpectraFixture {
protected:
    std::unique_ptr<PrinterFolder> folder = std::make_unique<PrinterFolder>();
    static LRESULT action(UINT code, WORD origin, WORD first, WORD second = 0) {
        const DWORD packed = origin | (static_cast<DWORD>(first & 0xFF) << 16) | (static_cast<DWORD>(second) << 24);
        return vurGalleryNotify(nullptr, WM_TBNOTIFY, code, static_cast<LPARAM>(packed));
    }
};

TEST_F(GalleryActions, PrintRequestPrintsTheSelection) {
    start();
    fill(1, {1, 2, 3}, 0, 1, "One");
    fill(2, {4, 5, 6}, 0, 1, "Two");
    fill(3, {7, 8, 9}, 0, 1, "Three");
    action(1002, 5, 3);
    EXPECT_TRUE(fs::exists(orvtest::tempDir() / "Three.pdf"));
    EXPECT_FALSE(fs::exists(orvtest::tempDir() / "One.pdf"));
    for (WORD n : {1, 2}) vurSetSelection(n, TRUE);
    action(1002, 5, 3);
    EXPECT_TRUE(fs::exists(orvtest::tempDir() / "One.pdf"));
    EXPECT_TRUE(fs::exists(orvtest::tempDir() / "Two.pdf"));
    EXPECT_EQ(spectra::module().documentSlot, 0xFFFF) << "the command slot is given back";
}

TEST_F(GalleryActions, DeclinedDragCopyMovesOnToTheNextSource) {
    appWriteProfileInt("Spectra", "Options", 2, 0);  // ask before copying
    start();
    fill(1, {1, 2, 3}, 0, 1, "One");
    fill(2, {4, 5}, 0, 1, "Two");
    fill(3, {6, 7}, 0, 1, "Three");
    for (WORD n : {1, 2, 3}) vurSetSelection(n, TRUE);
    answers = {IDNO, IDYES, IDYES};
    action(TBN_ITEM, 5, 1, 6);
    EXPECT_STREQ(slot(6).header.title, "Two") << "One declined: Two takes the target";
    EXPECT_STREQ(slot(7).header.title, "Three");
    EXPECT_EQ(slot(8).inUse, 0u);
    EXPECT_EQ(boxes.size(), 3u) << "each source asked once";
}

TEST_F(GalleryActions, GraphDroppedOnTheActiveOneOpensTheOverlayDialog) {
    start(20, true);
    fill(1, {1, 2, 3, 4}, 0, 1, "Active");
    fill(2, {4, 3, 2, 1}, 0, 1, "Dropped");
    activate(1);
    bool shown = false;
    spectratest::pressWhenShown(IDCANCEL, [&](HWND) { shown = true; });
    action(TBN_FOREIGNDROP, 5, 2);
    EXPECT_TRUE(shown) << "the overlay position dialog";
    EXPECT_TRUE(messages.empty());

    // A write-protected active spectrum gets no overlay: the user is warned.
    recordMessages();
    page->item(1).protection = 1;
    action(TBN_FOREIGNDROP, 5, 2);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(slot(1).overlays[0].slotIndex, -1);
}

}  // namespace
