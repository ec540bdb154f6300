// A table file on the desktop, as a person opens one: Python's csv module
// writes a tab-separated table, File > Open takes it, and the main window
// then shows a table window with the grey bands of its column headers and
// row labels and the dark text of its cells.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class TableFileOnDesktop : public desktop::DesktopTest {
protected:
    // Pixels of the main window in the header grey of table windows and
    // darker than text, from a screenshot named `name`.
    struct Counts {
        int grey = -1, dark = -1;
    };
    static Counts count(const std::string& main, const std::string& name) {
        const std::vector<std::string> area = desktop::screenshotArea(name, desktop::windowGeometry(main));
        const auto r = orvtest::runTool(orvtest::kPython,
                                        {"-c",
                                         "import sys\nfrom PIL import Image\n"
                                         "x, y, w, h = map(int, sys.argv[2:6])\n"
                                         "im = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
                                         "px = list(im.getdata())\n"
                                         "print(sum(p == (224, 224, 224) for p in px), sum(max(p) < 96 for p in px))\n",
                                         area[0], area[1], area[2], area[3], area[4]});
        Counts counts;
        if (r.exitCode == 0) std::sscanf(r.out.c_str(), "%d %d", &counts.grey, &counts.dark);
        return counts;
    }
};

}  // namespace

TEST_F(TableFileOnDesktop, APersonOpensATableFileWrittenByPythonAndSeesItsCells) {
    const auto written = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import csv, sys\n"
                           "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
                           "    w = csv.writer(f, delimiter='\\t')\n"
                           "    w.writerow(['Sample', 'Area µm²', 'Count', 'Note'])\n"
                           "    for i in range(1, 31):\n"
                           "        w.writerow(['Grain %d' % i, 12.5 * i, i, 'measured \"twice\"'])\n",
                           (dir / "grains.zfs").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();
    desktop::settledDarkPixels(main, "table-file-start");
    const Counts before = count(main, "table-file-before");
    ASSERT_GE(before.grey, 0);

    ASSERT_EQ(desktop::openFileByKeys(main, "grains.zfs"), "") << app->errors();
    // The header band and the label column, and the text of 30 rows.
    Counts after;
    ASSERT_TRUE(desktop::waitFor([&] {
        after = count(main, "table-file-opened");
        return after.grey > before.grey + 5000 && after.dark > before.dark + 3000;
    })) << before.grey << " " << before.dark << " -> " << after.grey << " " << after.dark << "\n"
        << app->errors();
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    fs::copy_file(desktop::screenshot("table-file-shown"), artefacts / "table_file_desktop.png",
                  fs::copy_options::overwrite_existing);
}
