// A component of a report page given its picture or cells as a person does
// it on a real X server: a diagram file or a table file (written by Python's
// csv module) open beside the report, the empty diagram or table component
// clicked (selected), Report > Component > Choose Diagram... or Choose Table
// Sheet... opened by keyboard, the dialog listing the open window and Enter
// taking it. The component's rectangle then shows the drawing or the texts.
// The page is found on the screen by two glyphs "I" in a colour of their
// own, 150 mm apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "report_screen.h"
#include "diagram_component.h"
#include "framed_report.h"
#include "table_component.h"

namespace choose_component_desktop {

namespace fs = std::filesystem;

constexpr int kRed = 220, kGreen = 40, kBlue = 160;
// Where the component lies on the page, in tenths of a millimetre.
constexpr int kLeft = 300, kTop = 600, kRight = 1500, kBottom = 1000;

std::vector<int> measure(const std::string& name, const std::string& mode, const desktop::Geometry& area) {
    const std::vector<std::string> colour{std::to_string(kRed), std::to_string(kGreen), std::to_string(kBlue)};
    return desktop::measureReportScreen(name, mode, area, mode == "glyphs" ? colour : std::vector<std::string>{});
}

int darkInArea(const std::string& name, const desktop::Geometry& area) {
    return desktop::darkPixels(desktop::screenshot(name), area);
}

// A report whose first page holds the two glyphs and the component that
// `insert` puts there; its path.
std::string makeReport(const fs::path& dir, const std::function<bool(CZylReportModel&)>& insert) {
    return reptest::makeReport(
        (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir, "chosen",
        [&](CZylReportModel& model) {
            reptest::insertMarkerGlyphs(model, RGB(kRed, kGreen, kBlue));
            return insert(model);
        });
}

class ChooseComponentOnDesktop : public desktop::DesktopTest {
protected:
    // The workbench started on the data file, then the report opened by
    // File > Open; the component's rectangle on the screen (empty when the
    // page was not found) and the main window.
    desktop::Geometry openReport(const std::string& dataFile) {
        desktop::writeReportProfile(dir, "SnapToGrid=0\n");
        main = desktop::startWorkbench(app, dir, {dataFile}, {{"ORVANTIX_FILE_DIALOG", "own"}});
        if (main.empty()) return {};
        if (!desktop::openFileByKeys(main, "chosen.zrd").empty()) return {};
        const desktop::Geometry window = desktop::windowGeometry(main);
        std::vector<int> glyphs;
        if (!desktop::waitFor([&] {
                glyphs = measure("choose-opened", "glyphs", window);
                return glyphs.size() == 3 && glyphs[1] > glyphs[0];
            }))
            return {};
        const double scale = (glyphs[1] - glyphs[0]) / 1500.0;
        const double left = glyphs[0] - 100 * scale, top = glyphs[2] - 100 * scale;
        return {int(left + kLeft * scale), int(top + kTop * scale), int((kRight - kLeft) * scale),
                int((kBottom - kTop) * scale)};
    }

    // A few pixels inside the component's rectangle: its outline and
    // selection handles stay out.
    static desktop::Geometry inside(const desktop::Geometry& component) {
        constexpr int inset = 5;
        return {component.x + inset, component.y + inset, component.width - 2 * inset,
                component.height - 2 * inset};
    }

    // The report opened beside the data file, the component chosen by the
    // command (see choose); then the component's rectangle shows
    // `moreDark` dark pixels more than it did empty. What went wrong, or "".
    std::string chooseFor(const fs::path& dataFile, const std::string& key, const std::string& title, int moreDark) {
        const desktop::Geometry component = openReport(dataFile.string());
        if (component.width <= 0) return "the report's page did not show";
        const int empty = darkInArea("choose-empty", inside(component));
        const std::string chosen = choose(component, key, title);
        if (!chosen.empty()) return chosen;
        int shown = 0;
        if (!desktop::waitFor([&] {
                shown = darkInArea("choose-shown", inside(component));
                return shown > empty + moreDark;
            }))
            return "dark pixels in the component: " + std::to_string(empty) + " -> " + std::to_string(shown);
        return "";
    }

    // Clicks the component, opens Report > Component > the command by its
    // key and takes the only entry of the dialog with Enter once it lists
    // it. What went wrong, or "".
    std::string choose(const desktop::Geometry& component, const std::string& key, const std::string& title) {
        // Selected: the handles on its corners and edges. Clicked once more
        // while the window did not take the first click.
        const desktop::Geometry around{component.x - 20, component.y - 20, component.width + 40,
                                       component.height + 40};
        bool selected = false;
        for (int attempt = 0; attempt < 4 && !selected; ++attempt) {
            desktop::clickAt(component.x + component.width / 2, component.y + component.height / 2);
            selected = desktop::waitFor(
                [&] {
                    const std::vector<int> handles = measure("choose-clicked", "handles", around);
                    return handles.size() == 4 && handles[0] >= 0;
                },
                5000);
        }
        if (!selected) return "the component was not selected";
        desktop::focus(main);
        const std::string dialog = desktop::keysFor({"alt+r", "m", key}, title);
        if (dialog.empty()) return "no dialog " + title;
        // The list holds the window's title, chosen: light text in the
        // highlight band.
        std::vector<int> entry;
        if (!desktop::waitFor([&] {
                entry = measure("choose-dialog", "entry", desktop::windowGeometry(dialog));
                return entry.size() == 2 && entry[0] > 200 && entry[1] > 20;
            }))
            return "no chosen entry in the list: " + (entry.empty() ? std::string("?") : std::to_string(entry[0]));
        desktop::focus(dialog);
        desktop::keys({"Return"});
        if (!desktop::gone(title)) return "the dialog stayed";
        return "";
    }

    std::string main;
};

TEST_F(ChooseComponentOnDesktop, APersonChoosesTheOpenDiagramForTheSelectedDiagramComponent) {
    ASSERT_FALSE(makeReport(dir, [](CZylReportModel& model) {
                     auto chart = std::make_unique<CZylReportDiagramComponent>();
                     chart->Create(CRect(kLeft, kTop, kRight, kBottom));
                     chart->SetName("Chart");
                     return model.InsertComponent(chart.release()) != 0;
                 }).empty());
    const auto written =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "diagram/tests/diagram_files.py").string(),
                                            "write-v4", (dir / "sample.dgm").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // The axes, grid and texts of the drawing.
    ASSERT_EQ(chooseFor(dir / "sample.dgm", "d", "^Choose Diagram$", 500), "") << app->errors();
}

TEST_F(ChooseComponentOnDesktop, APersonChoosesTheOpenTableFileForTheSelectedTableComponent) {
    ASSERT_FALSE(makeReport(dir, [](CZylReportModel& model) {
                     auto table = std::make_unique<CZylReportTableComponent>();
                     for (int row = 0; row < 2; ++row)
                         for (int column = 0; column < 3; ++column) {
                             auto* cell = new CZylReportTextComponent;
                             const int x = kLeft + column * 400, y = kTop + row * 200;
                             cell->SetRect(CRect(x, y, x + 400, y + 200));
                             table->AppendChild(cell);
                         }
                     table->SetName("Results");
                     return model.CODModel::InsertComponent(static_cast<CODComponent*>(table.release())) != 0;
                 }).empty());
    const auto written = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import csv, sys\n"
                           "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
                           "    w = csv.writer(f, delimiter='\\t')\n"
                           "    w.writerow(['Sample', 'Area', 'Count'])\n"
                           "    for i in range(1, 4):\n"
                           "        w.writerow(['Grain %d' % i, 12.5 * i, i])\n",
                           (dir / "grains.zfs").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // The texts of the header and of the three rows.
    ASSERT_EQ(chooseFor(dir / "grains.zfs", "s", "^Choose Table Sheet$", 300), "") << app->errors();
}

}  // namespace choose_component_desktop
