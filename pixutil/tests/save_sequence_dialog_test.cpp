// The save-sequence dialog driven as a user drives it: the offered file
// types and the one chosen from the path, the panel's colour list, blended
// frames, delay, options and zoom on the handle, a type chosen while the
// dialog runs, the name, type and options kept after OK (read back with
// crudini) and nothing after Cancel; the "Define Zoom" dialog on its own;
// both rendered to pictures and looked at.
#include <afx/commdlg.h>
#include <orvtest/orvtest.h>
#include <pixutil/multi_file.h>
#include <win/modal_answers.h>
#include <win/user.h>
#include <windows.h>
#include <zylbase/image_files.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Declared before the namespace opens, because a declaration inside it would name a different
// function and fail to link. The three values are read when the dialog opens and written back on
// OK; the result is the button pressed, or 0 if a value pointer is missing.
DWORD RunZoomDialog(HWND parent, DWORD* enabled, DWORD* size, DWORD* interpolation);

// A namespace of its own: the tests are compiled together in one unit.
namespace save_sequence_dialog_test {

namespace fs = std::filesystem;

// Control ids of the panel inside the file dialog; kZoomPicture is the sign that shows while the
// zoom is on. They have to agree with the dialog's own ids.
constexpr int kDelayField = 1203, kOptionsButton = 1234, kColorBox = 1235, kFramesBox = 1240, kZoomButton = 1243,
              kZoomPicture = 1250;
// Control ids of the "Define Zoom" dialog.
constexpr int kInterpolationBox = 1247, kZoomEnabled = 1248, kZoomSize = 1249;

using Steps = std::function<int(HWND)>;

// The steps for the file dialog and for the dialogs that may open over it
// ("Define Zoom", the format's options); each answers the button to press.
struct Drive {
    // The tests fill this struct by position, so the order of the members matters: Drive{nullptr,
    // steps} sets the steps for the zoom dialog.
    Steps chooser = nullptr;
    Steps zoom = nullptr;
    Steps options = nullptr;
};

std::string captionOf(HWND window) {
    char text[128] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// Called for a modal dialog with the Drive that was registered as context. The caption picks the
// steps; a caption not listed here goes to the chooser, so the file dialog may carry any title,
// such as "Frames".
int driveDialog(HWND dialog, void* context) {
    auto* drive = static_cast<Drive*>(context);
    const std::string caption = captionOf(dialog);
    const Steps& steps = caption == "Define Zoom"                                       ? drive->zoom
                         : caption == "TIFF Options" || caption == "Change Compression" ? drive->options
                                                                                        : drive->chooser;
    // A dialog without steps is reported and cancelled, so that the test fails instead of waiting
    // for an answer that nobody gives.
    if (!steps) {
        ADD_FAILURE() << "unexpected dialog \"" << captionOf(dialog) << "\"";
        return IDCANCEL;
    }
    return steps(dialog);
}

class DialogDriven : public ::testing::Test {
protected:
    // The handler holds a pointer to a Drive local to the test body, which is gone by now, so it
    // must not stay registered for the next test.
    void TearDown() override { winSetModalDialogHandler(nullptr, nullptr); }
    // Only the address is passed on: the Drive must outlive the dialog call, and steps assigned to
    // it before the dialog opens still count.
    void drive(Drive& steps) { winSetModalDialogHandler(&driveDialog, &steps); }
};

// The panel: the child of the file dialog that holds the colour box.
HWND panelOf(HWND chooser) {
    // Looks through the direct children only and knows the panel by the colour box in it, since
    // the panel is a child window among the file dialog's other controls.
    for (HWND c = GetWindow(chooser, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgItem(c, kColorBox)) return c;
    ADD_FAILURE() << "no panel";
    return nullptr;
}

// Reads the list from the live control, so it must be called from within the steps while the
// dialog exists.
std::vector<std::string> rowsOf(HWND owner, int box) {
    std::vector<std::string> rows;
    const int count = int(SendDlgItemMessage(owner, box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        SendDlgItemMessage(owner, box, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

std::string chosenRow(HWND owner, int box) {
    const int row = int(SendDlgItemMessage(owner, box, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL answers a negative number when no row is chosen, which becomes an empty string
    // here.
    return row < 0 ? "" : rowsOf(owner, box).at(size_t(row));
}

// A row chosen as a click chooses it: the owner hears of it.
void choose(HWND owner, int box, int row) {
    // CB_SETCURSEL changes the row without notifying the owner, so CBN_SELCHANGE is sent by hand;
    // without it the dialog would not react to the choice.
    SendDlgItemMessage(owner, box, CB_SETCURSEL, WPARAM(row), 0);
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(owner, box)));
}

// A click on a button: check boxes toggle, the owner hears of it.
void click(HWND owner, int button) { SendMessage(GetDlgItem(owner, button), BM_CLICK, 0, 0); }

bool enabled(HWND owner, int id) { return IsWindowEnabled(GetDlgItem(owner, id)); }
// IsWindowVisible also takes the parents into account, so the answer means something only while
// the dialog itself is shown.
bool shown(HWND owner, int id) { return IsWindowVisible(GetDlgItem(owner, id)); }

// Reads one key of the MultiFileHandler section in the ini file of the test's home. The tool's
// output keeps its line end, hence the "\n" in the expected values; a failing exit code, as for a
// key that was never written, gives "(none)".
std::string profileValue(const std::string& key) {
    const auto read =
        orvtest::runTool("crudini", {"--get", (orvtest::homeDir() / "orvantix.ini").string(), "MultiFileHandler", key});
    return read.exitCode == 0 ? read.out : "(none)";
}

// A path buffer of the dialog's size holding `text`.
struct PathBuffer {
    // Serves as input and output: the dialog starts from this path and writes the chosen one back
    // into it.
    char text[260] = "";
    explicit PathBuffer(const std::string& path) { std::snprintf(text, sizeof text, "%s", path.c_str()); }
};

// The order counts as well as the names, because choose() takes a row number: with all types
// offered, AVI is row 0 and GIF row 3.
const std::vector<std::string> kAllTypeNames = {"AVI-Video-File (*.avi)", "Multiple TIFF-File (*.tif)",
                                                "TIF-image series (*.tfs)", "Animated GIF-file (*.gif)"};
const std::vector<std::string> kGifModes = {"8-Bit optimized palette", "8-Bit dithering", "8-Bit gray scale",
                                            "8-Bit ideal", "Keep color format"};

TEST_F(DialogDriven, AllFourTypesOfferedAndTheAviPathChoosesAvi) {
    HMFH handle = mfhAlloc();
    ASSERT_NE(handle, nullptr);
    PathBuffer path((orvtest::tempDir() / "clip.avi").string());
    std::vector<std::string> types, modes;
    std::string chosenType, chosenMode, folder;
    HMFH second = mfhAlloc();
    // Starts at 1 so that the expected 0 can only come from the nested call.
    DWORD secondDialog = 1;
    Drive steps{[&](HWND chooser) {
        // Runs while the first dialog is still open, on a handle of its own, so the refusal cannot
        // be due to the handle being in use.
        secondDialog = mfhGetSaveFileName(second, nullptr, 0, 0, nullptr);
        types = rowsOf(chooser, AFX_IDC_FILE_TYPE);
        chosenType = chosenRow(chooser, AFX_IDC_FILE_TYPE);
        char text[260] = "";
        GetDlgItemText(chooser, AFX_IDC_FILE_FOLDER, text, sizeof text);
        folder = text;
        HWND panel = panelOf(chooser);
        modes = rowsOf(panel, kColorBox);
        chosenMode = chosenRow(panel, kColorBox);
        EXPECT_TRUE(enabled(panel, kDelayField));
        EXPECT_TRUE(enabled(panel, kOptionsButton));
        EXPECT_FALSE(shown(panel, kZoomButton)) << "the handle does not offer the zoom";
        // The steps end with Cancel, yet the type taken from the path stays on the handle, as
        // checked below; only the saved options must remain unwritten.
        return IDCANCEL;
    }};
    drive(steps);
    EXPECT_EQ(mfhGetSaveFileName(handle, path.text, 0, 0, nullptr), 0u);
    EXPECT_EQ(types, kAllTypeNames) << "type mask 0 offers all four in order";
    EXPECT_EQ(chosenType, "AVI-Video-File (*.avi)");
    EXPECT_EQ(folder, orvtest::tempDir().string());
    EXPECT_EQ(modes,
              (std::vector<std::string>{"24-Bit RGB", "8-Bit gray scale", "8-Bit dithering", "Keep color format"}));
    EXPECT_EQ(chosenMode, "Keep color format") << "the handle's default colour mode";
    EXPECT_EQ(mfhGetType(handle), MFH_TYPE_AVI) << "the path's extension chose the type";
    EXPECT_EQ(profileValue("Options"), "(none)") << "Cancel writes no options";
    EXPECT_EQ(secondDialog, 0u) << "one save-sequence dialog at a time";
    mfhFree(second);
    mfhFree(handle);
}

TEST_F(DialogDriven, AlphaNotOfferedShowsNoBlendedFramesAndBecomes100) {
    HMFH handle = mfhAlloc();
    // The rows and the alpha values in these tests fit alpha = 100 / (frames + 1): 0 frames give
    // 100 and 3 give 25. An alpha of 30 would need 2.33 frames, so no row stands for it and the
    // box falls back to "0", which sets the handle to 100 even though the dialog is cancelled.
    mfhSetAlpha(handle, 30);
    mfhSetEnableEditViewport(handle, TRUE);
    std::vector<std::string> frames;
    std::string chosen;
    bool zoomOffered = false;
    Drive steps{[&](HWND chooser) {
        frames = rowsOf(panelOf(chooser), kFramesBox);
        chosen = chosenRow(panelOf(chooser), kFramesBox);
        zoomOffered = shown(panelOf(chooser), kZoomButton);
        return IDCANCEL;
    }};
    drive(steps);
    // Without a path there is no extension to choose a type from, so the type the handle already
    // has decides which writer is asked about the zoom.
    mfhGetSaveFileName(handle, nullptr, 0, 0, nullptr);
    EXPECT_EQ(frames, (std::vector<std::string>{"0", "1", "3", "4", "9", "19", "24"}));
    EXPECT_EQ(chosen, "0");
    EXPECT_EQ(mfhGetAlpha(handle), 100u);
    EXPECT_TRUE(zoomOffered) << "the writer of the handle's own type, without a path naming one";
    mfhFree(handle);
}

TEST_F(DialogDriven, GifWithRgbChoosesTheFirstGifModeAndKeepsTheRgbBit) {
    HMFH handle = mfhAlloc();
    PathBuffer path((orvtest::tempDir() / "anim.gif").string());
    std::vector<std::string> modes;
    std::string chosen;
    // Both start with the opposite of what is expected, so the checks also fail if the steps never
    // ran.
    bool options = true, delay = false;
    Drive steps{[&](HWND chooser) {
        HWND panel = panelOf(chooser);
        modes = rowsOf(panel, kColorBox);
        chosen = chosenRow(panel, kColorBox);
        options = enabled(panel, kOptionsButton);
        delay = enabled(panel, kDelayField);
        return IDCANCEL;
    }};
    drive(steps);
    mfhGetSaveFileName(handle, path.text, MFH_TYPE_ALL, MFH_COLOR_RGB, nullptr);
    EXPECT_EQ(modes, kGifModes);
    EXPECT_EQ(chosen, "8-Bit optimized palette");
    // GIF offers no RGB row, so the first row is chosen and its bit is added to the requested RGB
    // bit instead of replacing it.
    EXPECT_EQ(mfhGetFlags(handle) & MFH_COLOR_MODES, MFH_COLOR_RGB | MFH_COLOR_OPTIMIZED);
    EXPECT_FALSE(options) << "GIF has no options";
    EXPECT_TRUE(delay);
    mfhFree(handle);
}

TEST_F(DialogDriven, TypeChosenWhileRunningSwitchesThePanelAndOkKeepsTheChoice) {
    HMFH handle = mfhAlloc();
    PathBuffer path((orvtest::tempDir() / "stack.tif").string());
    std::vector<std::string> types, tiffModes, gifModes;
    bool tiffDelay = true, gifDelay = false, gifOptions = true;
    DWORD typeWhileRunning = 0;
    Drive steps{[&](HWND chooser) {
        HWND panel = panelOf(chooser);
        types = rowsOf(chooser, AFX_IDC_FILE_TYPE);
        tiffModes = rowsOf(panel, kColorBox);
        tiffDelay = enabled(panel, kDelayField);
        // Only two types are offered by this mask, so GIF is row 1 here and not row 3. The call
        // returns after the dialog has handled the change, so the handle and the panel can be read
        // straight away.
        choose(chooser, AFX_IDC_FILE_TYPE, 1);
        typeWhileRunning = mfhGetType(handle);
        gifModes = rowsOf(panel, kColorBox);
        gifDelay = enabled(panel, kDelayField);
        gifOptions = enabled(panel, kOptionsButton);
        // Rows are counted in the GIF list, which has replaced the TIFF one; in the TIFF list row
        // 2 would be the optimized palette. The type therefore has to be chosen before the colour
        // mode.
        choose(panel, kColorBox, 2);   // gray
        choose(panel, kFramesBox, 2);  // 3 frames: alpha 25
        SetDlgItemText(panel, kDelayField, "25");
        // Typed without folder or extension; the dialog has to complete both.
        SetDlgItemText(chooser, AFX_IDC_FILE_NAME, "animated");
        return IDOK;
    }};
    drive(steps);
    // The title "Frames" matches none of the captions in driveDialog, so this dialog is still
    // driven by the chooser steps.
    ASSERT_EQ(mfhGetSaveFileName(handle, path.text, MFH_TYPE_MULTI_TIFF | MFH_TYPE_GIF, 0, "Frames"), 1u);
    EXPECT_EQ(types, (std::vector<std::string>{"Multiple TIFF-File (*.tif)", "Animated GIF-file (*.gif)"}));
    EXPECT_EQ(tiffModes, (std::vector<std::string>{"24-Bit RGB", "8-Bit gray scale", "8-Bit optimized palette",
                                                   "8-Bit dithering", "8-Bit ideal", "Keep color format"}));
    EXPECT_FALSE(tiffDelay) << "TIFF files keep no delay";
    EXPECT_EQ(typeWhileRunning, MFH_TYPE_GIF);
    EXPECT_EQ(gifModes, kGifModes);
    EXPECT_TRUE(gifDelay);
    EXPECT_FALSE(gifOptions);
    const std::string chosenPath = (orvtest::tempDir() / "animated.gif").string();
    EXPECT_EQ(std::string(path.text), chosenPath) << "the chosen type's extension is added";
    EXPECT_EQ(mfhGetType(handle), MFH_TYPE_GIF);
    // A row chosen by the user leaves its own bit alone in the colour mask, unlike the
    // preselection for GIF, which keeps the RGB bit.
    EXPECT_EQ(mfhGetFlags(handle) & MFH_COLOR_MODES, MFH_COLOR_GRAY);
    EXPECT_EQ(mfhGetAlpha(handle), 25u);
    EXPECT_EQ(mfhGetDelay(handle), 25u);
    // Written on OK only; the same key is absent after Cancel in the first test.
    EXPECT_EQ(profileValue("Options"), "8, 2, 25, 25\n");
    // The chosen file is what the handle opens.
    EXPECT_EQ(mfhOpenSaveFile(handle, path.text, 1, 0), 1u);
    mfhCloseSaveFile(handle, FALSE);
    mfhFree(handle);
}

TEST_F(DialogDriven, ZoomButtonEditsTheWritersZoomAndItsSignShowsIt) {
    HMFH handle = mfhAlloc();
    mfhSetEnableEditViewport(handle, TRUE);
    PathBuffer path((orvtest::tempDir() / "zoomed.gif").string());
    bool buttonShown = false, signBefore = true, signAfter = false;
    const fs::path picture = orvtest::tempDir() / "save_sequence.png";
    Drive steps;
    steps.chooser = [&](HWND chooser) {
        HWND panel = panelOf(chooser);
        buttonShown = shown(panel, kZoomButton);
        signBefore = shown(panel, kZoomPicture);
        // The click is a sent message, so "Define Zoom" opens, runs its own steps through
        // driveDialog and closes before this line returns. That is why the sign can be read on the
        // next line.
        click(panel, kZoomButton);
        signAfter = shown(panel, kZoomPicture);
        EXPECT_TRUE(winRenderWindowToImage(chooser, picture.string().c_str()));
        return IDCANCEL;
    };
    steps.zoom = [&](HWND zoom) {
        // The size field is disabled while the zoom is off, so the check box comes first.
        click(zoom, kZoomEnabled);
        EXPECT_TRUE(enabled(zoom, kZoomSize));
        SetDlgItemText(zoom, kZoomSize, "256");
        choose(zoom, kInterpolationBox, 0);
        return IDOK;
    };
    drive(steps);
    mfhGetSaveFileName(handle, path.text, 0, 0, nullptr);
    EXPECT_TRUE(buttonShown);
    EXPECT_FALSE(signBefore) << "the writer's zoom starts off";
    EXPECT_TRUE(signAfter);
    // The interpolation starts at 9 because 0 is the value expected: a call that left it alone
    // would otherwise go unnoticed.
    DWORD on = 0, size = 0, interpolation = 9;
    ASSERT_EQ(mfhGetViewport(handle, &on, &size, &interpolation), 1u);
    EXPECT_EQ(on, 1u);
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(interpolation, 0u);
    // The key holds enabled, size and interpolation. It is written although the file dialog around
    // it was cancelled, so OK in "Define Zoom" alone is enough to keep the zoom.
    EXPECT_EQ(profileValue("gif"), "1,256,0\n") << "the GIF writer keeps its own zoom";
    EXPECT_TRUE(fs::exists(picture));
    mfhFree(handle);
}

// Options: the TIFF options (a compression that offers fewer colour modes
// refills the colour box), the movie options, none for GIF.
TEST_F(DialogDriven, OptionsOfTheTypeAndTheColourModesOfTheCompressionChosen) {
    // The TIFF compression is a setting shared by the whole process and not part of a handle. It
    // is remembered here and put back after the dialog, so that other tests find it as it was.
    const int compression = tifGetCompression();
    tifSetCompression(0);
    HMFH handle = mfhAlloc();
    PathBuffer path((orvtest::tempDir() / "pages.tif").string());
    std::vector<std::string> modesAfterJpeg;
    std::vector<std::string> optionDialogs;
    Drive steps;
    steps.chooser = [&](HWND chooser) {
        HWND panel = panelOf(chooser);
        click(panel, kOptionsButton);
        // Read after the options dialog has closed, as the click returns only then; by this time
        // the colour box must have been refilled for the new compression.
        modesAfterJpeg = rowsOf(panel, kColorBox);
        choose(chooser, AFX_IDC_FILE_TYPE, 0);  // AVI
        click(panel, kOptionsButton);
        choose(chooser, AFX_IDC_FILE_TYPE, 3);  // GIF
        EXPECT_FALSE(enabled(panel, kOptionsButton));
        return IDCANCEL;
    };
    steps.options = [&](HWND options) {
        optionDialogs.push_back(captionOf(options));
        // The movie dialog is only noted by its caption and cancelled; the JPEG button belongs to
        // the TIFF options.
        if (captionOf(options) != "TIFF Options") return IDCANCEL;
        click(options, 1002);  // JPEG
        return IDOK;
    };
    drive(steps);
    mfhGetSaveFileName(handle, path.text, 0, 0, nullptr);
    // Fetched before the old compression is restored, since the check below needs the value chosen
    // in the dialog.
    const int chosenCompression = tifGetCompression();
    tifSetCompression(compression);
    EXPECT_EQ(optionDialogs, (std::vector<std::string>{"TIFF Options", "Change Compression"}));
    EXPECT_EQ(chosenCompression, 1);
    EXPECT_EQ(modesAfterJpeg, (std::vector<std::string>{"24-Bit RGB", "8-Bit gray scale"}));
    mfhFree(handle);
}

// A plain TEST, so no dialog handler is registered: the call has to return 0 before any dialog
// opens, and must leave the caller's path as it was.
TEST(SaveSequenceDialog, NullHandleShowsNothing) {
    char path[260] = "x.gif";
    EXPECT_EQ(mfhGetSaveFileName(nullptr, path, 0, 0, nullptr), 0u);
    EXPECT_STREQ(path, "x.gif");
}

// ---- "Define Zoom" on its own ---------------------------------------------

struct ZoomCase {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores.
    const char* name;
    DWORD enabled, size, interpolation;  // given
    std::function<int(HWND)> steps;
    DWORD result;
    DWORD wantEnabled, wantSize, wantInterpolation;  // afterwards
};

// DialogDriven already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ZoomDialog : public DialogDriven, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomDialog, ValuesAfterTheDialog) {
    const ZoomCase& c = GetParam();
    // Copies, because the dialog writes through the pointers and the case itself is const.
    DWORD on = c.enabled, size = c.size, interpolation = c.interpolation;
    // The chooser steps stay empty, so a dialog with any caption other than "Define Zoom" or those
    // of the options is reported as unexpected.
    Drive steps{nullptr, c.steps};
    drive(steps);
    EXPECT_EQ(RunZoomDialog(nullptr, &on, &size, &interpolation), c.result);
    EXPECT_EQ(on, c.wantEnabled);
    EXPECT_EQ(size, c.wantSize);
    EXPECT_EQ(interpolation, c.wantInterpolation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomDialog,
    ::testing::Values(
        ZoomCase{"OkTakesTheEdits", 1, 512, 2,
                 [](HWND zoom) {
                     // The interpolation value is also the row number in the box: 2 shows
                     // "Bicubic", and choosing row 1 below gives back 1.
                     EXPECT_EQ(chosenRow(zoom, kInterpolationBox), "Bicubic");
                     SetDlgItemText(zoom, kZoomSize, "640");
                     choose(zoom, kInterpolationBox, 1);
                     return IDOK;
                 },
                 IDOK, 1, 640, 1},
        ZoomCase{"CancelLeavesThem", 1, 512, 2,
                 [](HWND zoom) {
                     // Both edits would change the result if they were taken over, so unchanged
                     // values prove that Cancel drops them.
                     click(zoom, kZoomEnabled);
                     SetDlgItemText(zoom, kZoomSize, "64");
                     return IDCANCEL;
                 },
                 IDCANCEL, 1, 512, 2},
        ZoomCase{
            "UnknownInterpolationIsBilinear", 0, 512, 7,
            [](HWND zoom) {
                // 7 has no row, so the box falls back to row 1. After OK the caller gets 1 in
                // place of 7, even though the zoom is off and the box disabled.
                EXPECT_EQ(chosenRow(zoom, kInterpolationBox), "Bilinear");
                EXPECT_EQ(rowsOf(zoom, kInterpolationBox), (std::vector<std::string>{"None", "Bilinear", "Bicubic"}));
                EXPECT_FALSE(enabled(zoom, kZoomSize)) << "off: the size waits";
                EXPECT_FALSE(enabled(zoom, kInterpolationBox));
                return IDOK;
            },
            IDOK, 0, 512, 1},
        ZoomCase{"SizeOutsideTheRangeKeepsTheDialog", 1, 512, 2,
                 [](HWND zoom) {
                     SetDlgItemText(zoom, kZoomSize, "10");
                     // OK is clicked from inside the steps, not returned from them, so that the
                     // refusal can be watched: 10 is below the minimum of 32 and the dialog must
                     // stay open. The returned IDOK then presses it again with 32, the smallest
                     // size accepted.
                     click(zoom, IDOK);
                     EXPECT_TRUE(IsWindowVisible(zoom)) << "32 to 65536 pixels";
                     EXPECT_TRUE(winRenderWindowToImage(zoom, (orvtest::tempDir() / "zoom.png").string().c_str()));
                     SetDlgItemText(zoom, kZoomSize, "32");
                     return IDOK;
                 },
                 IDOK, 1, 32, 2}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST(ZoomDialogValues, MissingValueShowsNothing) {
    DWORD on = 1, size = 512;
    // A missing pointer is answered with 0, which is neither IDOK nor IDCANCEL, so a caller can
    // tell it from a button. No handler is registered here, so no dialog may open.
    EXPECT_EQ(RunZoomDialog(nullptr, &on, &size, nullptr), 0u);
    EXPECT_EQ(RunZoomDialog(nullptr, nullptr, &size, &on), 0u);
}

}  // namespace save_sequence_dialog_test
