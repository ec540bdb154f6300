// Filter sequences: a sequence file written by Python applied silently
// against NumPy and SciPy, damaged files refused, a region off the origin
// filtered through its mask, and the "Apply Filters" dialog driven as a
// user drives it (trying values, the next filter, Back, Reinitialize,
// saving and loading), each result compared with the steps run on the
// source one by one.
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <pixutil/bridge.h>
#include <pixutil/channels.h>
#include <pixutil/filter_sequence.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylutil/file_layer.h>

#include "filter_sequence_engine.h"
#include "filter_sequence_table.h"
#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace filter_sequence_tests {

namespace fs = std::filesystem;

// The driver reaches the controls by these ids alone, so they have to agree with the dialog's own.
constexpr int kFilterList = 1094, kValue1 = 1602, kValue2 = 1604, kChannels = 1088, kExecute = 1605, kBack = 1606,
              kReinitialize = 1607, kFile = 1091;
constexpr int kFileName = 1002, kFileLoad = 1003, kFileSave = 1004;  // the parameter-file dialog's
// Passed as the mask handle when every pixel of the source's area is to be filtered.
constexpr WORD kNoMask = 0xFFFF;

// Runs the Python helper; the first argument chooses its task, such as "three", "hostile", "write"
// or "read". Callers check exitCode before they use the output, since a failed run would otherwise
// show up as a misleading image difference.
orvtest::ToolResult sequences(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::vector<std::string> all{(orvtest::sourceDir() / "pixutil/tests/filter_sequences.py").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return orvtest::runTool(orvtest::kPython, all, input);
}

// Reading stops at the first item that is not a whole number, and an empty line gives an empty
// vector.
std::vector<int> numbers(const std::string& line) {
    std::istringstream items(line);
    std::vector<int> out;
    for (int v = 0; items >> v;) out.push_back(v);
    return out;
}

// A colour image from its bytes (rows top-down, blue, green, red).
WORD colourImage(int width, int height, const std::vector<int>& bytes) {
    // bytes must hold width * 3 values for each row, as the loop does not check: 37 by 23 pixels
    // need 2553.
    const WORD image = imgAlloc(width, height, 3);
    std::vector<BYTE> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = BYTE(bytes[size_t(y) * row.size() + i]);
        bmpWriteRow(image, 0, y, width, row.data(), 0);
    }
    return image;
}

// The cast to unsigned char matters where char is signed: a byte of 200 would become -56 and never
// equal the value that numbers() reads.
std::vector<int> bytesOf(WORD image) {
    const std::string raw = pixtest::bytesOf(image);
    std::vector<int> out;
    for (const char c : raw) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// The record takes its values first and the id last, while the Python helper is given the id
// first. The defaults 1 and 0 are what the tests use for a filter without values, such as Invert.
BMPX_FILTER_RECORD step(DWORD id, double value1 = 1, double value2 = 0) { return {value1, value2, id}; }

// The source's area after the steps, each run by the kit on its own, in a
// new buffer.
std::vector<int> afterSteps(WORD source, const std::vector<BMPX_FILTER_RECORD>& steps) {
    // All steps work on this one bitmap, so each filter gets the result of the one before. With no
    // steps the source just goes through both conversions, which is what an empty sequence is
    // compared with.
    KITBITMAP bitmap{};
    EXPECT_EQ(bmpxConvertToBitmapHandle(source, &bitmap), 1u);
    for (const BMPX_FILTER_RECORD& s : steps) EXPECT_TRUE(bmpxExecuteFilter(&bitmap, &s)) << s.id;
    // The 4 by 4 buffer is only a start: the conversion has to give it the size and type of the
    // result, or the comparison of bytes fails.
    const WORD result = imgAlloc(4, 4, 1);
    EXPECT_EQ(bmpxConvertFromBitmapHandle(result, &bitmap, kpxBufferOf(source)), 1u);
    kitFreeBitmap(&bitmap);
    std::vector<int> out = bytesOf(result);
    imgFree(result);
    return out;
}

// A gradient with some texture, so that every filter changes it.
WORD sampleImage() {
    // One byte grows with x, one with y and one with their product, so shifted or swapped pixels
    // show. At (5, 4) they are 50, 56 and 140.
    return pixtest::makeImage(24, 18, 3, KPX_TYPE_RGB, [](int x, int y) {
        return DWORD((x * 10) % 256) | DWORD((y * 14) % 256) << 8 | DWORD(((x * y) * 7) % 256) << 16;
    });
}

class FilterSequence : public pixtest::Buffers {};

TEST_F(FilterSequence, ThreeStepsFromPythonEqualNumpyAndScipy) {
    // A row of 37 pixels takes 111 bytes, which is not a multiple of four, so a mistake about
    // padded bitmap rows would show in the result.
    const int width = 37, height = 23;
    const fs::path file = orvtest::tempDir() / "three.flt";
    // The helper writes the sequence file and prints two lines, the source's bytes and then the
    // expected ones; they must be read in that order.
    const auto reference = sequences({"three", file.string(), std::to_string(width), std::to_string(height)});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    std::istringstream lines(reference.out);
    std::string sourceLine, expectedLine;
    std::getline(lines, sourceLine);
    std::getline(lines, expectedLine);
    const WORD source = colourImage(width, height, numbers(sourceLine));
    const WORD destination = imgAlloc(4, 4, 1);
    // The name needs a writable buffer of full path length, because bmpxFilter hands the path of
    // the applied file back in it.
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s", file.c_str());
    ASSERT_EQ(bmpxFilter(source, destination, name, kNoMask, FALSE), 1);
    EXPECT_EQ(bytesOf(destination), numbers(expectedLine));
    EXPECT_STREQ(name, file.c_str()) << "the file applied is handed back";
    EXPECT_EQ(bytesOf(source), numbers(sourceLine)) << "the source is left alone";
}

TEST_F(FilterSequence, WithoutANameTheSourceIsWrittenUnchanged) {
    const WORD source = sampleImage();
    const WORD destination = imgAlloc(4, 4, 1);
    // An empty name and, below, a null one both mean that there are no steps to run; neither is an
    // error.
    char name[MAX_PATH] = "";
    EXPECT_EQ(bmpxFilter(source, destination, name, kNoMask, FALSE), 1);
    EXPECT_EQ(bytesOf(destination), bytesOf(source));
    EXPECT_EQ(bmpxFilter(source, destination, nullptr, kNoMask, FALSE), 1);
    EXPECT_EQ(bmpxFilter(200, destination, nullptr, kNoMask, FALSE), 0) << "no such source";
}

// Damaged files: the count is checked against the most steps a file may
// hold and against the file's size before anything is allocated (a count
// of 2^32 - 1 would ask for 80 GB).
TEST_F(FilterSequence, DamagedFilesAreRefusedAndTheDestinationKept) {
    const fs::path folder = orvtest::tempDir() / "FilterDescriptors";
    fs::create_directories(folder);
    const auto written = sequences({"hostile", folder.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // Negative values are refusals by ReadSequence itself. The last two files can be read, so
    // their results are positive, and they must be refused later, when the steps are to be run.
    // bmpxFilter has to return 0 either way.
    const std::map<std::string, int> readResults = {
        {"huge-count.flt", -2}, {"beyond-cap.flt", -2},   {"beyond-file.flt", -1},    {"truncated.flt", -1},
        {"version-2.flt", -2},  {"no-steps.flt", -2},     {"header-only.flt", -1},    {"empty.flt", -2},
        {"unknown-filter.flt", 28}, {"empty-step.flt", 48},
    };
    std::istringstream names(written.out);
    int seen = 0;
    const WORD source = sampleImage();
    // Small, of another type and with known content, so that even a resize of the destination
    // would be noticed.
    const WORD destination = pixtest::makeImage(5, 5, 1, KPX_TYPE_MONO, [](int x, int y) { return x + y; });
    const std::vector<int> kept = bytesOf(destination);
    for (std::string name; std::getline(names, name); ++seen) {
        // The check comes before at(), which would throw for a file name the table does not list.
        ASSERT_TRUE(readResults.count(name)) << name;
        pixutil::CBmpxFilterSequence sequence;
        const int file = fileDoOpen((folder / name).c_str(), FILE_READ);
        ASSERT_NE(file, -1) << name;
        EXPECT_EQ(sequence.ReadSequence(file), readResults.at(name)) << name;
        // The handle is closed before bmpxFilter is given the same name, so the two readings do
        // not overlap.
        fileDoClose(file);

        char given[MAX_PATH];
        std::snprintf(given, sizeof given, "%s", name.c_str());
        EXPECT_EQ(bmpxFilter(source, destination, given, kNoMask, FALSE), 0) << name;
        EXPECT_EQ(bytesOf(destination), kept) << name;
        EXPECT_STREQ(given, name.c_str()) << "the name is left alone on failure";
    }
    // Catches the opposite gap: a file in the table that the helper did not write would otherwise
    // go untested.
    EXPECT_EQ(seen, int(readResults.size()));
}

// The working bitmap holds only the source's area; the mask is looked up at
// each pixel's image position.
TEST_F(FilterSequence, ARegionOffTheOriginIsFilteredWhereTheMaskAtItsImagePositionSaysSo) {
    const fs::path file = orvtest::tempDir() / "invert.flt";
    // The three numbers are one step: id 18, which is Invert, with the values 1 and 0.
    ASSERT_EQ(sequences({"write", file.string(), "18", "1", "0"}).exitCode, 0);
    // Both corners belong to the region, so it covers 10 by 8 pixels; inside() therefore compares
    // with <= and >=.
    const RECT area{5, 4, 14, 11};
    const WORD selector = pixtest::region(area.left, area.top, area.right, area.bottom);
    const auto inside = [&](int x, int y) {
        return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
    };
    // The pattern changes under a shift by the region's origin. Pixel (5, 4) gives 1 + 4 = 5, odd,
    // so its mask is clear; looked up at (0, 0) by mistake it would be set.
    const auto maskSet = [](int x, int y) { return (x / 3 + y) % 2 == 0; };
    struct Case {
        bool mask, inverted;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        const WORD source = sampleImage();
        // Set pixels hold 9 rather than 255, so any value other than zero has to count as set.
        const WORD mask = pixtest::makeImage(24, 18, 1, KPX_TYPE_MONO, [&](int x, int y) { return maskSet(x, y) ? 9 : 0; });
        const std::vector<int> before = bytesOf(source);
        char name[MAX_PATH];
        std::snprintf(name, sizeof name, "%s", file.c_str());
        // The same region is source and destination: the filter works in place, and the pixels
        // around the region must survive.
        const WORD reference = WORD(source | selector);
        ASSERT_EQ(bmpxFilter(reference, reference, name, c.mask ? mask : kNoMask, c.inverted), 1)
            << c.mask << c.inverted;
        const std::vector<int> after = bytesOf(source);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x) {
                // Without inversion a pixel changes where the mask is set, with inversion where it
                // is clear. Outside the region nothing changes, whatever the mask says.
                const bool changes = inside(x, y) && (!c.mask || maskSet(x, y) != c.inverted);
                for (int b = 0; b < 3; ++b) {
                    const size_t at = size_t((y * 24 + x) * 3 + b);
                    // Inverting takes each byte from 255, so 50 becomes 205. Pixels that should
                    // not change are checked as well.
                    ASSERT_EQ(after[at], changes ? 255 - before[at] : before[at])
                        << "pixel " << x << "," << y << " mask " << c.mask << " inverted " << c.inverted;
                }
            }
        imgFree(source);
        imgFree(mask);
    }
}

TEST(FilterSequenceAngles, HueAndEmbossDirectionKeepToOneTurn) {
    // Without snapping the value is brought into the range from 0 up to but not including 360, so
    // -30 gives 330 and 720 gives 0. With snapping it goes to the nearest multiple of 45: 22 falls
    // to 0, 23 rises to 45, and 340 rises to 360, which is 0 again.
    struct Case {
        double value;
        bool snap;
        double kept;
    } cases[] = {
        {-30, false, 330}, {720, false, 0},  {359.5, false, 359.5}, {1e-12, false, 0}, {100, true, 90},
        {340, true, 0},    {-45, true, 315}, {22, true, 0},         {23, true, 45},     {1000, true, 270},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(pixutil::normalisedAngle(c.value, c.snap), c.kept) << c.value;
    // The table is read by position, not by id: Invert stands at 17 here but has id 18 in a file.
    // Gamma's range is in the units the user types, although its step stores a hundred times the
    // value.
    EXPECT_EQ(pixutil::rangeTextOf(pixutil::kFilters[0]), "(0.1 - 100.0)") << "gamma";
    EXPECT_EQ(pixutil::rangeTextOf(pixutil::kFilters[1]), "(0 - 360)") << "hue";
    EXPECT_EQ(pixutil::rangeTextOf(pixutil::kFilters[7]), "(1 - 128)") << "remove noise";
    EXPECT_EQ(pixutil::rangeTextOf(pixutil::kFilters[17]), "") << "invert";
}

// What the user does in the dialog, in order.
struct Action {
    enum Kind { Pick, Type, Press, Save, Load } kind;
    // Save and Load use it too: it holds the button to press in the parameter-file dialog.
    int control = 0;   // Type, Press
    std::string text;  // Pick: the filter; Type: the text; Save, Load: the file name
};

Action pick(const std::string& filter) { return {Action::Pick, kFilterList, filter}; }
Action type(int field, const std::string& text) { return {Action::Type, field, text}; }
Action press(int button) { return {Action::Press, button, ""}; }
Action save(const std::string& name) { return {Action::Save, kFileSave, name}; }
Action load(const std::string& name) { return {Action::Load, kFileLoad, name}; }

// The handler gets the script's address as its context, so the script must live until the dialog
// call returns. A script used for two runs goes on adding to the same list of observations.
struct DialogScript {
    std::vector<Action> actions;
    int button = IDOK;
    // After each action "filter|value|back": the list's selection, the
    // first field's text (when shown) and whether "&Back" is enabled.
    std::vector<std::string> seen{};
    // Also tells the driver which dialog it is in: null means the main one.
    const Action* file = nullptr;  // the file action the parameter-file dialog serves
};

std::string textOf(HWND dialog, int control) {
    char text[128] = "";
    GetDlgItemText(dialog, control, text, sizeof text);
    return text;
}

// Called for the main dialog and again, nested, for the parameter-file dialog that "&File..."
// opens, both times with the same script. The result is the button that ends the dialog.
int driveDialog(HWND dialog, void* context) {
    auto* script = static_cast<DialogScript*>(context);
    if (script->file != nullptr) {  // the parameter-file dialog of "&File..."
        SetDlgItemText(dialog, kFileName, script->file->text.c_str());
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(script->file->control, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, script->file->control)));
        return 0;
    }
    for (const Action& a : script->actions) {
        switch (a.kind) {
            case Action::Pick: {
                // The search starts before the first row and wants the whole text, so a filter
                // whose name merely begins the same is not picked.
                const LRESULT row = SendDlgItemMessage(dialog, kFilterList, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                       reinterpret_cast<LPARAM>(a.text.c_str()));
                SendDlgItemMessage(dialog, kFilterList, LB_SETCURSEL, WPARAM(row), 0);
                // LB_SETCURSEL sends no notification, so without this message the dialog would not
                // learn of the choice.
                SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kFilterList, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFilterList)));
                break;
            }
            // Setting the text of an edit field makes it notify the dialog, so a typed value is
            // tried without a button press.
            case Action::Type: SetDlgItemText(dialog, a.control, a.text.c_str()); break;
            case Action::Press:
                SendMessage(dialog, WM_COMMAND, MAKEWPARAM(a.control, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(dialog, a.control)));
                break;
            case Action::Save:
            case Action::Load:
                // Has to be set before the message is sent: SendMessage returns only when the
                // nested dialog is finished, and the nested call of this function reads it. It is
                // cleared afterwards so that the next call sees the main dialog again.
                script->file = &a;
                SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kFile, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFile)));
                script->file = nullptr;
                break;
        }
        // A loaded file that cannot be run closes the dialog, and its controls must then not be
        // read.
        if (!IsWindow(dialog)) return 0;
        char selected[64] = "";
        const LRESULT row = SendDlgItemMessage(dialog, kFilterList, LB_GETCURSEL, 0, 0);
        SendDlgItemMessage(dialog, kFilterList, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(selected));
        // The text of a hidden field is left out, so a value remaining from an earlier filter
        // cannot get into the record. Invert therefore gives "Invert||back".
        const bool valueShown = IsWindowVisible(GetDlgItem(dialog, kValue1));
        script->seen.push_back(std::string(selected) + "|" + (valueShown ? textOf(dialog, kValue1) : "") + "|" +
                               (IsWindowEnabled(GetDlgItem(dialog, kBack)) ? "back" : "-"));
    }
    return script->button;
}

class ApplyFiltersDialog : public pixtest::Buffers {
protected:
    void SetUp() override {
        source = sampleImage();
        destination = imgAlloc(4, 4, 1);
        // A popup window that is never shown serves as preview, so bmpxFilterDlg does not have to
        // open one of its own.
        preview = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // The handler's context points at a script that lived in the test body, so the handler is
        // removed before anything else happens.
        winSetModalDialogHandler(nullptr, nullptr);
        DestroyWindow(preview);
        pixtest::Buffers::TearDown();
    }
    // Calls the dialog without a mask. A null name means that no file is given at the start and no
    // path is wanted back.
    int run(DialogScript& script, char* name = nullptr) {
        winSetModalDialogHandler(&driveDialog, &script);
        return bmpxFilterDlg(source, destination, name, preview, kNoMask, FALSE);
    }
    WORD source = 0xFFFF, destination = 0xFFFF;
    HWND preview = nullptr;
};

// The edge cases of building a sequence: each ends with OK, and the
// destination must equal the steps listed run on the source.
TEST_F(ApplyFiltersDialog, EachWayOfBuildingASequenceGivesItsSteps) {
    // Trying a new value replaces the open step, so typing 3, 5 and 7 leaves one Average step with
    // 7; only a tried filter becomes a step. Back drops the current step and opens the one before:
    // with Invert and Solarize tried, the first Back leaves Invert and the second leaves nothing.
    struct Case {
        const char* what;
        std::vector<Action> actions;
        // Values as the step stores them, not as typed: gamma 2.5 becomes 250, and an emboss
        // direction of 100 snaps to 90, which is 2 eighths of a turn.
        std::vector<BMPX_FILTER_RECORD> steps;
        // Left empty where no action is made and so nothing was recorded.
        std::string lastSeen;
    } cases[] = {
        {"nothing tried", {}, {}, ""},
        {"three values of one filter, then the next filter: the last value stays",
         {pick("Average"), type(kValue1, "3"), type(kValue1, "5"), type(kValue1, "7"), pick("Invert"), press(kExecute)},
         {step(BMPX_FILTER_AVERAGE, 7), step(BMPX_FILTER_INVERT)},
         "Invert||back"},
        {"a filter chosen but not tried, then another: no step for the first",
         {pick("Average"), pick("Invert"), press(kExecute)},
         {step(BMPX_FILTER_INVERT)},
         "Invert||back"},
        {"Back on the first step: the source again and an empty sequence",
         {pick("Invert"), press(kExecute), press(kBack)},
         {},
         "Invert||-"},
        {"Back from an open step: the step before it is current and tried again",
         {pick("Invert"), press(kExecute), pick("Average"), type(kValue1, "3"), pick("Solarize"), press(kBack)},
         {step(BMPX_FILTER_INVERT), step(BMPX_FILTER_AVERAGE, 3)},
         "Average|3|back"},
        {"Back twice from a tried step",
         {pick("Invert"), press(kExecute), pick("Solarize"), type(kValue1, "100"), press(kBack), press(kBack)},
         {},
         "Invert||-"},
        {"Reinitialize: the source again",
         {pick("Invert"), press(kExecute), pick("Average"), type(kValue1, "3"), press(kReinitialize)},
         {},
         "Average|3|-"},
        {"a step tried after Reinitialize",
         {pick("Invert"), press(kExecute), press(kReinitialize), pick("Posterize"), type(kValue1, "32")},
         {step(BMPX_FILTER_POSTERIZE, 32)},
         "Posterize|32|back"},
        {"gamma as gamma x 100",
         {pick("Gamma"), type(kValue1, "2.5"), pick("Invert")},
         {step(BMPX_FILTER_GAMMA, 250)},
         "Invert||back"},
        {"hue typed below 0 turns into a full turn",
         {pick("Hue"), type(kValue1, "-30")},
         {step(BMPX_FILTER_HUE, 330)},
         "Hue|330|back"},
        {"emboss direction snapped to eighths of a turn",
         {pick("Emboss"), type(kValue1, "500"), type(kValue2, "100")},
         {step(BMPX_FILTER_EMBOSS, 500, 2)},
         "Emboss|500|back"},
        {"noise on all channels",
         {pick("Noisify"), type(kValue1, "200")},
         {step(BMPX_FILTER_NOISIFY, 200, 0)},
         "Noisify|200|back"},
    };
    for (const Case& c : cases) {
        DialogScript script{c.actions, IDOK};
        // A new empty name for each case, so that a path handed back by one cannot hide in the
        // next.
        char name[MAX_PATH] = "";
        ASSERT_EQ(run(script, name), 1) << c.what;
        // The source has to stay as it was through all cases, since each expected result is worked
        // out from it again.
        EXPECT_EQ(bytesOf(destination), afterSteps(source, c.steps)) << c.what;
        EXPECT_STREQ(name, "") << "no file loaded or saved: " << c.what;
        if (!c.lastSeen.empty()) {
            ASSERT_FALSE(script.seen.empty()) << c.what;
            EXPECT_EQ(script.seen.back(), c.lastSeen) << c.what;
        }
    }
}

TEST_F(ApplyFiltersDialog, EmbossDirectionAndNoiseChannelAsTheFieldsShowThem) {
    // 340 is nearer to 360 than to 315, so it snaps to a full turn and is stored as direction 0,
    // not 8.
    DialogScript direction{{pick("Emboss"), type(kValue1, "500"), type(kValue2, "340")}, IDOK};
    ASSERT_EQ(run(direction), 1);
    EXPECT_EQ(bytesOf(destination), afterSteps(source, {step(BMPX_FILTER_EMBOSS, 500, 0)}));

    DialogScript channel{{pick("Noisify"), type(kValue1, "300")}, IDOK};
    struct Green {
        // The handler must be a plain function, and a static member lets it stay inside the test.
        // It runs the script first, because the channel can only be set once Noisify is chosen.
        static int drive(HWND dialog, void* context) {
            auto* script = static_cast<DialogScript*>(context);
            const int button = driveDialog(dialog, context);
            SendDlgItemMessage(dialog, kChannels, CB_SETCURSEL, 2, 0);
            // As with the list, CB_SETCURSEL alone tells the dialog nothing, so the notification
            // is sent by hand.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kChannels, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, kChannels)));
            // Control 1603 holds the label beside the second field. Its text is added after the
            // script's own records, so the test finds it at the back.
            script->seen.push_back(textOf(dialog, kValue2 - 1));
            return button;
        }
    };
    // Set directly, because run() would install driveDialog instead.
    winSetModalDialogHandler(&Green::drive, &channel);
    ASSERT_EQ(bmpxFilterDlg(source, destination, nullptr, preview, kNoMask, FALSE), 1);
    // The stored second value equals the index chosen in the list; 0 is what the table above
    // expects for all channels.
    EXPECT_EQ(bytesOf(destination), afterSteps(source, {step(BMPX_FILTER_NOISIFY, 300, 2)}));
    EXPECT_EQ(channel.seen.back(), "&Channel:");
}

TEST_F(ApplyFiltersDialog, CancelLeavesTheDestinationAndTheName) {
    DialogScript script{{pick("Invert"), press(kExecute)}, IDCANCEL};
    char name[MAX_PATH] = "";
    const std::vector<int> before = bytesOf(destination);
    // Cancel gives IDCANCEL, which differs from 1 for OK and 0 for failure. Invert was already
    // tried by then, so the trial must not have touched the destination.
    EXPECT_EQ(run(script, name), IDCANCEL);
    EXPECT_EQ(bytesOf(destination), before);
    EXPECT_STREQ(name, "");

    char missing[MAX_PATH] = "missing";
    // The same script would end with IDCANCEL, so 0 shows that the unreadable file decided the
    // result.
    EXPECT_EQ(run(script, missing), 0) << "a named file that cannot be read";
    EXPECT_STREQ(missing, "missing");
}

// The open step (a filter chosen, nothing tried) is not saved: a file that
// held it could not be applied again.
TEST_F(ApplyFiltersDialog, ASavedSequenceHoldsTheTriedStepsAndAppliesAgain) {
    DialogScript saving{{pick("Invert"), press(kExecute), pick("Average"), type(kValue1, "5"), pick("Solarize"),
                         save("two")},
                        IDOK};
    char name[MAX_PATH] = "";
    ASSERT_EQ(run(saving, name), 1);
    // The bare name "two" typed in the file dialog gets the folder and the ending .flt added.
    const fs::path file = orvtest::homeDir() / "FilterDescriptors" / "two.flt";
    EXPECT_STREQ(name, file.c_str()) << "the file saved is handed back";
    const auto read = sequences({"read", file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // One line for each tried step, with id and both values: 18 is Invert and 12 is Average with
    // 5. Solarize, chosen last but not tried, is missing.
    EXPECT_EQ(read.out, "1 2\n18 1.0 0.0\n12 5.0 0.0\n");
    const std::vector<BMPX_FILTER_RECORD> two = {step(BMPX_FILTER_INVERT), step(BMPX_FILTER_AVERAGE, 5)};
    EXPECT_EQ(bytesOf(destination), afterSteps(source, two));

    const WORD again = imgAlloc(4, 4, 1);
    // The bare name must lead to the same file outside the dialog too, and the full path is handed
    // back.
    char named[MAX_PATH] = "two";
    ASSERT_EQ(bmpxFilter(source, again, named, kNoMask, FALSE), 1);
    EXPECT_EQ(bytesOf(again), afterSteps(source, two));
    EXPECT_STREQ(named, file.c_str());

    // Loaded in the dialog, the steps run again and the next one is open.
    DialogScript loading{{load("two"), pick("Invert"), press(kExecute)}, IDOK};
    ASSERT_EQ(run(loading), 1);
    // The steps after loading are added to those of the file instead of replacing them, which
    // makes three in all.
    EXPECT_EQ(bytesOf(destination), afterSteps(source, {two[0], two[1], step(BMPX_FILTER_INVERT)}));
    ASSERT_FALSE(loading.seen.empty());
    EXPECT_EQ(loading.seen.front(), "Gamma|1|back") << "loaded, a new step opens with the first filter";
}

TEST_F(ApplyFiltersDialog, ANamedFileStartsTheDialogWithItsSteps) {
    const fs::path file = orvtest::tempDir() / "start.flt";
    // Two steps of three numbers each: Invert, then id 9, which is Posterize, with 64.
    ASSERT_EQ(sequences({"write", file.string(), "18", "1", "0", "9", "64", "0"}).exitCode, 0);
    DialogScript script{{press(kBack)}, IDOK};
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s", file.c_str());
    ASSERT_EQ(run(script, name), 1);
    // The file's steps have run and a further step is open when the dialog starts. Back therefore
    // drops only that open step, and both steps of the file still count in the result.
    EXPECT_EQ(script.seen.front(), "Posterize|64|back") << "Back makes the last step of the file current";
    EXPECT_EQ(bytesOf(destination),
              afterSteps(source, {step(BMPX_FILTER_INVERT), step(BMPX_FILTER_POSTERIZE, 64)}));
}

TEST_F(ApplyFiltersDialog, ALoadedFileThatCannotRunClosesTheDialog) {
    const fs::path folder = orvtest::homeDir() / "FilterDescriptors";
    fs::create_directories(folder);
    // The file has a valid form and its first step can run; the second, with id 99, is what must
    // fail.
    ASSERT_EQ(sequences({"write", (folder / "bad.flt").string(), "18", "1", "0", "99", "1", "0"}).exitCode, 0);
    DialogScript script{{pick("Invert"), press(kExecute), load("bad")}, IDOK};
    std::string told;
    // The handler is a plain function and can capture nothing, so it reaches the string through
    // its context.
    winSetMessageBoxHandler(
        [](HWND, LPCSTR text, LPCSTR, UINT, void* context) {
            *static_cast<std::string*>(context) = text;
            return IDOK;
        },
        &told);
    const std::vector<int> before = bytesOf(destination);
    // The script's OK is never pressed: the dialog is gone after the load, and the driver returns
    // early.
    EXPECT_EQ(run(script), 0);
    // Removed here because the context is a local string and TearDown resets only the dialog
    // handler.
    winSetMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(bytesOf(destination), before);
    // Only the end of the path is compared, since the part before it depends on the home
    // directory.
    EXPECT_NE(told.find("/FilterDescriptors/bad.flt' has an invalid format."), std::string::npos) << told;
}

// Without the library's document templates no preview window opens.
TEST_F(ApplyFiltersDialog, APreviewWindowThatCannotBeOpenedEndsWithZero) {
    DialogScript script{{}, IDOK};
    // Should a dialog open after all, it is answered with OK, and the test fails on the result
    // instead of waiting for a user.
    winSetModalDialogHandler(&driveDialog, &script);
    const std::vector<int> before = bytesOf(destination);
    EXPECT_EQ(bmpxFilterDlg(source, destination, nullptr, nullptr, kNoMask, FALSE), 0);
    EXPECT_EQ(bytesOf(destination), before);
}

}  // namespace filter_sequence_tests
