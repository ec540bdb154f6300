// Report tables changed on a real X server as a person does it, all by
// keyboard: the report (made with the page model, its page holding the
// table "Results" of two rows of three empty cells) opened through File >
// Open, then Report > Component > Set Table Cell (text, row and column
// typed) or Insert Table from Sheet (the title of the table window that the
// spectrum module made from a spectrum typed). The report window then shows
// the text in the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "framed_report.h"
#include "report_model.h"
#include "table_component.h"
#include "text_attributes.h"
#include "text_component.h"

namespace {

namespace fs = std::filesystem;

// A report whose first page holds the table "Results": two rows of three
// empty cells of 60 x 20 mm with 24-point texts. The report's path.
std::string makeTableReport(const fs::path& work, const fs::path& target) {
    return reptest::makeReport(
        (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), work, target, "table",
        [](CZylReportModel& model) {
            auto table = std::make_unique<CZylReportTableComponent>();
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 3; ++column) {
                    auto* cell = new CZylReportTextComponent;
                    cell->SetRect(CRect(200 + column * 600, 300 + row * 200, 800 + column * 600, 500 + row * 200));
                    repSetTextAttribute(*cell, REP_TEXT_POINT_SIZE, 24);
                    table->AppendChild(cell);
                }
            table->SetName("Results");
            return model.CODModel::InsertComponent(static_cast<CODComponent*>(table.release())) != 0;
        });
}

const char* kTableSpectrum =
    "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE      : Counts\r\n"
    "#NPOINTS    : 4\r\n#NCOLUMNS   : 1\r\n#XUNITS     : eV\r\n#YUNITS     : counts\r\n#DATATYPE   : Y\r\n"
    "#XPERCHAN   : 4.0\r\n#OFFSET     : 0.0\r\n#SPECTRUM   : Spectral Data Starts Here\r\n"
    "10,\r\n20,\r\n30,\r\n40,\r\n#ENDOFDATA   : End Of Data and File\r\n";

class ReportTableOnDesktop : public desktop::DesktopTest {
protected:
    // The workbench started on the files, with the report made for the test
    // in its document folder; the main window, empty when it did not start.
    std::string startWithTableReport(const std::vector<std::string>& files) {
        if (makeTableReport(dir / "made", dir).empty()) return std::string();
        desktop::writeReportProfile(dir);
        return desktop::startWorkbench(app, dir, files, {{"ORVANTIX_FILE_DIALOG", "own"}});
    }

    // Report > Component > the command by its key; the dialog with the
    // focus moved on to its second field, empty when it did not show.
    static std::string tableDialog(const std::string& main, const std::string& key, const std::string& title) {
        desktop::focus(main);
        const std::string dialog = desktop::keysFor({"alt+r", "m", key}, title);
        if (dialog.empty()) return dialog;
        desktop::focus(dialog);
        // Each key that moves the focus is drawn before the next characters come.
        desktop::typeThen(dialog, {}, "Tab");
        desktop::settledDarkPixels(dialog, "table-second-field");
        return dialog;
    }

    // File > Open of the report made for the test, with our file chooser;
    // its dark pixels once it shows.
    int openTableReport(const std::string& main) {
        const std::string failure = desktop::openFileByKeys(main, "table.zrd");
        EXPECT_EQ(failure, "") << app->errors();
        if (!failure.empty()) return -1;
        EXPECT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "table_zrd_files" / "Temp"); })) << app->errors();
        return desktop::settledDarkPixels(main, "table-report-opened");
    }
};

TEST_F(ReportTableOnDesktop, APersonSetsTheTextOfATableCellFromTheReportMenu) {
    const std::string main = startWithTableReport({});
    ASSERT_FALSE(main.empty()) << app->errors();
    const int before = openTableReport(main);
    ASSERT_GE(before, 0);

    // Report > Component > Set Table Cell: the table's name is there; the
    // text, the row and the column follow.
    const std::string dialog = tableDialog(main, "c", "^Set Table Cell$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::typeThen(dialog, {"8", "8", "8", "8", "8", "8", "8"}, "Tab");
    desktop::settledDarkPixels(dialog, "table-cell-row");
    desktop::typeThen(dialog, {"1"}, "Tab");
    desktop::settledDarkPixels(dialog, "table-cell-column");
    desktop::keys({"2"});
    desktop::settledDarkPixels(dialog, "table-cell-typed");
    desktop::screenshot("table-cell-dialog");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Set Table Cell$")) << app->errors();

    int after = before;
    ASSERT_TRUE(desktop::waitFor([&] {
        after = desktop::settledDarkPixels(main, "table-cell-set");
        return after > before + 200;
    })) << before << " " << after << " " << app->errors();
}

TEST_F(ReportTableOnDesktop, APersonFillsATableFromASpectrumsTableWindowFromTheReportMenu) {
    orvtest::writeFile(dir / "counts.msa", kTableSpectrum);
    const std::string main = startWithTableReport({"counts.msa"});
    ASSERT_FALSE(main.empty()) << app->errors();
    // Spectrum > Table: the table window "Table1 - Spectrum 1: Counts".
    desktop::focus(main);
    desktop::keys({"alt+s", "t"});
    desktop::settledDarkPixels(main, "table-sheet-made");
    const int before = openTableReport(main);
    ASSERT_GE(before, 0);

    const std::string dialog = tableDialog(main, "h", "^Insert Table from Sheet$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::typeText("Table1 - Spectrum 1: Counts");
    desktop::settledDarkPixels(dialog, "table-sheet-typed");
    desktop::screenshot("table-sheet-dialog");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Insert Table from Sheet$")) << app->errors();

    int after = before;
    ASSERT_TRUE(desktop::waitFor([&] {
        after = desktop::settledDarkPixels(main, "table-filled");
        return after > before + 200;
    })) << before << " " << after << " " << app->errors();
}

}  // namespace
