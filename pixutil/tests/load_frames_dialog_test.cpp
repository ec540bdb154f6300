// The "Load Frames" dialog driven as a user drives it, on multi-page TIFF
// files that tifffile wrote: the modes a mask offers and starts in, the
// range fields and the frames they choose, the size line, OK kept disabled
// for frames of different sizes, Cancel, the settings read and written
// (crudini), the live preview of the focused frame (rendered and its pixels
// checked), the flat entries around the dialog, and the chosen frames
// loaded as one stack.
#include <afx/commdlg.h>
#include <kpx/stacks.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/load_frames.h>
#include <pixutil/multi_load.h>
#include <win/modal_answers.h>
#include <windows.h>

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "load_frames_dialog_selection.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace load_frames_dialog_test {

namespace fs = std::filesystem;

// These ids have to match the controls of the dialog, since the helpers below reach each control
// by its number alone.
constexpr int kList = 1285, kSizeText = 1301, kModeBox = 1308, kFirst = 1289, kStep = 1290, kLast = 1291,
              kPreviewBox = 1298, kFocusedText = 1305, kPreviewArea = 1306, kPicture = 1288, kPathText = 1299;
// The id of the timer behind the list's change pause. It has to match the dialog's own, or
// listPauseEnds would have no effect.
constexpr UINT_PTR kListTimer = 1;

// Has the Python script write a TIFF file with one page for each spec. A spec gives width, height
// and bits, as in "64x48x8", and may name a pattern after a colon. A failed run marks the test as
// failed but still returns the path.
fs::path writePages(const std::string& name, const std::vector<std::string>& specs)
{
    const fs::path path = orvtest::tempDir() / name;
    fs::create_directories(path.parent_path());
    std::vector<std::string> args {(orvtest::sourceDir() / "pixutil/tests/load_frames_files.py").string(), "pages",
        path.string()};
    args.insert(args.end(), specs.begin(), specs.end());
    const auto made = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return path;
}

// The nested folders give the path line something to shorten. Each page holds 64 * 48 = 3072
// bytes, the unit behind the size lines expected below: three frames make 9216 and ten make 30720.
fs::path tenFrames()
{
    return writePages("lab/2026/series/run/ten.tif", std::vector<std::string>(10, "64x48x8"));
}

// Text longer than 299 characters is cut to fit the buffer.
std::string textOf(HWND dialog, int id)
{
    char text[300] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Replaces the whole text. An edit field notifies its dialog during the call, so the size line and
// the marks can be read straight after it.
void typeInto(HWND dialog, int id, const char* text) { SetDlgItemText(dialog, id, text); }

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The list's change pause ends at once.
void listPauseEnds(HWND dialog) { SendMessage(dialog, WM_TIMER, kListTimer, 0); }

// Only the state bits named in the mask change; the others keep their value. The row travels in
// the message's first parameter, so the item itself needs no index.
void setRowState(HWND dialog, int row, UINT mask, UINT state)
{
    LVITEM item {};
    item.stateMask = mask;
    item.state = state;
    SendDlgItemMessage(dialog, kList, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

// A click on a row of a single-selection list: it gets the focus and the
// selection.
void clickRow(HWND dialog, int row)
{
    setRowState(dialog, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // The dialog holds back its reaction to a list change until the timer fires. Sending the timer
    // message here lets the caller read the new texts without waiting.
    listPauseEnds(dialog);
}

// A control-click on a row of the multiple-selection list.
void toggleRow(HWND dialog, int row, bool selected)
{
    // The focus bit is left out of the mask, so the other rows keep their selection and the focus
    // stays where it was.
    setRowState(dialog, row, LVIS_SELECTED, selected ? LVIS_SELECTED : 0);
    listPauseEnds(dialog);
}

// The row is the position in the mode box, which depends on the modes the mask offers, and not the
// number saved in the settings. With all three offered, Range is row 2 but is saved as 3.
// CB_SETCURSEL does not notify the dialog, so the change message is sent as well.
void chooseMode(HWND dialog, int row)
{
    SendDlgItemMessage(dialog, kModeBox, CB_SETCURSEL, WPARAM(row), 0);
    HWND box = GetDlgItem(dialog, kModeBox);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kModeBox, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

std::vector<std::string> modeTexts(HWND dialog)
{
    std::vector<std::string> texts;
    const int count = int(SendDlgItemMessage(dialog, kModeBox, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size, so this array has to be larger than the longest mode
        // text.
        char text[100] = "";
        SendDlgItemMessage(dialog, kModeBox, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// The mark each row shows: 0 chosen, 1 not.
std::vector<int> marks(HWND dialog)
{
    std::vector<int> shown;
    const int count = int(SendDlgItemMessage(dialog, kList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEM item {};
        // Asks for the image index alone; the list leaves the other members of the item as they
        // are.
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        SendDlgItemMessage(dialog, kList, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        shown.push_back(item.iImage);
    }
    return shown;
}

// Columns are 0 for the frame's name, 1 for its dimensions and 2 for its bits. An empty string
// comes back when the list has no text for the cell.
std::string cell(HWND dialog, int row, int column)
{
    char text[100] = "";
    LVITEM item {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendDlgItemMessage(dialog, kList, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// A control's rectangle in the dialog's client coordinates.
RECT placeOf(HWND dialog, int id)
{
    RECT r {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // A null source window means screen coordinates. The rectangle is passed as two points, its
    // top left and bottom right corners, so both are moved.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string profile() { return (orvtest::homeDir() / "orvantix.ini").string(); }

// Reads the entry with a separate tool instead of the library under test. The value is the preview
// switch followed by the mode, as in "1,3". A missing entry and a failed read both give an empty
// string, and the line end printed by the tool is removed.
std::string storedSettings()
{
    const auto read = orvtest::runTool("crudini", {"--get", profile(), "MultiFileHandler", "LoadSettings"});
    std::string value = read.exitCode == 0 ? read.out : "";
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// Carries a test's steps through the handler's untyped context pointer, since a plain function
// pointer cannot hold captures. It has to live as long as the handler is set.
struct Drive {
    std::function<int(HWND)> steps;
};

// The number the steps return, IDOK or IDCANCEL in these tests, is handed on as the answer to the
// dialog.
int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

// What one run of the dialog gave back. The indices count from 0, so "Frame 5" appears as 4.
struct Choice {
    int result = -1;
    std::vector<DWORD> indices;
    bool listGiven = false;
};

class LoadFramesDialog : public pixtest::Buffers {
protected:
    void TearDown() override
    {
        // Tests that set a handler themselves point it at a local Drive. Clearing it here keeps a
        // later dialog from calling into an object that no longer exists.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }

    // Runs the dialog for the file with the mask, driven by `steps`.
    static Choice choose(const fs::path& file, DWORD mask, std::function<int(HWND)> steps)
    {
        Drive drive {std::move(steps)};
        winSetModalDialogHandler(&driveDialog, &drive);
        // The list and the count start with values the call could not sensibly return, so an
        // output left untouched would show up as an error.
        DWORD* list = reinterpret_cast<DWORD*>(1);
        DWORD count = 99;
        Choice choice;
        choice.result = mfhGetLoadIndexList(file.string().c_str(), &list, &count, mask, -1, 0, 0);
        choice.listGiven = list != nullptr;
        if (list)
            choice.indices.assign(list, list + count);
        // A list is given exactly when the count is not 0, on OK as well as on Cancel.
        EXPECT_EQ(choice.listGiven, count != 0);
        // The indices were copied above, so the library's list can be given back before the
        // function returns.
        mfhFreeLoadIndexList(list);
        winSetModalDialogHandler(nullptr, nullptr);
        return choice;
    }
};

TEST_F(LoadFramesDialog, RangeTwoThreeTenChoosesTheSecondFifthAndEighthFrame)
{
    const fs::path file = tenFrames();
    std::string sizeLine, path;
    std::vector<int> shownMarks;
    bool fieldsEnabled = false;
    // The steps run while the dialog is open and its windows are gone afterwards, so whatever is
    // checked later is copied into the captured variables.
    const Choice choice = choose(file, MLH_OFFER_RANGE, [&](HWND dialog) {
        EXPECT_EQ(modeTexts(dialog), std::vector<std::string> {"Range of frames"});
        EXPECT_EQ(textOf(dialog, kLast), "10");
        fieldsEnabled = enabled(dialog, kFirst) && enabled(dialog, kStep) && enabled(dialog, kLast);
        typeInto(dialog, kFirst, "2");
        typeInto(dialog, kStep, "3");
        typeInto(dialog, kLast, "10");
        sizeLine = textOf(dialog, kSizeText);
        shownMarks = marks(dialog);
        path = textOf(dialog, kPathText);
        return IDOK;
    });
    EXPECT_EQ(choice.result, 1);
    // Starting at 2 in steps of 3 gives frames 2, 5 and 8; the next, 11, lies beyond 10. Counted
    // from 0 they are 1, 4 and 7, and their size is 3 * 3072 = 9216 bytes.
    EXPECT_EQ(choice.indices, (std::vector<DWORD> {1, 4, 7}));
    EXPECT_TRUE(fieldsEnabled);
    EXPECT_EQ(sizeLine, "3/10 Frames (9216 Bytes)");
    EXPECT_EQ(shownMarks, (std::vector<int> {1, 0, 1, 1, 0, 1, 1, 0, 1, 1}));
    // The first element of an absolute path is the root, so the second is the topmost folder, the
    // one kept in front of the dots.
    const std::string top = "/" + std::next(orvtest::tempDir().begin())->string();
    EXPECT_EQ(path, top + "/.../series/run/ten.tif") << "the folders between are left out";
    EXPECT_EQ(storedSettings(), "1,3") << "preview on, mode Range";
}

TEST_F(LoadFramesDialog, RangeOfOneFrameLeavesTheStepAtZero)
{
    std::string step;
    bool stepTakesOne = true;
    const Choice choice = choose(tenFrames(), MLH_OFFER_RANGE, [&](HWND dialog) {
        typeInto(dialog, kFirst, "4");
        typeInto(dialog, kLast, "4");
        // Read before a step is typed, so this is the value the dialog itself put there when first
        // and last became equal.
        step = textOf(dialog, kStep);
        typeInto(dialog, kStep, "1");
        // A changed size line would mean that the typed step had altered the choice. One frame of
        // 3072 bytes has to remain.
        stepTakesOne = textOf(dialog, kSizeText) != "1/10 Frames (3072 Bytes)";
        typeInto(dialog, kFirst, "5");  // above the last frame: not taken
        return IDOK;
    });
    EXPECT_EQ(step, "0");
    EXPECT_FALSE(stepTakesOne);
    EXPECT_EQ(choice.indices, (std::vector<DWORD> {3}));
}

TEST_F(LoadFramesDialog, MaskOneOffersOnlySingleFrameAndGivesTheFocusedRow)
{
    std::vector<std::string> texts;
    std::string first, focusedText, row, dimension, bits;
    std::vector<int> shownMarks;
    // The mask also offers all frames, yet the mode box lists just the single frame: that flag
    // overrules the other.
    const Choice choice = choose(tenFrames(), MLH_OFFER_SINGLE_ONLY | MLH_OFFER_ALL, [&](HWND dialog) {
        texts = modeTexts(dialog);
        first = textOf(dialog, kSizeText);
        // Row 4 counts from 0, so it is the fifth frame in the texts and index 4 in the result.
        clickRow(dialog, 4);
        focusedText = textOf(dialog, kFocusedText);
        shownMarks = marks(dialog);
        row = cell(dialog, 4, 0);
        dimension = cell(dialog, 4, 1);
        bits = cell(dialog, 4, 2);
        return IDOK;
    });
    EXPECT_EQ(texts, std::vector<std::string> {"Single Frame"});
    EXPECT_EQ(first, "1/10 Frames (3072 Bytes)") << "the first frame is chosen at first";
    EXPECT_EQ(focusedText, "Frame 5");
    EXPECT_EQ(shownMarks, (std::vector<int> {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(row + "|" + dimension + "|" + bits, "Frame 5|64 x 48|8");
    EXPECT_EQ(choice.result, 1);
    EXPECT_EQ(choice.indices, (std::vector<DWORD> {4}));
}

TEST_F(LoadFramesDialog, SizeLineCountsBytesUpToAMillionAndMegabytesFromThere)
{
    // The first page has exactly 1000000 bytes and the second 999 * 1001 = 999999, one on each
    // side of the limit. The third checks two bytes per pixel: 30 * 20 * 2 = 1200.
    const fs::path file = writePages("sizes.tif", {"1000x1000x8", "999x1001x8", "30x20x16"});
    std::vector<std::string> lines;
    const Choice choice = choose(file, MLH_OFFER_SINGLE_ONLY, [&](HWND dialog) {
        for (int row : {0, 1, 2}) {
            clickRow(dialog, row);
            lines.push_back(textOf(dialog, kSizeText));
        }
        return IDCANCEL;
    });
    // The switch to megabytes comes at a decimal million, but the division uses 1048576: 1000000 /
    // 1048576 is about 0.954, shown as 0.95.
    EXPECT_EQ(lines,
        (std::vector<std::string> {"1/3 Frames (0.95 MB)", "1/3 Frames (999999 Bytes)", "1/3 Frames (1200 Bytes)"}));
    EXPECT_EQ(choice.result, 0) << "Cancel";
    EXPECT_FALSE(choice.listGiven);
    EXPECT_EQ(storedSettings(), "") << "nothing saved on Cancel";
}

TEST_F(LoadFramesDialog, BytesPerPixelOfTheDepths)
{
    struct Case {
        DWORD bits;
        ULONGLONG bytes;
    };
    for (const Case& c : {Case {1, 6}, Case {8, 6}, Case {12, 6}, Case {16, 12}, Case {24, 18}, Case {32, 24}}) {
        // A frame of 3 by 2 has 6 pixels. Depths up to 12 bits expect one byte per pixel, even for
        // 1 bit, and 16, 24 and 32 bits expect two, three and four.
        const tagMUTLDIMENSIONINFO frame {3, 2, c.bits, 1, 0};
        EXPECT_EQ(pixutil::loadedFrameBytes(frame), c.bytes) << c.bits << " bits";
    }
}

TEST_F(LoadFramesDialog, EqualFramesKeepOkDisabledWhileTwoSizesAreChosen)
{
    // Against the first page, the second differs in width and the fourth in depth alone, while the
    // third is equal. So each reason for refusing OK is tried by itself.
    const fs::path file = writePages("mixed.tif", {"64x48x8", "32x48x8", "64x48x8", "64x48x16"});
    std::vector<bool> okStates;
    const Choice choice = choose(file, MLH_EQUAL_FRAMES | MLH_OFFER_LIST | MLH_START_LIST, [&](HWND dialog) {
        // The list starts with the first frame chosen, so OK is enabled before any row is touched.
        okStates.push_back(enabled(dialog, IDOK));
        toggleRow(dialog, 1, true);
        okStates.push_back(enabled(dialog, IDOK));
        // The odd frame is taken out again before the next is added, so each state compares the
        // first frame with just one other.
        toggleRow(dialog, 1, false);
        toggleRow(dialog, 3, true);
        okStates.push_back(enabled(dialog, IDOK));
        toggleRow(dialog, 3, false);
        toggleRow(dialog, 2, true);
        okStates.push_back(enabled(dialog, IDOK));
        return IDOK;
    });
    EXPECT_EQ(okStates, (std::vector<bool> {true, false, false, true}));
    EXPECT_EQ(choice.indices, (std::vector<DWORD> {0, 2}));
}

TEST_F(LoadFramesDialog, ModesOfTheMaskAndTheSavedModeAndTheChoiceCarriedIntoTheList)
{
    // The entry has to be in the profile before the dialog opens: 0 turns the preview off and 3 is
    // the mode Range.
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile(), "MultiFileHandler", "LoadSettings", "0,3"}).exitCode, 0);
    std::vector<std::string> texts;
    std::string startLine, listLine;
    bool previewChecked = true, fieldsInAll = true;
    std::vector<int> listMarks;
    // A mask of 0 restricts nothing: all three modes are offered and the saved one is used at the
    // start.
    const Choice choice = choose(tenFrames(), 0, [&](HWND dialog) {
        texts = modeTexts(dialog);
        previewChecked = IsDlgButtonChecked(dialog, kPreviewBox) == BST_CHECKED;
        typeInto(dialog, kStep, "4");
        startLine = textOf(dialog, kSizeText);
        chooseMode(dialog, 1);  // List: the range's frames become the selection
        listLine = textOf(dialog, kSizeText);
        listMarks = marks(dialog);
        chooseMode(dialog, 0);  // All
        fieldsInAll = enabled(dialog, kFirst);
        return IDOK;
    });
    EXPECT_EQ(texts, (std::vector<std::string> {"All frames", "List selection", "Range of frames"}));
    EXPECT_FALSE(previewChecked) << "the saved preview switch";
    EXPECT_EQ(startLine, "3/10 Frames (9216 Bytes)") << "the saved mode Range: frames 1, 5, 9";
    EXPECT_EQ(listLine, startLine);
    // The zeros stand at rows 0, 4 and 8, the frames 1, 5 and 9 that the range had chosen.
    EXPECT_EQ(listMarks, (std::vector<int> {0, 1, 1, 1, 0, 1, 1, 1, 0, 1}));
    EXPECT_FALSE(fieldsInAll);
    EXPECT_EQ(choice.indices, (std::vector<DWORD> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The preview switch is saved as it was read, and the mode All, row 0 in the box, is saved as
    // 1.
    EXPECT_EQ(storedSettings(), "0,1");
}

TEST_F(LoadFramesDialog, ForcedModeWinsOverTheSavedOne)
{
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile(), "MultiFileHandler", "LoadSettings", "1,3"}).exitCode, 0);
    std::string startLine;
    // The saved mode is Range, but the flag in the mask decides how the dialog starts. The choice
    // itself is not needed, so the steps end with Cancel.
    choose(tenFrames(), MLH_START_ALL, [&](HWND dialog) {
        startLine = textOf(dialog, kSizeText);
        return IDCANCEL;
    });
    EXPECT_EQ(startLine, "10/10 Frames (30720 Bytes)");
}

// The picture's pixel at a fraction of its width, halfway down.
QRgb pictureAt(const QImage& shown, const RECT& picture, double across)
{
    // The outermost column on each side is left out, so a sample does not land on the picture's
    // edge. A quarter and three quarters across lie well inside the two halves, away from the line
    // between them.
    const int x = picture.left + 1 + int((picture.right - picture.left - 2) * across);
    const int y = (picture.top + picture.bottom) / 2;
    return shown.pixel(x, y);
}

TEST_F(LoadFramesDialog, PreviewShowsTheFocusedFrameFittedIntoTheArea)
{
    // A wide, a tall and a palette page, each split into a left and a right half, so that the
    // fitting and the colours can be checked from two samples.
    const fs::path file = writePages("halves.tif", {"80x40x8:left", "40x80x8:right", "80x40x8:palette"});
    RECT area {};
    std::vector<RECT> places;
    std::vector<QImage> shown;
    bool hiddenWhenOff = false;
    choose(file, MLH_OFFER_SINGLE_ONLY, [&](HWND dialog) {
        area = placeOf(dialog, kPreviewArea);
        const fs::path picture = orvtest::tempDir() / "load_frames.png";
        for (int row : {0, 1, 2}) {
            clickRow(dialog, row);
            places.push_back(placeOf(dialog, kPicture));
            EXPECT_TRUE(winRenderWindowToImage(dialog, picture.string().c_str()));
            // The image is loaded into memory here, so the next round can write its picture to the
            // same file.
            shown.emplace_back(QString::fromStdString(picture.string()));
        }
        // The preview was on for the pictures above, so this click turns it off and the picture
        // control has to disappear.
        SendDlgItemMessage(dialog, kPreviewBox, BM_CLICK, 0, 0);
        hiddenWhenOff = !IsWindowVisible(GetDlgItem(dialog, kPicture));
        return IDCANCEL;
    });
    ASSERT_EQ(shown.size(), 3u);
    for (const QImage& picture : shown)
        ASSERT_FALSE(picture.isNull());
    const RECT& wide = places[0];
    const RECT& tall = places[1];
    // The picture keeps 2 pixels clear of the area on each side, 4 in each direction.
    const int areaWidth = area.right - area.left - 4, areaHeight = area.bottom - area.top - 4;
    EXPECT_EQ(wide.right - wide.left, areaWidth) << "a wide frame fills the area's width";
    // The frame is 80 by 40, so its height is half the width it was fitted to. The tall frame
    // below has the same ratio turned around.
    EXPECT_EQ(wide.bottom - wide.top, areaWidth / 2);
    EXPECT_EQ(tall.bottom - tall.top, areaHeight) << "a tall frame fills the area's height";
    EXPECT_EQ(tall.right - tall.left, areaHeight / 2);
    EXPECT_EQ((wide.left + wide.right) / 2, (area.left + area.right) / 2);
    EXPECT_EQ((tall.top + tall.bottom) / 2, (area.top + area.bottom) / 2);
    EXPECT_LT(qGray(pictureAt(shown[0], wide, 0.25)), 40);
    EXPECT_GT(qGray(pictureAt(shown[0], wide, 0.75)), 215);
    EXPECT_GT(qGray(pictureAt(shown[1], tall, 0.25)), 215);
    EXPECT_LT(qGray(pictureAt(shown[1], tall, 0.75)), 40);
    // A palette frame in its colours.
    EXPECT_EQ(pictureAt(shown[2], places[2], 0.25) & 0xFFFFFF, 0xFF0000u);
    // The mask removes the alpha byte before the colours are compared.
    EXPECT_EQ(pictureAt(shown[2], places[2], 0.75) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(hiddenWhenOff);
}

TEST_F(LoadFramesDialog, FlatEntriesRefuseWhatTheyCannotUse)
{
    const fs::path file = tenFrames();
    // Both outputs start with false values, so the checks after the first call show that a refusal
    // clears them too.
    DWORD* list = reinterpret_cast<DWORD*>(1);
    DWORD count = 5;
    EXPECT_EQ(mfhGetLoadIndexList(nullptr, &list, &count, 0, -1, 0, 0), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0u);
    const std::string missing = (orvtest::tempDir() / "missing.tif").string();
    EXPECT_EQ(mfhGetLoadIndexList(missing.c_str(), &list, &count, 0, -1, 0, 0), 0);
    // Without a place for the list or for the count the call is refused, even though the file
    // itself could be read.
    EXPECT_EQ(mfhGetLoadIndexList(file.string().c_str(), nullptr, &count, 0, -1, 0, 0), 0);
    EXPECT_EQ(mfhGetLoadIndexList(file.string().c_str(), &list, nullptr, 0, -1, 0, 0), 0);
    orvtest::writeFile(orvtest::tempDir() / "notes.txt", "no image");
    const std::string text = (orvtest::tempDir() / "notes.txt").string();
    EXPECT_EQ(mfhGetLoadIndexList(text.c_str(), &list, &count, 0, -1, 0, 0), 0) << "no dialog for an unreadable file";
    EXPECT_EQ(mfhFreeLoadIndexList(nullptr), 0);
    // A handler that was given no file also clears the list. Its own FreeIndexList answers 1 for a
    // null list, where the flat function above answers 0.
    CBmpxMultiLoadHandler noFile;
    list = reinterpret_cast<DWORD*>(1);
    EXPECT_EQ(noFile.GetIndexList(0, &list, &count), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(noFile.FreeIndexList(nullptr), 1);
}

// The open dialog answered with a file, or cancelled for an empty one.
INT_PTR answerFile(CCommonDialog* dialog, void* context)
{
    // The context points at the test's own string, which is read anew for each dialog. A test can
    // therefore change or clear its answer without setting the chooser again.
    const auto* path = static_cast<const std::string*>(context);
    if (path->empty())
        return IDCANCEL;
    static_cast<CFileDialog*>(dialog)->SetResult(path->c_str());
    return IDOK;
}

TEST_F(LoadFramesDialog, ChosenFramesLoadAsOneStackIntoAnEmptyBuffer)
{
    const fs::path file = writePages("stack.tif", std::vector<std::string>(5, "64x48x8"));
    std::string answer = file.string();
    AfxSetCommonDialogChooser(&answerFile, &answer);
    constexpr WORD kTarget = 20;
    // The last frame stays at 5, so starting at 2 in steps of 2 chooses frames 2 and 4; the next
    // would be 6.
    Drive drive {[](HWND dialog) {
        chooseMode(dialog, 2);  // Range
        typeInto(dialog, kStep, "2");
        typeInto(dialog, kFirst, "2");
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    ASSERT_EQ(bmpxLoadFramesAsStack(kTarget, 0x4000004E), 2u) << "frames 2 and 4";
    ASSERT_EQ(bmpGetFrameCount(kTarget), 2);
    EXPECT_EQ(bmpGetFrame(kTarget), 0);
    for (int frame : {0, 1}) {
        bmpSetFrame(kTarget, frame);
        // Frames 0 and 1 of the stack come from pages 1 and 3 of the file, counted from 0. The
        // page number is part of each pixel's value: at x = 63 on page 3 it is 63 + 7 * 3 = 84, so
        // a wrong page would show.
        const int page = 1 + 2 * frame;
        for (int x : {0, 30, 63})
            EXPECT_EQ(bmpReadPixel(kTarget, x, 17, 1), DWORD((x + 7 * page) % 256)) << frame << " " << x;
    }

    // The buffer was filled by the first call. The attempts below therefore use the next buffer,
    // so that their 0 comes from the cancelled dialogs and not from this refusal.
    EXPECT_EQ(bmpxLoadFramesAsStack(kTarget, 0x4000004E), 0u) << "a buffer that holds an image";
    Drive cancel {[](HWND) { return IDCANCEL; }};
    winSetModalDialogHandler(&driveDialog, &cancel);
    EXPECT_EQ(bmpxLoadFramesAsStack(kTarget + 1, 0x4000004E), 0u);
    EXPECT_EQ(bmpGetType(WORD(kTarget + 1)), 0) << "nothing loaded after Cancel";
    answer.clear();
    EXPECT_EQ(bmpxLoadFramesAsStack(kTarget + 1, 0x4000004E), 0u) << "no file chosen";
    AfxSetCommonDialogChooser(nullptr, nullptr);
}

// Frames with colour tables of their own (an animated GIF from Pillow)
// make a colour stack, each frame as Pillow shows it; a file whose frames
// cannot all be loaded leaves the buffer empty and says so.
TEST_F(LoadFramesDialog, FramesWithTablesOfTheirOwnMakeAColourStack)
{
    // Runs the script that makes the GIF files and also writes out single frames for comparison.
    // The first argument after the script selects which.
    const auto made = [](const char* kind, const std::vector<std::string>& args) {
        std::vector<std::string> all {(orvtest::sourceDir() / "pixutil/tests/multi_load_files.py").string(), kind};
        all.insert(all.end(), args.begin(), args.end());
        const auto result = orvtest::runTool(orvtest::kPython, all);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    };
    const fs::path gif = orvtest::tempDir() / "own-tables.gif", cut = orvtest::tempDir() / "cut.gif";
    made("pillow-gif", {gif.string()});
    // The cut file is made from the first one, so the order of these two calls matters.
    made("cut-gif", {gif.string(), cut.string()});
    std::string answer = gif.string();
    AfxSetCommonDialogChooser(&answerFile, &answer);
    Drive all {[](HWND dialog) {
        chooseMode(dialog, 0);
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &all);
    constexpr WORD kTarget = 22;
    ASSERT_EQ(bmpxLoadFramesAsStack(kTarget, 0x4000004E), 3u);
    EXPECT_EQ(bmpGetType(kTarget), KPX_TYPE_RGB);
    for (int frame = 0; frame < 3; ++frame) {
        bmpSetFrame(kTarget, frame);
        const fs::path out = orvtest::tempDir() / "frame.rgb";
        made("frame", {gif.string(), std::to_string(frame), out.string()});
        // One row is 32 pixels of 3 bytes, 96 in all. The same string is overwritten for each of
        // the 24 rows and appended, giving 2304 bytes per frame.
        std::string row(32 * 3, '\0'), pixels;
        for (int y = 0; y < 24; ++y) {
            bmpReadRow(kTarget, 0, y, 32, row.data(), 1);
            pixels += row;
        }
        EXPECT_EQ(pixels, orvtest::readFile(out)) << "frame " << frame;
    }
    // A buffer that holds an image is refused, so it is emptied first. Otherwise the 0 expected
    // below would not show how the cut file is handled.
    imgFree(kTarget);

    answer = cut.string();
    orvtest::MessageBoxScript boxes;
    // The failure is reported in a message box, which needs an answer for the call to return.
    boxes.answerWhenEmpty = IDOK;
    EXPECT_EQ(bmpxLoadFramesAsStack(kTarget, 0x4000004E), 0u);
    // Frames read before the failure do not stay behind as a shorter stack.
    EXPECT_EQ(bmpGetType(kTarget), KPX_TYPE_EMPTY);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].find(cut.string()), std::string::npos) << boxes.boxes[0];
    AfxSetCommonDialogChooser(nullptr, nullptr);
}

TEST_F(LoadFramesDialog, TestEntryPicksAFileAndRunsTheDialogOnIt)
{
    const fs::path file = tenFrames();
    std::string answer = file.string();
    AfxSetCommonDialogChooser(&answerFile, &answer);
    std::vector<std::string> texts;
    std::string startLine;
    Drive drive {[&](HWND dialog) {
        texts = modeTexts(dialog);
        startLine = textOf(dialog, kSizeText);
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    char path[MAX_PATH] = "";
    // The result stays 1 although the frame dialog is cancelled, because it tells of the file
    // dialog alone.
    EXPECT_EQ(bmpxTestMultiLoadHandler(path), 1) << "the open dialog's result";
    EXPECT_EQ(std::string(path), file.string());
    EXPECT_EQ(texts, (std::vector<std::string> {"All frames", "List selection", "Range of frames"}));
    EXPECT_EQ(startLine, "1/10 Frames (3072 Bytes)") << "the list selection, its first frame chosen";
    answer.clear();
    // Emptied so that texts left from the first run cannot hide whether the second one opens the
    // dialog.
    texts.clear();
    EXPECT_EQ(bmpxTestMultiLoadHandler(path), 0);
    EXPECT_TRUE(texts.empty()) << "no dialog without a file";
    AfxSetCommonDialogChooser(nullptr, nullptr);
}

}  // namespace load_frames_dialog_test
