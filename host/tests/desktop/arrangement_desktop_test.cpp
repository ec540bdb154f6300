// The field arrangement sheet on the desktop, as a person uses it: an
// archive of two records in its sheet view, Database > Settings > Field
// Arrangement chosen by keyboard, the first field of the sheet view's page
// moved down one place, OK; Quick Print then writes the sheet's table with
// its first two columns exchanged.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../two_record_archive.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArrangementOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "tmp");
        hosttest::makeTwoRecordArchive(dir);
    }
    // A picture of the screen kept among the test artefacts; its path.
    static std::string shot(const std::string& name) {
        const fs::path artefacts = orvtest::binDir() / "test-artefacts";
        fs::create_directories(artefacts);
        const fs::path kept = artefacts / ("arrangement_desktop_" + name + ".png");
        fs::copy_file(desktop::screenshot(name), kept, fs::copy_options::overwrite_existing);
        return kept.string();
    }
    // Database > Quick Print of the sheet view: the first line of the PDF's
    // text, the column heads.
    std::string printedHeads(int timeoutMs = 20000) {
        for (const auto& entry : fs::directory_iterator(dir / "tmp"))
            if (entry.path().extension() == ".pdf") fs::remove(entry.path());
        desktop::keys({"alt+d", "q"});
        std::string text;
        desktop::waitFor([&] {
            for (const auto& entry : fs::directory_iterator(dir / "tmp"))
                if (entry.path().extension() == ".pdf" && fs::file_size(entry.path()) > 0)
                    text = orvtest::runTool("/usr/bin/pdftotext", {"-layout", entry.path().string(), "-"}).out;
            return text.find("Red square") != std::string::npos;
        }, timeoutMs);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line) && line.find_first_not_of(" \f") == std::string::npos) {
        }
        return line;
    }
};

TEST_F(ArrangementOnDesktop, AFieldMovedOnTheSheetPageMovesItsColumn) {
    const std::string main =
        desktop::startWorkbench(app, dir, {(dir / "lab.oar").string()}, {{"TMPDIR", (dir / "tmp").string()}});
    ASSERT_FALSE(main.empty()) << app->errors();
    // Database > Views > Sheet and Go To > Select All (Quick Print prints the
    // selected rows), again while the archive was not open yet.
    std::string before;
    ASSERT_TRUE(desktop::waitFor([&] {
        desktop::keys({"Escape", "Escape", "alt+d", "w", "s"});
        desktop::keys({"alt+d", "t", "a"});
        before = printedHeads(5000);
        return before.find("Record Name") != std::string::npos;
    })) << before << app->errors() << shot("failed");

    // Database > Settings > Field Arrangement opens at the sheet view's page
    // (the sheet view chosen once more, as keys of the first tries may have
    // come late).
    desktop::keys({"Escape", "Escape", "alt+d", "w", "s"});
    ASSERT_FALSE(desktop::keysFor({"alt+d", "s", "a"}, "^Field Arrangement$").empty()) << app->errors();
    // The shown fields (Alt+S), the first one, then Tab to the Down button
    // (Up is greyed for the first field) and Space; back in the list, Enter
    // is OK.
    desktop::keys({"alt+s", "Home", "Tab", "space"});
    shot("sheet");
    desktop::keys({"alt+s", "Return"});
    ASSERT_TRUE(desktop::gone("^Field Arrangement$")) << app->errors();
    // The keyboard does not come back to the main window by itself after a
    // modal property sheet under this display: a click would bring it.
    desktop::focus(main);
    std::string after;
    EXPECT_TRUE(desktop::waitFor([&] {
        after = printedHeads(5000);
        return !after.empty();
    })) << app->errors() << shot("after");
    // The first two columns changed places.
    EXPECT_LT(before.find("Record Name"), before.find("Image File")) << before;
    EXPECT_GT(after.find("Record Name"), after.find("Image File")) << after;
    EXPECT_NE(after.find("Image Type"), std::string::npos) << after;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
