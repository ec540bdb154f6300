// Workspaces through the whole workbench: a workspace with image files in a
// 2 × 2 grid, a spectrum file, a text document and the tool bars is saved
// in one run and loaded in a fresh one (another configuration folder). The
// files are read with Python's configparser, the rendered pictures with
// Pillow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

// Four 40 × 30 images of one colour each: red, green, blue, yellow.
const char* kWriteImages = R"(
import sys
from PIL import Image
for name, colour in (('red', (255, 0, 0)), ('green', (0, 255, 0)), ('blue', (0, 0, 255)), ('yellow', (255, 255, 0))):
    Image.new('RGB', (40, 30), colour).save(sys.argv[1] + '/' + name + '.tif')
)";

// For each colour, the centre of its pixels in the picture ("none" when it
// does not show).
const char* kColourCentres = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
w, h = im.size
px = im.load()
for colour in ((255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)):
    xs = ys = n = 0
    for y in range(h):
        for x in range(w):
            if px[x, y] == colour:
                xs += x; ys += y; n += 1
    print('%d %d' % (xs // n, ys // n) if n > 100 else 'none')
)";

// Prints "section key=value" for every entry of a workspace, sections and
// keys in file order, read by configparser (keys keep their case).
const char* kReadWorkspace = R"(
import sys, configparser
c = configparser.ConfigParser(interpolation=None, strict=False)
c.optionxform = str
c.read(sys.argv[1])
for s in c.sections():
    for k, v in c.items(s):
        print('%s %s=%s' % (s, k, v))
)";

// Edits entries: arguments FILE SECTION KEY VALUE ... (an empty value
// removes the key).
const char* kEditWorkspace = R"(
import sys, configparser
c = configparser.ConfigParser(interpolation=None, strict=False)
c.optionxform = str
c.read(sys.argv[1])
a = sys.argv[2:]
for i in range(0, len(a), 3):
    if a[i + 2] == '':
        c.remove_option(a[i], a[i + 1])
    else:
        c.set(a[i], a[i + 1], a[i + 2])
with open(sys.argv[1], 'w') as f:
    c.write(f, space_around_delimiters=False)
)";

const char* kSpectrum =
    "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE      : Workspace\r\n"
    "#NPOINTS    : 4\r\n#NCOLUMNS   : 1\r\n#XUNITS     : eV\r\n#YUNITS     : counts\r\n#DATATYPE   : Y\r\n"
    "#XPERCHAN   : 4.0\r\n#OFFSET     : 0.0\r\n#SPECTRUM   : Spectral Data Starts Here\r\n"
    "1,\r\n2,\r\n3,\r\n4,\r\n#ENDOFDATA   : End Of Data and File\r\n";

class WorkspaceScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        orvtest::writeFile(dir / "write.py", kWriteImages);
        orvtest::writeFile(dir / "centres.py", kColourCentres);
        orvtest::writeFile(dir / "read.py", kReadWorkspace);
        orvtest::writeFile(dir / "edit.py", kEditWorkspace);
        orvtest::writeFile(dir / "sample.msa", kSpectrum);
        orvtest::writeFile(dir / "notes.txt", "one\ntwo\nthree\nfour\nfive\n");
        const auto written = orvtest::runTool(orvtest::kPython, {(dir / "write.py").string(), dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // A run of the program with a configuration folder of its own.
    orvtest::ToolResult run(const std::string& home, const std::string& script) {
        const fs::path folder = dir / home;
        fs::create_directories(folder);
        setenv("ORVANTIX_HOME", folder.c_str(), 1);
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    std::map<std::string, std::string> entries(const fs::path& file) {
        const auto read = orvtest::runTool(orvtest::kPython, {(dir / "read.py").string(), file.string()});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::map<std::string, std::string> result;
        std::istringstream lines(read.out);
        for (std::string line; std::getline(lines, line);) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) result[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return result;
    }

    void edit(const fs::path& file, const std::vector<std::string>& changes) {
        std::vector<std::string> args{(dir / "edit.py").string(), file.string()};
        args.insert(args.end(), changes.begin(), changes.end());
        const auto edited = orvtest::runTool(orvtest::kPython, args);
        ASSERT_EQ(edited.exitCode, 0) << edited.err;
    }

    // Centres of red, green, blue and yellow in a rendered picture.
    std::vector<std::string> centres(const std::string& png) {
        const auto read = orvtest::runTool(orvtest::kPython, {(dir / "centres.py").string(), (dir / png).string()});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::vector<std::string> result;
        std::istringstream lines(read.out);
        for (std::string line; std::getline(lines, line);) result.push_back(line);
        return result;
    }

    // The first run: four images in a 2 × 2 grid, the spectrum, the text
    // document, saved as ws.wos.
    void saveFirstWorkspace() {
        const auto r = run("first",
                           "open red.tif\nopen green.tif\nopen blue.tif\nopen yellow.tif\n"
                           "grid 2 2\n"
                           "open sample.msa\n"
                           "render first.png\n"
                           "open notes.txt\n"
                           "workspace save ws.wos\n"
                           "quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_NE(r.out.find("workspace save ws.wos: saved " + (dir / "ws.wos").string()), std::string::npos) << r.out;
    }

    fs::path dir;
};

TEST_F(WorkspaceScript, SavedFileReadByConfigparser) {
    saveFirstWorkspace();
    auto ws = entries(dir / "ws.wos");
    EXPECT_EQ(ws["AppState WorkSpaceFlags"], "192");
    EXPECT_EQ(ws["ImageFiles File1"], (dir / "red.tif").string());
    EXPECT_EQ(ws["ImageFiles File2"], (dir / "green.tif").string());
    EXPECT_EQ(ws["ImageFiles File3"], (dir / "blue.tif").string());
    EXPECT_EQ(ws["ImageFiles File4"], (dir / "yellow.tif").string());
    EXPECT_EQ(ws["Monitor1 MonProps"], "2,2,4");
    EXPECT_EQ(ws["Monitor1 ImageList"], "1,2,3,4");
    EXPECT_EQ(ws["SpectraFiles File1"], (dir / "sample.msa").string());
    EXPECT_EQ(ws.count("Monitor2 MonProps"), 0u) << "one monitor";
    // The text document is document 1 (on top); the viewport and spectrum
    // windows are listed by position only.
    EXPECT_EQ(ws["MDI-Documents T1Path1"], (dir / "notes.txt").string());
    int state = 0, l = 0, t = 0, r = 0, b = 0;
    EXPECT_EQ(std::sscanf(ws["MDI-Documents T1Pos1"].c_str(), "%d,%d,%d,%d,%d", &state, &l, &t, &r, &b), 5);
    EXPECT_EQ(std::sscanf(ws["MDI-Documents T1TxtInfo1"].c_str(), "0,%d,%d,%d", &l, &t, &r), 3);
    bool viewportListed = false, spectrumListed = false;
    for (const auto& [key, value] : ws) {
        viewportListed |= key.rfind("MDI-Documents T0Pos", 0) == 0;
        spectrumListed |= key.rfind("MDI-Documents T4Pos", 0) == 0;
        EXPECT_EQ(key.rfind("MDI-Documents T0Path", 0), std::string::npos) << key;
    }
    EXPECT_TRUE(viewportListed);
    EXPECT_TRUE(spectrumListed);
    int width = 0, height = 0;
    EXPECT_EQ(std::sscanf(ws["MDI-Documents ClientArea"].c_str(), "%d,%d", &width, &height), 2);
    EXPECT_GT(width, 0);
    EXPECT_EQ(std::sscanf(ws["AppState AppState"].c_str(), "%d,", &state), 1);
    EXPECT_EQ(ws["AppState WorkArea"].rfind("0,", 0), 0u);
    // The bars' states went in too.
    EXPECT_EQ(ws["7210-Bar0 BarID"], "7210");
}

TEST_F(WorkspaceScript, LoadedInAFreshRun) {
    saveFirstWorkspace();
    const auto before = centres("first.png");
    ASSERT_EQ(before.size(), 4u);
    for (const std::string& centre : before) ASSERT_NE(centre, "none");
    // Between the runs the main bar floats (the spectrum module's bar beside
    // it is hidden, so that the row is empty) and the grid shows the images
    // in reverse order; the text document is in normal state at a known
    // place right of the viewport window.
    edit(dir / "ws.wos", {"7210-Bar0", "Floating", "1", "7210-Bar0", "XPos", "300", "7210-Bar0", "YPos", "260",
                          "7581-Bar0", "BarID", "7581", "7581-Bar0", "Visible", "0",
                          "Monitor1", "ImageList", "4,3,2,1", "MDI-Documents", "T1Pos1", "1,420,10,560,310"});
    const auto r = run("second",
                       "grid 1 1\n"
                       "workspace load ws.wos\n"
                       "list\n"
                       "items 1\n"
                       "bars\n"
                       "render second.png\n"
                       "workspace save again.wos\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("message box"), std::string::npos) << "nothing is missing: " << r.out;
    EXPECT_NE(r.out.find((dir / "notes.txt").string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"yellow.tif\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("7210 key \"7210\" visible floating"), std::string::npos) << r.out;
    // The images came back in their buffers and the grid in its new order:
    // each colour where the opposite one was.
    const auto after = centres("second.png");
    ASSERT_EQ(after.size(), 4u);
    for (const std::string& centre : after) ASSERT_NE(centre, "none") << r.out;
    int rx, ry, yx, yy;
    ASSERT_EQ(std::sscanf(after[0].c_str(), "%d %d", &rx, &ry), 2);
    ASSERT_EQ(std::sscanf(after[3].c_str(), "%d %d", &yx, &yy), 2);
    EXPECT_GT(rx, yx) << "red is right of yellow now";
    EXPECT_GT(ry, yy) << "red is below yellow now";
    auto again = entries(dir / "again.wos");
    for (int b = 1; b <= 4; ++b) {
        const std::string key = "ImageFiles File" + std::to_string(b);
        EXPECT_EQ(again[key], entries(dir / "ws.wos")[key]) << key;
    }
    EXPECT_EQ(again["Monitor1 ImageList"], "4,3,2,1");
    EXPECT_EQ(again["SpectraFiles File1"], (dir / "sample.msa").string());
    EXPECT_EQ(again["MDI-Documents T1Path1"], (dir / "notes.txt").string());
    // The floating bar left a taller client area: the place grew with it.
    int fromWidth = 0, fromHeight = 0, toWidth = 0, toHeight = 0;
    ASSERT_EQ(std::sscanf(entries(dir / "ws.wos")["MDI-Documents ClientArea"].c_str(), "%d,%d", &fromWidth, &fromHeight), 2);
    ASSERT_EQ(std::sscanf(again["MDI-Documents ClientArea"].c_str(), "%d,%d", &toWidth, &toHeight), 2);
    EXPECT_GT(toHeight, fromHeight);
    EXPECT_EQ(again["MDI-Documents T1Pos1"], "1," + std::to_string(420 * toWidth / fromWidth) + "," +
                                                 std::to_string(10 * toHeight / fromHeight) + "," +
                                                 std::to_string(560 * toWidth / fromWidth) + "," +
                                                 std::to_string(310 * toHeight / fromHeight));
}

// The active workspace of one run comes back by itself at the next start,
// before the script's first line: the images in their buffers and in the
// viewports of the 2 × 2 grid, nothing reported missing.
TEST_F(WorkspaceScript, RestoredAtTheNextStart) {
    // Options: reopen the last active workspace at start.
    fs::create_directories(dir / "first");
    orvtest::writeFile(dir / "first" / "orvantix.ini", "[GUI]\nWorkSpaceOptions=2240\n");
    saveFirstWorkspace();
    // The text document away from the viewport window.
    edit(dir / "ws.wos", {"MDI-Documents", "T1Pos1", "1,420,10,560,310"});
    const auto r = run("first", "list\nitems 1\nrender start.png\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("message box"), std::string::npos) << "nothing is missing: " << r.out;
    EXPECT_NE(r.out.find((dir / "notes.txt").string()), std::string::npos) << r.out;
    for (const char* name : {"red", "green", "blue", "yellow"})
        EXPECT_NE(r.out.find(std::string("\"") + name + ".tif\""), std::string::npos) << name << "\n" << r.out;
    // Red, green, blue, yellow: left to right, then top to bottom.
    const auto shown = centres("start.png");
    ASSERT_EQ(shown.size(), 4u);
    int x[4], y[4];
    for (size_t i = 0; i < 4; ++i) ASSERT_EQ(std::sscanf(shown[i].c_str(), "%d %d", &x[i], &y[i]), 2) << r.out;
    EXPECT_LT(x[0], x[1]);
    EXPECT_LT(x[2], x[3]);
    EXPECT_LT(y[0], y[2]);
    EXPECT_LT(y[1], y[3]);
}

TEST_F(WorkspaceScript, RescaledToAnotherClientArea) {
    saveFirstWorkspace();
    auto ws = entries(dir / "ws.wos");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(ws["MDI-Documents ClientArea"].c_str(), "%d,%d", &width, &height), 2);
    // Stored in a client area half as large: the rectangles of windows
    // placed in normal state grow to today's size.
    const int storedWidth = width / 2, storedHeight = height / 2;
    edit(dir / "ws.wos", {"MDI-Documents", "ClientArea", std::to_string(storedWidth) + "," + std::to_string(storedHeight),
                          "MDI-Documents", "T1Pos1", "1,10,20,110,120"});
    const auto r = run("second", "grid 1 1\nworkspace load ws.wos\nworkspace save again.wos\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto scaled = [](int value, int to, int from) { return std::to_string(value * to / from); };
    EXPECT_EQ(entries(dir / "again.wos")["MDI-Documents T1Pos1"],
              "1," + scaled(10, width, storedWidth) + "," + scaled(20, height, storedHeight) + "," +
                  scaled(110, width, storedWidth) + "," + scaled(120, height, storedHeight));
}

TEST_F(WorkspaceScript, MissingFilesAreReportedAndTheRestLoads) {
    saveFirstWorkspace();
    edit(dir / "ws.wos", {"ImageFiles", "File3", (dir / "gone.tif").string(), "MDI-Documents", "T1Path1",
                          (dir / "gone.txt").string()});
    const auto r = run("second", "grid 2 2\nanswer ok\nworkspace load ws.wos\nitems 1\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("The following files could not be loaded:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find((dir / "gone.tif").string() + ", 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find((dir / "gone.txt").string() + ", 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"red.tif\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"yellow.tif\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"blue.tif\""), std::string::npos) << r.out;
}

TEST_F(WorkspaceScript, ClosingAsksToCloseTheDocuments) {
    const auto r = run("first",
                       "open notes.txt\n"
                       "workspace save ws.wos\n"
                       "answer yes\n"
                       "workspace close\n"
                       "list\n"
                       "workspace close\n");
    EXPECT_NE(r.exitCode, 0) << "a second close finds no active workspace";
    EXPECT_NE(r.out.find("message box \"Do you want to close all documents and images?\" -> yes"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("workspace close: closed\nlist: 0 documents\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("no workspace is active"), std::string::npos) << r.err;
}

TEST_F(WorkspaceScript, ToggledToAWorkspaceAndBack) {
    // A workspace that keeps the open documents and lists one of its own.
    orvtest::writeFile(dir / "other.txt", "other\n");
    orvtest::writeFile(dir / "other.wos", "[AppState]\nWorkSpaceFlags=68\n[MDI-Documents]\nT1Path1=" +
                                              (dir / "other.txt").string() + "\nT1Pos1=1,300,20,500,220\n");
    const auto r = run("first",
                       "open notes.txt\n"
                       "workspace toggle other.wos Toggle\n"
                       "list\n"
                       "workspace toggle other.wos Toggle\n"
                       "list\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("workspace toggle other.wos Toggle: active " + (dir / "other.wos").string() +
                         "\nlist: 2 documents\n  \"other.txt\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("workspace toggle other.wos Toggle: active none\nlist: 2 documents\n  \"notes.txt\""),
              std::string::npos)
        << r.out;
    // The present state went into a temporary workspace beside the user
    // profile; back again, the profile's keys of the toggle are gone.
    const fs::path temporary = dir / "first" / "Toggle_orvantix.wos";
    EXPECT_TRUE(fs::exists(temporary));
    EXPECT_EQ(entries(temporary)["AppState WorkSpaceFlags"], "28");
    const auto profile = entries(dir / "first" / "orvantix.ini");
    EXPECT_EQ(profile.count("Toggle TemporaryWorkspace"), 0u);
    EXPECT_EQ(profile.count("Toggle PreviousWorkspace"), 0u);
}

}  // namespace
