// Image files as documents through the whole workbench, on files that
// Pillow, tifffile and pydicom wrote: opened, shown at once at automatic
// zoom with a display map that shows their data, saved by the save dialog
// in the chosen format (read back by tifffile and Pillow), a save that
// fails and a file that no reader takes; File > Open's types; the zoom box
// typed into; the activated buffer as the displayed one; the questions at
// exit; Image > Change Color Depth reducing a colour image to an optimised
// palette of 16 colours with Floyd-Steinberg dithering, its preview and the
// result looked at; Process > Apply Filters building a sequence (invert,
// then a 5 x 5 average), saving it through "&File..." (read back with
// Python's struct) and leaving the image NumPy and SciPy compute; Process >
// Remove Spikes with its dialog rendered, the saved result compared with
// numpy's model of the removal (host/tests/remove_spikes_images.py). The
// rendered pictures are read with Python (host/tests/image_files.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ImageDocumentsScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = images({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult images(const std::vector<std::string>& args) {
        return python("host/tests/image_files.py", args);
    }

    // The line of the rendered viewport window: its picture's rectangle.
    static bool viewportRectangle(const std::string& out, int& x, int& y, int& width, int& height) {
        std::smatch found;
        static const std::regex line(R"(viewport window, part \d+\)[^\n]* at (\d+),(\d+) size (\d+)x(\d+))");
        if (!std::regex_search(out, found, line)) return false;
        x = std::stoi(found[1]), y = std::stoi(found[2]), width = std::stoi(found[3]), height = std::stoi(found[4]);
        return true;
    }

    // The rectangle of the first document line of `render PNG` that
    // `pattern` matches (the text before " at X,Y size WxH"), in the output
    // after `after`.
    static std::vector<int> documentRectangle(const std::string& out, const std::string& after,
                                              const std::string& pattern) {
        const size_t from = out.find(after);
        if (from == std::string::npos) return {};
        std::smatch found;
        const std::string rest = out.substr(from);
        if (!std::regex_search(rest, found, std::regex(pattern + R"([^\n]* at (\d+),(\d+) size (\d+)x(\d+))")))
            return {};
        return {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
    }

    // The number of distinct colours in the middle half of a rectangle of
    // a picture.
    int middleColours(const std::string& png, const std::vector<int>& r) {
        if (r.size() != 4) return -1;
        const auto counted = images({"colours", (dir / png).string(), std::to_string(r[0] + r[2] / 4),
                                     std::to_string(r[1] + r[3] / 4), std::to_string(r[2] / 2),
                                     std::to_string(r[3] / 2)});
        return counted.exitCode == 0 ? std::stoi(counted.out) : -1;
    }

    // The spike removal's picture and its check.
    static orvtest::ToolResult spikes(const std::vector<std::string>& args) {
        return python("host/tests/remove_spikes_images.py", args);
    }

    std::string find(const std::string& png, int zoom = 1) {
        return images({"find", (dir / png).string(), std::to_string(zoom)}).out;
    }

    // Acquisition from the test source, without its user interface, by
    // native transfer; the environment is the program's while `run` runs.
    void useTestSource() {
        orvtest::writeFile(dir / "source.ini", "[Test Source]\nWidth=40\nHeight=30\n");
        setenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS", (dir / "source.ini").c_str(), 1);
        fs::create_directories(orvtest::homeDir());
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[TWAIN]\nShowUI=0\nXFER=0\n");
    }
    void TearDown() override { unsetenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS"); }

    // The filter sequence tool of the image utility library's tests.
    static orvtest::ToolResult sequences(const std::vector<std::string>& args) {
        return python("pixutil/tests/filter_sequences.py", args);
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(ImageDocumentsScript, OpenedImageShowsAtOnceWithItsCaption) {
    const auto r = run("open grey.png\nrender shown.png\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("open grey.png: loaded into image buffer 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"grey.png\" (type 0, viewport window, part 1) " + (dir / "grey.png").string()),
              std::string::npos)
        << r.out;
    // At automatic zoom a small image shows at its size, pixel for pixel.
    EXPECT_NE(find("shown.png"), "none\n");
    // The window's bar shows magnifiers for zoom in and out, not the green
    // help sign and the red cross of the missing picture.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(viewportRectangle(r.out, x, y, width, height)) << r.out;
    for (const char* colour : {"28963C", "BE2828"}) {
        const auto seen = images({"count", (dir / "shown.png").string(), std::to_string(x), std::to_string(y),
                                  std::to_string(width), "60", colour});
        EXPECT_EQ(seen.out, "0\n") << colour << seen.err;
    }
    // It joined the recent files.
    EXPECT_NE(orvtest::readFile(orvtest::homeDir() / "orvantix.ini").find("File1=" + (dir / "grey.png").string()),
              std::string::npos);
}

// Images of two bytes a pixel show a ramp of their values 128 to 2191 as a
// ramp of greys, not as a flat grey: by their own range, or the DICOM
// window when the file has one.
TEST_F(ImageDocumentsScript, DeepImagesShowTheirData) {
    for (const char* file : {"deep.tif", "ct.dcm", "plain.dcm"}) {
        SCOPED_TRACE(file);
        const auto r = run(std::string("open ") + file + "\nrender shown.png\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(viewportRectangle(r.out, x, y, width, height)) << r.out;
        const auto levels =
            images({"spread", (dir / "shown.png").string(), std::to_string(x), std::to_string(y), std::to_string(width),
                    std::to_string(height)});
        EXPECT_GE(std::stoi(levels.out), 60) << levels.err;
    }
}

TEST_F(ImageDocumentsScript, FileOpenOffersEveryKindAndKeepsTheChoice) {
    const auto r = run(
        "command 57601\n"
        "pick 1136 \"All supported files\"\n"
        "pick 1136 \"TIFF images (*.tif;*.tiff)\"\n"
        "pick 1136 \"JPEG 2000 images (*.jp2;*.j2k)\"\n"
        "pick 1136 \"DICOM files (*.dcm)\"\n"
        "pick 1136 \"Diagrams (*.dgm)\"\n"
        "pick 1136 \"Workspaces (*.wos)\"\n"
        "pick 1136 \"Image databases (*.oar)\"\n"
        "pick 1136 \"Text files (*.txt)\"\n"
        "pick 1136 \"All files (*.*)\"\n"
        "pick 1136 \"PNG images (*.png)\"\n"
        "type 1152 " + (dir / "grey.png").string() + "\n"
        "press 1\n"
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("pick 1136 \"All supported files\": picked row 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  1 \"grey.png\" \"48 x 32 x 8\""), std::string::npos) << r.out;
    // The spectrum module's types, as one line of the group.
    const auto spectra = run("command 57601\npick 1136 \"Spectra (*.ovs;*.ovo;*.ovt;*.msa;*.ems;*.dtx)\"\npress 2\nquit\n");
    EXPECT_EQ(spectra.exitCode, 0) << spectra.out << spectra.err;
    // The type chosen last is offered again: PNG, the fifth.
    EXPECT_NE(orvtest::readFile(orvtest::homeDir() / "orvantix.ini").find("[Host]\nOpenFileType=5\n"),
              std::string::npos)
        << orvtest::readFile(orvtest::homeDir() / "orvantix.ini");
}

TEST_F(ImageDocumentsScript, SaveAsWritesTheChosenFormat) {
    const auto r = run(
        "open grey.png\n"
        "command 57604\n"
        "render save.png \"Save Image As\"\n"
        "pick 1136 \"TIFF images (*.tif;*.tiff)\"\n"
        "type 1152 copy\n"
        "press 1\n"
        "command 57604\n"
        "pick 1136 \"PNG images (*.png)\"\n"
        "type 1152 again\n"
        "press 1\n"
        "list\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(images({"same", "tiff", (dir / "copy.tif").string()}).out, "same\n");
    EXPECT_EQ(images({"same", "png", (dir / "again.png").string()}).out, "same\n");
    // The buffer now stands for the file saved last.
    EXPECT_NE(r.out.find("\"again.png\" (type 0, viewport window, part 1) " + (dir / "again.png").string()),
              std::string::npos)
        << r.out;
    const std::string profile = orvtest::readFile(orvtest::homeDir() / "orvantix.ini");
    EXPECT_NE(profile.find("File1=" + (dir / "again.png").string()), std::string::npos) << profile;
    EXPECT_NE(profile.find("File2=" + (dir / "copy.tif").string()), std::string::npos) << profile;
}

// A path under a regular file fails for every user, root too.
TEST_F(ImageDocumentsScript, FailedSaveSaysWhyAndChangesNothing) {
    const auto files = [this] {
        std::set<std::string> names{"run.orvs"};
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = files();
    const auto r = run(
        "open grey.png\n"
        "command 57604\n"
        "type 1152 grey.png/copy.tif\n"
        "press 1\n"
        "list\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string folder = (dir / "grey.png").string();
    EXPECT_NE(r.out.find("message box \"The image could not be saved as '" + folder + "/copy.tif': no file can be made in " +
                         folder + ": Not a directory.\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"grey.png\" (type 0, viewport window, part 1) " + folder), std::string::npos) << r.out;
    const std::string profile = orvtest::readFile(orvtest::homeDir() / "orvantix.ini");
    EXPECT_EQ(profile.find("copy.tif"), std::string::npos) << profile;
    EXPECT_EQ(files(), before) << "a file was left";
}

TEST_F(ImageDocumentsScript, FileNoReaderTakesLeavesNoBufferAndSaysWhy) {
    const auto r = run(
        "command 57601\n"
        "pick 1136 \"All files (*.*)\"\n"
        "type 1152 " + (dir / "float.tif").string() + "\n"
        "press 1\n"
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("message box \"The image '" + (dir / "float.tif").string() +
                         "' could not be opened: TIFF images of floating-point samples are not supported.\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("items: visible tab 1/0, 16 items, current 1\nquit"), std::string::npos) << r.out;
}

TEST_F(ImageDocumentsScript, ZoomBoxTakesATypedPercentage) {
    const auto shown = run("open grey.png\nrender shown.png\nquit\n");
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(viewportRectangle(shown.out, x, y, width, height)) << shown.out;
    // The box on the window's bar, right of its first two buttons.
    const std::string box = std::to_string(x + 89) + " " + std::to_string(y + 36);
    const auto r = run("open grey.png\nrender shown.png\nclick " + box +
                       "\nkey A ctrl\nkey 2\nkey 0\nkey 0\nkey Enter\nrender zoomed.png\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("left click on Edit #1001 \"Auto\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("key 2: pressed in Edit"), std::string::npos) << "the box lost the focus: " << r.out;
    EXPECT_EQ(find("zoomed.png", 1), "none\n");
    EXPECT_NE(find("zoomed.png", 2), "none\n");
}

// The buffer activated in the viewport window is the displayed image, the
// one the acquisition fills.
TEST_F(ImageDocumentsScript, ActivatedBufferIsTheOneAcquisitionFills) {
    useTestSource();
    // Both opened as File > Open opens them: the one opened last is displayed.
    const auto r = run(
        "command 57601\n"
        "type 1152 " + (dir / "grey.png").string() + "\n"
        "press 1\n"
        "command 57601\n"
        "type 1152 " + (dir / "deep.tif").string() + "\n"
        "press 1\n"
        "activate grey.png\n"
        "command 32773\n"
        "items\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\n  1 \"TWAIN1\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  2 \"deep.tif\""), std::string::npos) << r.out;
}

TEST_F(ImageDocumentsScript, ExitAsksOnceAboutEachChangedDocument) {
    useTestSource();
    orvtest::writeFile(dir / "notes.txt", "notes\n");
    const auto r = run(
        "command 32773\n"
        "open grey.png\n"
        "open notes.txt\n"
        "key X\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(count(r.out, "message box \"Save changes to notes.txt?\" -> no"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "message box \"Save image buffer 1? / 'TWAIN1'\" -> no"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "message box "), 2u) << "the image opened from its file is not asked about: " << r.out;
}

}  // namespace

TEST_F(ImageDocumentsScript, ChangeColorDepthToAnOptimisedPaletteOfSixteenColoursWithFloydSteinberg) {
    const auto r = run(
        "open stained.png\n"
        "render before.png\n"
        "command 32840\n"  // Image > Change Color Depth
        "render opened.png \"Change Color Depth\"\n"
        "pick 1085 \"Optimized Palette\"\n"
        "type 1089 16\n"
        "pick 1086 Floyd-Steinberg\n"
        "render dialog.png \"Change Color Depth\"\n"
        "render preview.png\n"
        "press 1\n"
        "items\n"
        "render after.png\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("items: visible tab 1/0, 16 items, current 1\n  1 \"stained.png\" \"160 x 120 x 8\""),
              std::string::npos)
        << r.out;

    const std::string viewport = R"(viewport window, part \d+\))";
    const int before = middleColours("before.png", documentRectangle(r.out, "render before.png", viewport));
    EXPECT_GT(before, 100) << "the image shows its gradient first\n" << r.out;
    const int after = middleColours("after.png", documentRectangle(r.out, "render after.png", viewport));
    EXPECT_GE(after, 4) << r.out;
    EXPECT_LE(after, 16) << r.out;

    // The preview window shows the dithered palette image while the dialog
    // is open (the image window is minimised meanwhile).
    const std::string previewWindow = R"(\"stained.png\" \(type 10)";
    const int preview = middleColours("preview.png", documentRectangle(r.out, "render preview.png", previewWindow));
    EXPECT_GE(preview, 4) << r.out;
    EXPECT_LE(preview, 16) << r.out;
}

TEST_F(ImageDocumentsScript, ChangeColorDepthCancelledLeavesTheImageAsItWas) {
    const auto r = run(
        "open stained.png\n"
        "command 32840\n"
        "pick 1085 \"Gray Scale\"\n"
        "press 2\n"
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  1 \"stained.png\" \"160 x 120 x 24\"\n"), std::string::npos) << r.out;
}

TEST_F(ImageDocumentsScript, ChangeColorDepthIsGreyedWithoutAnImage) {
    const auto r = run("choose \"Image > Change Color Depth...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

TEST_F(ImageDocumentsScript, ApplyFiltersInvertThenAverageSavedAndApplied) {
    const auto r = run(
        "open stained.png\n"
        "command 32846\n"  // Process > Apply Filters
        "pick 1094 Invert\n"
        "press 1605\n"  // E&xecute
        "pick 1094 Average\n"
        "type 1602 5\n"
        "press 1605\n"
        "render dialog.png \"Apply Filters\"\n"
        "render preview.png\n"
        "press 1091\n"  // &File...
        "type 1002 two-steps\n"
        "press 1004\n"  // &Save
        "press 1\n"
        "items\n"
        "save filtered.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 32846: carried out (result 1)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  1 \"stained.png\" \"160 x 120 x 24\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("render dialog.png \"Apply Filters\": window"), std::string::npos) << r.out;
    // The preview window, named after the image, shows the filtered image.
    const std::vector<int> preview =
        documentRectangle(r.out, "render preview.png", R"(\"stained.png\" \(type 10)");
    ASSERT_EQ(preview.size(), 4u) << r.out;
    EXPECT_GT(middleColours("preview.png", preview), 100) << r.out;

    const fs::path saved = orvtest::homeDir() / "FilterDescriptors" / "two-steps.flt";
    const auto read = sequences({"read", saved.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, "1 2\n18 1.0 0.0\n12 5.0 0.0\n") << "invert, then the average of 5 x 5";

    const auto compared = sequences({"compare", (dir / "stained.png").string(), (dir / "filtered.png").string(),
                                     "18", "1", "12", "5"});
    ASSERT_EQ(compared.exitCode, 0) << compared.err;
    EXPECT_EQ(compared.out, "0\n") << "the image equals NumPy's and SciPy's result";
}

TEST_F(ImageDocumentsScript, ApplyFiltersCancelledLeavesTheImage) {
    const auto r = run(
        "open grey.png\n"
        "command 32846\n"
        "pick 1094 Invert\n"
        "press 1605\n"
        "press 2\n"
        "save same.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 32846: carried out (result 2)"), std::string::npos) << r.out;
    EXPECT_EQ(images({"same", "png", (dir / "same.png").string()}).out, "same\n");
}

TEST_F(ImageDocumentsScript, ApplyFiltersIsGreyedWithoutAnImage) {
    const auto r = run("choose \"Process > Apply Filters...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

TEST_F(ImageDocumentsScript, RemoveSpikesOkRemovesThemWithTheParametersChosen) {
    ASSERT_EQ(spikes({"write", dir.string()}).exitCode, 0);
    const auto r = run(
        "open specks.png\n"
        "command 32848\n"  // Process > Remove Spikes
        "render dialog.png \"Remove Spikes\"\n"
        "type 1391 2\n"
        "pick 1426 #5\n"
        "press 1\n"
        "save cleaned.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists(dir / "dialog.png")) << r.out;
    // Nothing in the profile: depth 32 and a detection step of 30; the
    // caller's spike detection; 10 degrees is the sixth angle.
    const auto checked = spikes({"check", (dir / "specks.png").string(), (dir / "cleaned.png").string(), "2", "32",
                                 "30", "10", "2"});
    EXPECT_EQ(checked.out, "same changed\n") << checked.err << r.out;
    const std::string profile = orvtest::readFile(orvtest::homeDir() / "orvantix.ini");
    EXPECT_NE(profile.find("DustAndScratches=3,2,32,30,5,255,10,0"), std::string::npos) << profile;
}

TEST_F(ImageDocumentsScript, RemoveSpikesCancelLeavesTheImageAsItWas) {
    ASSERT_EQ(spikes({"write", dir.string()}).exitCode, 0);
    const auto r = run(
        "open specks.png\n"
        "command 32848\n"
        "type 1391 3\n"
        "press 2\n"
        "save same.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto checked = spikes({"unchanged", (dir / "specks.png").string(), (dir / "same.png").string()});
    EXPECT_EQ(checked.out, "same\n") << checked.err;
}

TEST_F(ImageDocumentsScript, RemoveSpikesIsGreyedWithoutAnImage) {
    const auto r = run("choose \"Process > Remove Spikes...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}
