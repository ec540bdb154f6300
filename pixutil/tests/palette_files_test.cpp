// Palette files that Python wrote: RIFF palettes of 1047 to 1051 bytes and
// of the right length with another header, lookup-table files through the
// base library, a file that cannot be read; the open dialog's preview of
// the selected palette in its grid, rendered and looked at, and the load
// after OK.
#include <afx/commdlg.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/palette_files.h>
#include <win/modal_answers.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace palette_files_test {

namespace fs = std::filesystem;

// Loads palette files written by a Python helper and checks the resulting table, the refusals and
// the message shown for an unreadable file. The helper fills its palettes by a fixed formula that
// written() repeats here, so a loaded table can be compared entry by entry; refused loads are
// compared with a table preset to a marker byte. The dialog test drives the open dialog from a
// modal handler that selects a file, opens the preview and renders the window to a picture. The
// helper then reads two grid cells from that picture, after OK has loaded the same file.
constexpr int kPreviewButton = 2404, kPreviewGrid = 2405;

// Runs the helper script with the given arguments and returns its exit code and output; the first
// argument chooses what the script does.
orvtest::ToolResult helper(const std::vector<std::string>& args) {
    std::vector<std::string> all{(orvtest::sourceDir() / "pixutil/tests/palette_files.py").string()};
    all.insert(all.end(), args.begin(), args.end());
    return orvtest::runTool(orvtest::kPython, all);
}

// Puts the kind and the target path in front of the further arguments and has the helper write the
// file. A failed run is reported with the script's error text, but the path is still returned and
// the test goes on.
fs::path write(const std::string& kind, const std::string& name, std::vector<std::string> args = {}) {
    const fs::path path = orvtest::tempDir() / name;
    args.insert(args.begin(), {kind, path.string()});
    const auto made = helper(args);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return path;
}

// The entries the helper writes: red i, green 255 - i, blue i / 2.
RGBQUAD written(int i) { return RGBQUAD{BYTE(i / 2), BYTE(255 - i), BYTE(i), 0}; }

// Compares all four bytes, so a loader that leaves something other than 0 in the reserved byte
// fails too.
bool same(const RGBQUAD& a, const RGBQUAD& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool tableIsWritten(const std::array<RGBQUAD, 256>& table) {
    for (int i = 0; i < 256; ++i)
        if (!same(table[size_t(i)], written(i))) return false;
    return true;
}

// A table filled with a marker. Written entries have 0 in their reserved byte, so no marker entry
// can pass for a loaded one.
std::array<RGBQUAD, 256> untouched() {
    std::array<RGBQUAD, 256> table;
    std::memset(table.data(), 0xA5, sizeof table);
    return table;
}

// One file to write and the result expected from loading it. The name becomes both the file name
// and the test's suffix, so it has to be unique and made of letters, digits and underscores.
struct RiffCase {
    const char* name;
    int size;
    const char* form;
    const char* version;
    const char* count;
    int loads;
};

class RiffPalette : public ::testing::TestWithParam<RiffCase> {};

TEST_P(RiffPalette, LoadsOnlyPalettesOfTheTakenLengths) {
    const RiffCase& c = GetParam();
    // The extension is in mixed case, so the cases that load also show that its spelling does not
    // matter.
    const fs::path path = write("riff", std::string(c.name) + ".PaL",
                                {std::to_string(c.size), c.form, c.version, c.count});
    orvtest::MessageBoxScript boxes;
    auto table = untouched();
    EXPECT_EQ(bmpxLoadPalette(path.string().c_str(), table.data()), c.loads);
    if (c.loads)
        EXPECT_TRUE(tableIsWritten(table)) << "flags bytes ignored, reserved 0";
    else
        EXPECT_EQ(std::memcmp(table.data(), untouched().data(), sizeof table), 0) << "a refused file sets nothing";
    EXPECT_TRUE(boxes.boxes.empty()) << "a file of the wrong length or header is refused without a message";
}

// A RIFF palette of 256 colours has 24 bytes of headers and 256 * 4 bytes of entries, 1048 in all.
// One or two bytes more are accepted, one less or three more are not. The cases wave, version_2
// and sixteen keep the right length and change one header field each, so a refusal there comes
// from that field.
INSTANTIATE_TEST_SUITE_P(Files, RiffPalette,
                         ::testing::Values(RiffCase{"short", 1047, "PAL ", "0x0300", "256", 0},
                                           RiffCase{"whole", 1048, "PAL ", "0x0300", "256", 1},
                                           RiffCase{"one_more", 1049, "PAL ", "0x0300", "256", 1},
                                           RiffCase{"two_more", 1050, "PAL ", "0x0300", "256", 1},
                                           RiffCase{"long", 1051, "PAL ", "0x0300", "256", 0},
                                           RiffCase{"wave", 1048, "WAVE", "0x0300", "256", 0},
                                           RiffCase{"version_2", 1048, "PAL ", "0x0200", "256", 0},
                                           RiffCase{"sixteen", 1048, "PAL ", "0x0300", "16", 0},
                                           RiffCase{"empty", 0, "PAL ", "0x0300", "256", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the decoder directly on a buffer in memory. The length is right but the first four bytes
// are not RIFF, and a length of -1 is refused as well; neither call may change the table.
TEST(PaletteFiles, DecoderRefusesAForeignHeaderOfTheRightLength) {
    std::vector<BYTE> other(1048, 0x11);
    std::memcpy(other.data(), "RIFX", 4);
    auto table = untouched();
    EXPECT_EQ(palDecodeFile(other.data(), int(other.size()), table.data()), 0);
    EXPECT_EQ(palDecodeFile(other.data(), -1, table.data()), 0);
    EXPECT_EQ(std::memcmp(table.data(), untouched().data(), sizeof table), 0);
}

TEST(PaletteFiles, LutInAnyCaseGoesThroughTheBaseLibrary) {
    for (const char* name : {"grey.lut", "GREY.LUT", "grey.Lut"}) {
        const fs::path path = write("lut", name);
        auto table = untouched();
        EXPECT_TRUE(bmpxLoadPalette(path.string().c_str(), table.data())) << name;
        EXPECT_TRUE(tableIsWritten(table)) << name;
    }
    // A RIFF palette named ".lut" is no lookup table: refused without a message.
    const fs::path riffNamedLut = write("riff", "riff.lut", {"1048"});
    orvtest::MessageBoxScript boxes;
    auto table = untouched();
    EXPECT_FALSE(bmpxLoadPalette(riffNamedLut.string().c_str(), table.data()));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(PaletteFiles, UnreadableFileIsToldAndTheTableKept) {
    const std::string missing = (orvtest::tempDir() / "missing.pal").string();
    // The script has to exist before the load, so that the message box is recorded and answered
    // with OK.
    orvtest::MessageBoxScript boxes;
    boxes.answers = {IDOK};
    auto table = untouched();
    EXPECT_FALSE(bmpxLoadPalette(missing.c_str(), table.data()));
    EXPECT_EQ(boxes.boxes, (std::vector<std::string>{"There was an error in loading file '" + missing + "'"}));
    EXPECT_EQ(std::memcmp(table.data(), untouched().data(), sizeof table), 0);
    // Without a name buffer there is nowhere to put a choice, so both calls answer FALSE.
    EXPECT_FALSE(bmpxGetPaletteFileName(nullptr, FALSE));
    EXPECT_FALSE(dlgLoadPalette(nullptr, table.data()));
}

// The open dialog with the preview: the test selects the file in the list
// as a click would, opens the preview and looks at the grid.
struct PreviewLook {
    std::string fileName;
    fs::path picture;
    // These two start with the opposite of what the test expects, so a handler that did not run or
    // gave up early makes the test fail.
    bool gridInsideBeforeExpanding = true;
    bool gridShown = false;
    POINT cellCentre[2]{};  // entries 0 and 255, in the picture's pixels
};

// The preview controls sit in a child window of the chooser and not in the chooser itself. The
// direct children are searched for the one that holds the preview button; null means there is
// none.
HWND extensionOf(HWND chooser) {
    for (HWND c = GetWindow(chooser, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgItem(c, kPreviewButton)) return c;
    return nullptr;
}

// Selects a file by its name in the list. A missing name ends just this function with a fatal
// failure; the handler that called it carries on.
void selectFile(HWND chooser, const std::string& name) {
    HWND list = GetDlgItem(chooser, AFX_IDC_FILE_LIST);
    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    find.psz = name.c_str();
    // A start index of -1 searches from the first item, and the result is -1 when no item has this
    // text.
    const int item = int(SendMessage(list, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
    ASSERT_GE(item, 0) << name << " is not listed";
    LVITEM state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&state));
}

// Runs while the dialog is open and returns the button that closes it. The context is the
// PreviewLook of the test, which receives the findings.
int lookAtPreview(HWND chooser, void* context) {
    auto* look = static_cast<PreviewLook*>(context);
    HWND extension = extensionOf(chooser);
    EXPECT_NE(extension, nullptr);
    if (!extension) return IDCANCEL;
    selectFile(chooser, look->fileName);
    RECT collapsed{}, gridArea{};
    // Measured before the click, because expanding widens the chooser. A grid whose left edge is
    // not left of the chooser's right edge lies outside the visible part.
    GetWindowRect(chooser, &collapsed);
    GetWindowRect(GetDlgItem(extension, kPreviewGrid), &gridArea);
    look->gridInsideBeforeExpanding = gridArea.left < collapsed.right;
    // The click goes to the button's parent as a button would send it. SendMessage returns after
    // it has been handled, so the measurements below see the expanded dialog.
    SendMessage(extension, WM_COMMAND, MAKEWPARAM(kPreviewButton, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(extension, kPreviewButton)));
    HWND grid = GetDlgItem(extension, kPreviewGrid);
    look->gridShown = IsWindowVisible(grid);
    RECT frame{}, area{};
    GetWindowRect(chooser, &frame);
    GetWindowRect(grid, &area);
    // The grid shows 256 entries in 16 columns and 16 rows. Window positions are in screen
    // coordinates, so the chooser's corner is subtracted to get picture pixels. With a grid 160
    // wide a cell is 10 wide, and the centre of entry 0 lies 5 pixels from the left edge.
    const int cell = (area.right - area.left) / 16, rowHeight = (area.bottom - area.top) / 16;
    look->cellCentre[0] = {area.left - frame.left + cell / 2, area.top - frame.top + rowHeight / 2};
    // The last cell is measured back from the right and bottom edges, so the remainder of the
    // divisions by 16 does not add up across the grid.
    look->cellCentre[1] = {area.right - frame.left - cell / 2, area.bottom - frame.top - rowHeight / 2};
    EXPECT_TRUE(winRenderWindowToImage(chooser, look->picture.string().c_str()));
    return IDOK;
}

TEST(PaletteFileDialog, PreviewShowsTheSelectedPaletteAndOkLoadsIt) {
    const fs::path file = write("riff", "preview.pal", {"1048"});
    PreviewLook look{"preview.pal", orvtest::tempDir() / "preview.png"};
    // The handler has to be in place before the dialog opens, since the call below does not return
    // until the dialog closes.
    winSetModalDialogHandler(&lookAtPreview, &look);
    char name[260];
    std::snprintf(name, sizeof name, "%s", file.string().c_str());
    auto table = untouched();
    const BOOL loaded = dlgLoadPalette(name, table.data());
    // Removed at once, because the handler holds a pointer to the local look.
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_TRUE(loaded);
    // The buffer hands the starting file in and the chosen path out. The chosen path comes back
    // resolved, so it is compared with the canonical form.
    EXPECT_EQ(fs::path(name), fs::canonical(file));
    EXPECT_TRUE(tableIsWritten(table));
    EXPECT_FALSE(look.gridInsideBeforeExpanding) << "the first dialog opens collapsed, the grid beyond its edge";
    EXPECT_TRUE(look.gridShown);
    // Entry 0 is (0, 255, 0), entry 255 is (255, 0, 127) as the grid shows them.
    const std::vector<std::string> cells = {
        helper({"cell", look.picture.string(), std::to_string(look.cellCentre[0].x), std::to_string(look.cellCentre[0].y)}).out,
        helper({"cell", look.picture.string(), std::to_string(look.cellCentre[1].x), std::to_string(look.cellCentre[1].y)}).out};
    // The helper prints red, green and blue, while RGBQUAD stores blue first. The 127 is 255 / 2
    // in integer division.
    EXPECT_EQ(cells, (std::vector<std::string>{"0,255,0\n", "255,0,127\n"}));
}

}  // namespace palette_files_test
