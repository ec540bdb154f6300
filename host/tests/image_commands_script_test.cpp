// Image commands through the whole workbench: Edit > Copy and Paste of the
// active image, and the image manager's context menu commands on the
// current buffer (information, copy, paste, select all, copy into a free
// buffer, protect, delete with its question); Image > New Image (a 16-bit
// palette image of a typed name and size, the new image in the image
// manager and displayed, its pixels as tifffile reads them) and the palette
// commands greyed without a palette image.
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ImageCommandsScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = orvtest::runTool(orvtest::kPython, {"-c",
                                                                 "import sys\nfrom PIL import Image\n"
                                                                 "Image.new('RGB', (64, 48), (10, 120, 200)).save(sys.argv[1])\n",
                                                                 (dir / "cells.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
};

}  // namespace

TEST_F(ImageCommandsScript, EditCopyAndPasteNeedAnImage) {
    for (const char* command : {"command 57634\n", "command 57637\n"}) {
        const auto r = run(command);
        EXPECT_NE(r.exitCode, 0) << command;
        EXPECT_NE(r.err.find("is disabled"), std::string::npos) << r.out << r.err;
    }
    const auto r = run(
        "open cells.png\n"
        "command 57634\n"   // Edit > Copy of the active image
        "command 57637\n"   // Edit > Paste into the first free buffer
        "items\n"
        "answer no\n"      // the pasted image is not saved at the end
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("items: visible tab 1/0, 16 items, current 2\n"
                         "  1 \"cells.png\" \"64 x 48 x 24\"\n"
                         "  2 \"Clipboard\" \"64 x 48 x 24\"\n"),
              std::string::npos)
        << r.out;
}

TEST_F(ImageCommandsScript, ContextMenuCommandsOnTheCurrentBuffer) {
    const auto r = run(
        "open cells.png\n"
        "command 829\n"    // Copy Image: into buffer 2, which becomes current
        "command 800\n"    // Protect Image
        "items\n"
        "command 800\n"    // and unprotect
        "command 213\n"    // Select All
        "items\n"
        "answer ok\n"
        "command 122\n"    // Image Information
        "command 202\n"    // Copy
        "command 203\n"    // Paste over the current buffer
        "answer cancel\n"
        "command 119\n"    // Delete Image: the pasted image is asked about, Cancel keeps it
        "items\n"
        "answer no\n"
        "command 119\n"    // No: deleted without saving
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string& out = r.out;
    EXPECT_NE(out.find("  2 \"cells.png\" \"64 x 48 x 24\" protected\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  1 \"cells.png\" \"64 x 48 x 24\" selected\n"
                       "  2 \"cells.png\" \"64 x 48 x 24\" selected\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("message box \"Image buffer 2: cells.png"), std::string::npos) << out;
    EXPECT_NE(out.find("Size: 64 x 48 pixels, 24 bits a pixel"), std::string::npos) << out;
    EXPECT_NE(out.find("message box \"Save image buffer 2? / 'Clipboard'\" -> cancel"), std::string::npos) << out;
    EXPECT_NE(out.find("  2 \"Clipboard\" \"64 x 48 x 24\""), std::string::npos) << "kept after Cancel\n" << out;
    EXPECT_NE(out.find("message box \"Save image buffer 2? / 'Clipboard'\" -> no"), std::string::npos) << out;
    const std::string last = out.substr(out.rfind("items:"));
    EXPECT_EQ(last.find("  2 "), std::string::npos) << "deleted after No\n" << out;
}

// The context menu from a right click on the list: its commands act on the
// row under the pointer. Define Context Menu hides the commands the user
// does not select, in every later run.
TEST_F(ImageCommandsScript, ContextMenuOfTheListAndItsDefinition) {
    const std::string byMouse =
        "open cells.png\n"
        "render main.png\n"
        "menu \"Delete Image\"\n"
        "click 110 192 right\n"   // row 1 of the list (under the two bar rows)
        "menu \"Copy Image\"\n"
        "click 110 192 right\n"
        "items\n"
        "quit\n";
    auto r = run(byMouse);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("items: visible tab 1/0, 16 items, current 1\nquit"), std::string::npos)
        << "deleted, and nothing left to copy\n" << r.out;

    r = run(
        "command 7201\n"
        "pick 1001 \"Delete Image\" \"Protect Image\"\n"   // a click each: no longer shown
        "press 1\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(orvtest::readFile(orvtest::homeDir() / "orvantix.ini").find("[ContextMenus]\nMenu5251=119,800\n"),
              std::string::npos);

    r = run(byMouse);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("items: visible tab 1/0, 16 items, current 2\n"
                         "  1 \"cells.png\" \"64 x 48 x 24\"\n"
                         "  2 \"cells.png\" \"64 x 48 x 24\"\n"),
              std::string::npos)
        << "Delete Image is not offered any more; Copy Image is\n" << r.out;
}

TEST_F(ImageCommandsScript, SixteenBitPaletteImageOfTypedNameAndSize) {
    const auto r = run(
        "open cells.png\n"
        "choose \"Image > New Image...\"\n"
        "pick 1005 \"16-Bit Palette Image\"\n"
        "type 1114 Plate\n"
        "type 1107 40\n"
        "type 1108 24\n"
        "render dialog.png \"New Image\"\n"
        "press 1\n"
        "items\n"
        "render after.png\n"
        "save plate.tif\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  2 \"Plate\" \"40 x 24 x 16\"\n"), std::string::npos) << r.out;
    // Every bit set, as the new image is cleared.
    const auto read = orvtest::runTool(orvtest::kPython,
                                       {"-c",
                                        "import sys, tifffile, numpy\n"
                                        "a = tifffile.imread(sys.argv[1])\n"
                                        "print(a.shape, a.dtype, int(a.min()), int(a.max()))\n",
                                        (dir / "plate.tif").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err << r.out;
    EXPECT_EQ(read.out, "(24, 40) uint16 65535 65535\n");
}

TEST_F(ImageCommandsScript, PaletteCommandsNeedAPaletteOrGreyImage) {
    const auto r = run("open cells.png\ncommand 32864\nquit\n");
    EXPECT_NE(r.exitCode, 0) << "an RGB image has no palette to edit";
    EXPECT_NE(r.err.find("command 32864"), std::string::npos) << r.out << r.err;
}
