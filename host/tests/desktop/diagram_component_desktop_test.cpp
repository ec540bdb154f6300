// A diagram put into a report on a real X server as a person does it, all
// by keyboard: the report (made with the page model, its page holding the
// empty diagram component "Chart") opened from the command line, Report >
// Component > Insert Diagram chosen, the path of a diagram file that is not
// open typed and OK pressed. The report window then shows the diagram's
// drawing (axes, grid and texts) inside the component, no diagram window
// was left behind, and the saved page keeps the picture. Likewise a graph:
// a spectrum file open beside the report, Report > Component > Insert Graph
// with the graph's number typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "diagram_component.h"
#include "framed_report.h"
#include "graph_component.h"

namespace {

namespace fs = std::filesystem;

class DiagramComponentOnDesktop : public desktop::DesktopTest {
protected:
    // Dark pixels of the window: the diagram's axes, grid and texts add many
    // to those of the bars and the empty component's icon.
    static int darkPixels(const std::string& window, const std::string& name) {
        const std::vector<std::string> area = desktop::screenshotArea(name, desktop::windowGeometry(window));
        const auto r = orvtest::runTool(orvtest::kPython,
                                        {"-c",
                                         "import sys\nfrom PIL import Image\n"
                                         "x, y, w, h = map(int, sys.argv[2:6])\n"
                                         "im = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
                                         "print(sum(1 for p in im.getdata() if max(p) < 90))\n",
                                         area[0], area[1], area[2], area[3], area[4]});
        return r.exitCode == 0 ? std::atoi(r.out.c_str()) : -1;
    }

    // A report named `name` whose page holds `component` (named `named`),
    // opened after `otherFiles` so that its window is the active one; the
    // main window, and in `empty` the dark pixels once it stopped changing.
    std::string openReportHolding(const std::string& name, CODComponent* component, const char* named,
                                  std::vector<std::string> otherFiles, int& empty) {
        component->SetName(named);
        std::unique_ptr<CODComponent> owned(component);
        const std::string report = reptest::makeReport(
            (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir, name,
            [&](CZylReportModel& model) { return model.InsertComponent(owned.release()) != 0; });
        if (report.empty()) return std::string();
        desktop::writeReportProfile(dir);
        otherFiles.push_back(report);
        const std::string main = desktop::startWorkbench(app, dir, otherFiles);
        if (main.empty() || !desktop::waitFor([&] { return fs::exists(dir / (name + "_zrd_files") / "Temp"); }))
            return std::string();
        int previous = -2;
        empty = -1;
        desktop::waitFor(
            [&] { return (previous = std::exchange(empty, darkPixels(main, name + "-opened"))) == empty; });
        return main;
    }
};

TEST_F(DiagramComponentOnDesktop, APersonPutsADiagramFileIntoTheReportsDiagramComponent) {
    const auto written =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "diagram/tests/diagram_files.py").string(),
                                            "write-v4", (dir / "sample.dgm").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    auto* chart = new CZylReportDiagramComponent;
    chart->Create(CRect(100, 100, 1300, 900));
    int empty = -1;
    const std::string main = openReportHolding("charted", chart, "Chart", {}, empty);
    ASSERT_FALSE(main.empty()) << app->errors();

    // Report > Component > Insert Diagram.
    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+r", "m", "m"}, "^Insert Diagram$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+t"});
    desktop::typeText((dir / "sample.dgm").string());
    desktop::screenshot("diagram-dialog");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Insert Diagram$")) << app->errors();

    int filled = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        filled = darkPixels(main, "diagram-inserted");
        return filled > empty + 500;
    })) << empty
        << " " << filled << " " << app->errors();
    EXPECT_TRUE(desktop::visibleWindows("sample").empty());

    // Leaving the workbench asks about the changed report; Enter saves it.
    EXPECT_EQ(desktop::quitSavingChanges(*app, main), 0) << app->errors();
    // The saved page holds the component with its picture.
    bool kept = false;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "charted_zrd_files")) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = orvtest::readFile(entry.path());
        kept |=
            bytes.find("CZylReportDiagramComponent") != std::string::npos && bytes.find(" EMF") != std::string::npos;
    }
    EXPECT_TRUE(kept);
}

TEST_F(DiagramComponentOnDesktop, APersonPutsAnOpenSpectrumsGraphIntoTheReportsGraphComponent) {
    // A spectrum as another program writes it: EMSA text with two peaks.
    const auto written = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys, numpy\n"
         "x = numpy.arange(300)\n"
         "y = 500 - x + 2500 * numpy.exp(-(x - 120) ** 2 / 50.0)\n"
         "head = ['#FORMAT      : EMSA/MAS Spectral Data File', '#VERSION     : 1.0', '#TITLE       : Peak',\n"
         "        '#NPOINTS     : 300.', '#NCOLUMNS    : 1.', '#XUNITS      : eV', '#YUNITS      : counts',\n"
         "        '#DATATYPE    : Y', '#XPERCHAN    : 5.0', '#OFFSET      : 0.0',\n"
         "        '#SPECTRUM    : Spectral Data Starts Here']\n"
         "with open(sys.argv[1], 'w', newline='\\r\\n') as f:\n"
         "    f.write('\\n'.join(head) + '\\n')\n"
         "    numpy.savetxt(f, y, fmt='%.4f,')\n"
         "    f.write('#ENDOFDATA   : \\n')\n",
         (dir / "peak.msa").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    auto* graph = new CZylReportSpectraComponent;
    graph->Create(CRect(100, 100, 1300, 900));
    int empty = -1;
    const std::string main = openReportHolding("graphed", graph, "Graph", {"peak.msa"}, empty);
    ASSERT_FALSE(main.empty()) << app->errors();

    // Report > Component > Insert Graph; the one graph component is listed
    // and chosen, the number of the spectrum's graph typed.
    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+r", "m", "p"}, "^Insert Graph$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+n"});
    desktop::typeText("1");
    desktop::screenshot("graph-dialog");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Insert Graph$")) << app->errors();

    int filled = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        filled = darkPixels(main, "graph-inserted");
        return filled > empty + 500;
    })) << empty
        << " " << filled << " " << app->errors();
}

}  // namespace
