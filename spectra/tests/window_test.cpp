// The module in a running application: its templates and spectrum window,
// the document reading and writing by extension, the drawn graph, the
// information sheet and the table commands.
#include "spectra_fixture.h"

#include <afx/document.h>

#include <QImage>

#include <cstring>

#include "commands.h"
#include "dialog_driver.h"
#include "files.h"
#include "helpers.h"
#include "hosa/records.h"
#include "module.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/file_types.h"
#include "zylmain/documents.h"
#include "zylsheet/zylsheet.h"
#include "zylutil/profile.h"

namespace {

// The cases start the spectrum module inside a running application and work it from outside:
// documents are opened and saved by file name, commands and calls are run, and the slots, window
// pixels, message boxes and return values are then checked. Modal dialogs and boxes are answered
// by presses and answers queued beforehand, so the queueing has to come first. Most cases load
// this text, whose eight values lie at x = 180 + channel, so channel 3 holds 8 at 183 and the
// last, channel 7, holds 6 at 187.
const char* kEmsa =
    "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE       : Boron\r\n"
    "#NPOINTS     : 8.\r\n#XUNITS      : eV\r\n#YUNITS      : counts\r\n#DATATYPE    : Y\r\n"
    "#XPERCHAN    : 1.0\r\n#OFFSET      : 180.0\r\n#SPECTRUM    :\r\n1, 5, 2, 8, 3, 9, 4, 6\r\n";

class Window : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        appWriteProfileInt("Spectra", "Iconic", 0, 0);
        mainFrame->ShowWindow(SW_SHOWNORMAL);
        start(20, true);
        write(path("boron.msa"), kEmsa);
    }

    // Goes through the application's document manager, so the template is chosen from the file
    // name; a refused load comes back as null.
    CDocument* open(const std::string& file) { return app->m_pDocManager->OpenDocumentFile(file.c_str()); }

    // Red pixels in a picture of a window.
    static int redPixels(HWND window, const std::string& png) {
        // The -1 makes a failed rendering fall below any pixel threshold a caller expects.
        if (!winRenderWindowToImage(window, png.c_str())) return -1;
        QImage picture(QString::fromStdString(png));
        int red = 0;
        // Each comparison adds 0 or 1, and only pure opaque red counts; blended edge pixels of a
        // line do not.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
        return red;
    }
};

}  // namespace

TEST_F(Window, TemplatesWindowAndFileTypes) {
    spectra::ModuleState& m = spectra::module();
    ASSERT_EQ(m.templates.size(), 6u);
    ASSERT_NE(m.frame, nullptr);
    EXPECT_EQ(docGetType(m.frame->m_hWnd), DOCTYPE_SPECTRUM);
    EXPECT_EQ(sysGetFileType("a.MSA"), 202);
    EXPECT_EQ(sysGetFileType("a.dtx"), 226);
    char* filter = sysGetGroupFilterString(0x14000C0);
    ASSERT_NE(filter, nullptr);
    // rfind with position 0 tests for a prefix only, so whatever follows this entry in the filter
    // is left open.
    EXPECT_EQ(std::string(filter).rfind("Spectra (*.ovs;*.ovo;*.ovt;*.msa;*.ems;*.dtx)", 0), 0u) << filter;
    // The filter string is the caller's to free.
    std::free(filter);
}

TEST_F(Window, OpenDrawSaveAndExport) {
    CDocument* doc = open(path("boron.msa"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(slot(1).inUse, 1u);
    EXPECT_EQ(slot(1).values[3], 8);
    EXPECT_EQ(doc->GetTitle(), "Boron (1), Spectra");
    EXPECT_EQ(page->item(1).title, "Boron");
    // Pending messages are dispatched before the picture is taken, so that it shows the window
    // after the load.
    drainQueue();
    HWND frame = spectra::module().frame->m_hWnd;
    EXPECT_GT(redPixels(frame, path("frame.png")), 50) << "the curve is drawn";

    // Saved by the extension of the name, through the frame's sub-document.
    const std::string native = path("boron.ovs");
    ASSERT_TRUE(docSetPathName(frame, native.c_str(), 1));
    EXPECT_EQ(docSave(frame, FALSE, 1), 1u);
    // The length 4 is given explicitly and the comparison covers just the leading signature bytes,
    // not the rest of the native file.
    EXPECT_EQ(read(native).substr(0, 4), std::string("ZYL\x13", 4));
    EXPECT_EQ(slot(1).modified, 0u);
    const std::string table = path("boron.csv");
    ASSERT_TRUE(docSetPathName(frame, table.c_str(), 1));
    EXPECT_EQ(docSave(frame, FALSE, 1), 1u);
    // The ten characters are a first line with two empty cells, its line end, and the start of the
    // unit row "eV;counts", cut after "coun".
    EXPECT_EQ(read(table).substr(0, 10), ";\r\neV;coun");
    // The dated text is read only; an unknown extension is nobody's.
    ASSERT_TRUE(docSetPathName(frame, path("x.dtx").c_str(), 1));
    EXPECT_NE(docSave(frame, FALSE, 1), 1u);
    ASSERT_TRUE(docSetPathName(frame, path("x.zzz").c_str(), 1));
    EXPECT_NE(docSave(frame, FALSE, 1), 1u);

    // Opening the native file again reads it into the active slot.
    vurDelete(1);
    EXPECT_EQ(slot(1).inUse, 0u);
    ASSERT_NE(open(native), nullptr);
    EXPECT_EQ(slot(1).values[5], 9);
}

TEST_F(Window, MultipleLoadTargetsAndProtection) {
    sysSetMultiLoadBuffer(4);
    ASSERT_NE(open(path("boron.msa")), nullptr);
    EXPECT_EQ(slot(4).inUse, 1u) << "the slot the load named";
    EXPECT_EQ(slot(1).inUse, 0u);
    // With slot 4 empty again, inUse staying 0 below proves that the refused load wrote nothing.
    vurDelete(4);
    page->item(4).protection = 1;
    answers = {IDOK};
    write(path("boron2.msa"), kEmsa);  // a file the document does not hold open
    EXPECT_EQ(open(path("boron2.msa")), nullptr);
    EXPECT_EQ(slot(4).inUse, 0u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Operation not possible. The graph buffer 4 is write protected.");
    // The load target is set back so that it does not carry over into later loads in this process.
    sysSetMultiLoadBuffer(0);
}

TEST_F(Window, BitmapsAndMetafiles) {
    ASSERT_NE(open(path("boron.msa")), nullptr);
    INT w = 200, h = 150;
    // Width and height go in by address, and the loops below use them as the call leaves them.
    HBITMAP bitmap = vurGetBitmap(nullptr, 1, &w, &h);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    int red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) red += GetPixel(dc, x, y) == RGB(255, 0, 0);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_GT(red, 20);
    EXPECT_EQ(vurGetBitmap(nullptr, 22, &w, &h), nullptr);
    HENHMETAFILE metafile = vurCreateEnhanceMetaFile(0);
    ASSERT_NE(metafile, nullptr) << "index 0 is slot 1";
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    EXPECT_EQ(header.nDescription, 9u) << "\"Spectra\" and two terminators";
    DeleteEnhMetaFile(metafile);
    // This index counts from 0, unlike the slot number given to vurGetBitmap, so 5 means slot 6.
    EXPECT_EQ(vurCreateEnhanceMetaFile(5), nullptr) << "an empty slot";
}

namespace {

int g_pageCalls = 0;
// Called once when a sheet creates the page and once when it is removed, so one showing counts 2.
BOOL CALLBACK countingPage(CPropertySheet*, BOOL) {
    ++g_pageCalls;
    return TRUE;
}

}  // namespace

TEST_F(Window, InformationSheet) {
    ASSERT_NE(open(path("boron.msa")), nullptr);
    fill(2, {1, 2, 3});
    // The registered page appears only for a spectrum that carries an information block of the
    // same name; slot 2 gets one, slot 1 does not.
    ASSERT_TRUE(vurSetInfo(2, "MyBlock", "x", 1));
    EXPECT_TRUE(vurRegisterInfoPage("MyBlock", &countingPage));
    EXPECT_FALSE(vurRegisterInfoPage("MyBlock", &countingPage)) << "the name is taken";
    g_pageCalls = 0;
    // Queued before the call because the sheet is modal: vurShowInfoSheet returns only after the
    // button is pressed, with that button's id.
    spectratest::pressWhenShown(IDOK);
    EXPECT_EQ(vurShowInfoSheet(1), IDOK);
    EXPECT_EQ(g_pageCalls, 0) << "slot 1 holds no MyBlock";
    spectratest::pressWhenShown(IDCANCEL, [](HWND sheet) {
        // The spectrum number is set only while the sheet is up; after it closes the call gives 0
        // again.
        EXPECT_EQ(vurGetSpectrumForInfo(), 2u);
        (void)sheet;
    });
    EXPECT_EQ(vurShowInfoSheet(2), IDCANCEL);
    EXPECT_EQ(g_pageCalls, 2) << "created and removed";
    EXPECT_EQ(vurGetSpectrumForInfo(), 0u);
    EXPECT_EQ(vurShowInfoSheet(9), 0) << "an empty slot";
    EXPECT_TRUE(vurUnregisterInfoPage("MyBlock"));
    EXPECT_FALSE(vurUnregisterInfoPage("MyBlock"));
}

TEST_F(Window, SpectrumToTableAndBack) {
    ASSERT_NE(open(path("boron.msa")), nullptr);
    tagHOSACMD run{};
    ASSERT_EQ(vurCmdSpectrumToSheet(&run), 1);
    HWND table = docGetActive(nullptr);
    ASSERT_EQ(docGetType(table), DOCTYPE_SHEET);
    char text[80];
    EXPECT_TRUE(shGetStr(table, 0, 0, text, sizeof text));
    EXPECT_STREQ(text, "eV");
    double value = 0;
    // Row 0 holds the units, so channel n is in row n + 1: row 8 is channel 7, with 6 in column 1
    // and 180 + 7 = 187 in column 0.
    ASSERT_TRUE(shGetDbl(table, 8, 1, &value));
    EXPECT_EQ(value, 6);
    ASSERT_TRUE(shGetDbl(table, 8, 0, &value));
    EXPECT_EQ(value, 187);
    EXPECT_EQ(shGetMaxRowOfCol(table, 1), 8);

    // Column 1 back into a spectrum, with the x calibration of column 0.
    shSetSelection(table, SHSEL_COLUMN, 1);
    tagHOSACMD q{};
    // With this flag the command only reports whether it could run; the zeroed flags of run carry
    // it out.
    q.nFlags = HOSACMD_QUERYSTATE;
    EXPECT_EQ(vurCmdSheetToSpectrum(&q), HOSASTATE_ENABLED);
    // The current role names the slot that receives the new spectrum.
    page->setRole(TBROLE_CURRENT, 3);
    spectratest::pressWhenShown(IDOK, [](HWND dialog) { SetDlgItemText(dialog, 1000, "From the table"); });
    ASSERT_EQ(vurCmdSheetToSpectrum(&run), 1);
    const tagSPCSLOT& s = slot(3);
    EXPECT_EQ(s.header.channels, 8u) << "row 0 holds the unit";
    EXPECT_STREQ(s.header.yUnit, "counts");
    EXPECT_STREQ(s.header.title, "From the table");
    EXPECT_EQ(s.header.xStart, 180);
    EXPECT_EQ(s.header.xStep, 1);
    EXPECT_EQ(s.values[5], 9);
    // An x step of 0 is refused and the dialog stays.
    page->setRole(TBROLE_CURRENT, 4);
    answers = {IDOK};
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        SetDlgItemText(dialog, 1006, "0");
        // The cancel is queued from inside the first callback, for the dialog that stays open
        // after the refused OK; without it the modal call would not return.
        spectratest::pressWhenShown(IDCANCEL);
    });
    EXPECT_EQ(vurCmdSheetToSpectrum(&run), IDCANCEL);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "The x step must be above 0.");
    EXPECT_EQ(slot(4).inUse, 0u) << "nothing changes before OK";
    // A changed spectrum is replaced only when the user agrees.
    page->setRole(TBROLE_CURRENT, 3);
    ASSERT_EQ(slot(3).modified, 1u);
    // No button press is queued here: the question comes before the dialog, and No ends the
    // command with 0 rather than IDCANCEL.
    answers = {IDNO};
    EXPECT_EQ(vurCmdSheetToSpectrum(&run), 0);
    EXPECT_EQ(boxes.back(), "The spectrum From the table has changed. Replace it with the column of the table?");
    EXPECT_STREQ(slot(3).header.title, "From the table");
}
