// Database > Export Selected Records... on the desktop, as a person uses
// it: every record selected, the export dialog asks for the target folder,
// a typed folder and Return write the records' image files there under
// their record names. File > Send Files... asks what the files go as,
// then hands the selected records' files to the mail program: as they are,
// or an attached spectrum converted into a worksheet that xlrd reads.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../archive_by_script.h"
#include "../fake_mail_program.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ArchiveExportOnDesktop : public desktop::DesktopTest {
protected:
    // Starts the workbench with the archive Slides open and the stand-in
    // mail program first on PATH; the main window.
    std::string startWithMail() {
        const fs::path bin = hosttest::fakeMailProgram(dir);
        return desktop::startWorkbench(app, dir, {(dir / "db" / "Slides.oar").string()},
                                       {{"PATH", bin.string() + ":" + std::getenv("PATH")}});
    }
    // Every record selected, File > Send Files...: the keys fill in the
    // dialog, Return confirms it and Yes sends the archive's files.
    void sendAll(const std::vector<std::string>& choiceKeys, const std::string& typed) {
        EXPECT_TRUE(desktop::waitFor([&] {
            desktop::keys({"Escape", "Escape"});
            desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All
            return !desktop::keysFor({"alt+f", "e"}, "^Send Files$").empty();  // File > Send Files...
        })) << app->errors();
        desktop::focus(desktop::waitForWindow("^Send Files$"));
        if (!choiceKeys.empty()) desktop::keys(choiceKeys);
        if (!typed.empty()) desktop::typeText(typed);
        desktop::keys({"Return"});
        const std::string question = desktop::waitForWindow("^Send$");
        ASSERT_FALSE(question.empty()) << app->errors();
        desktop::focus(question);
        desktop::keys({"alt+y"});
    }
    // The names of the files the mail program was given.
    std::set<std::string> mailed() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "mailed")) names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(ArchiveExportOnDesktop, SelectedRecordsAreWrittenIntoTheTypedFolder) {
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    hosttest::makeCellArchive(dir, "Slides", {"slide one", "slide two"});
    const fs::path out = dir / "exported";
    fs::create_directories(out);
    const std::string main = desktop::startWorkbench(app, dir, {(dir / "db" / "Slides.oar").string()});
    ASSERT_FALSE(main.empty()) << app->errors();
    std::string dialog;
    // Until the archive is open, the items are off and the keys leave a
    // menu open: Escape closes it before the next round.
    EXPECT_TRUE(desktop::waitFor([&] {
        desktop::keys({"Escape", "Escape"});
        desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All
        dialog = desktop::keysFor({"alt+d", "l"}, "^Export Selected Records$");
        return !dialog.empty();
    })) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"ctrl+a"});
    desktop::typeText(out.string());
    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::gone("^Export Selected Records$")) << app->errors();
    // The files keep the archive's image type.
    const auto stems = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) names.insert(entry.path().stem().string());
        return names;
    };
    EXPECT_TRUE(desktop::waitFor([&] { return stems() == std::set<std::string>{"slide one", "slide two"}; }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(ArchiveExportOnDesktop, SendFilesOffersTheArchiveAndMailsItsSelectedRecords) {
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    hosttest::makeCellArchive(dir, "Slides", {"slide one", "slide two"});
    const std::string main = startWithMail();
    ASSERT_FALSE(main.empty()) << app->errors();
    sendAll({}, "");  // as they are
    EXPECT_TRUE(desktop::waitFor([&] { return mailed() == std::set<std::string>{"slide one.tif", "slide two.tif"}; }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(ArchiveExportOnDesktop, SendFilesConvertsAnAttachedSpectrumIntoTheTypedFormat) {
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    hosttest::makeCellArchive(dir, "Slides", {"slide one"});
    // A spectrum that HyperSpy wrote, attached to the record.
    const fs::path spectrum = dir / "edge.msa";
    const auto written = orvtest::runTool(
        orvtest::kPython, {"-c", "import os, sys; os.environ.setdefault('MPLBACKEND', 'Agg')\n"
                                 "import logging; logging.disable(logging.WARNING)\n"
                                 "import numpy as np, hyperspy.api as hs\n"
                                 "s = hs.signals.Signal1D(np.array([3.0, 7.5, 12.0, 4.25, 0.5]))\n"
                                 "a = s.axes_manager[0]; a.scale = 0.5; a.offset = 100.0; a.units = 'eV'\n"
                                 "s.save(sys.argv[1])\n",
                           spectrum.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    orvtest::writeFile(dir / "attach.orvs", "open \"" + (dir / "db" / "Slides.oar").string() +
                                                "\"\ncall Archive dbInsertDocumentFile \"" + spectrum.string() +
                                                "\" 1\nquit\n");
    const auto attached = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                           {"--offscreen", "--script", (dir / "attach.orvs").string()});
    ASSERT_NE(attached.out.find("call dbInsertDocumentFile = 0"), std::string::npos) << attached.out << attached.err;

    const std::string main = startWithMail();
    ASSERT_FALSE(main.empty()) << app->errors();
    // Spectra as Excel worksheets, attached documents included.
    sendAll({"alt+d", "alt+s"}, ".xls");
    EXPECT_TRUE(desktop::waitFor([&] { return mailed() == std::set<std::string>{"slide one.tif", "edge.xls"}; }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
    // The worksheet holds the spectrum's energies and counts below its two
    // heading rows.
    const auto read = orvtest::runTool(orvtest::kPython,
                                       {"-c", "import os, sys, xlrd\n"
                                              "b = xlrd.open_workbook(sys.argv[1], logfile=open(os.devnull, 'w'))\n"
                                              "s = b.sheet_by_index(0)\n"
                                              "for r in range(2, s.nrows): print(s.cell_value(r, 0), s.cell_value(r, 1))\n",
                                        (dir / "mailed" / "edge.xls").string()});
    EXPECT_EQ(read.out, "100.0 3.0\n100.5 7.5\n101.0 12.0\n101.5 4.25\n102.0 0.5\n") << read.err;
}

}  // namespace
