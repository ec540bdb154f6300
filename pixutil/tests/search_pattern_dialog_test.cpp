// The "Search Pattern Options" dialog driven as a user drives it: the
// defaults and the temporary verification image of a call without options,
// the flags that follow the step and the zoom, "&Apply..." waiting for two
// usable regions, regions drawn with the mouse, the trial search's overlay
// and status text, option files (written and read with Python's struct)
// loaded at opening and through "&File...", Cancel leaving the caller's
// record, and the refusal of a verification buffer that is a source.
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/views.h>
#include <orvtest/engine_view.h>
#include <orvtest/orvtest.h>
#include <pixutil/search_pattern_dialog.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace search_pattern_dialog_test {

// Numeric control ids, since the tests reach the dialog's controls with GetDlgItem and WM_COMMAND
// only. A changed id in the dialog's template has to be changed here too.
constexpr int kZoom = 1166, kStep = 1167, kCut = 1172, kVerify = 1168, kClamp = 1169, kCentre = 1170, kMultiple = 1179,
              kDynamic = 1180, kRegions = 1183, kShowReference = 1176, kShowSearch = 1177, kShowVerification = 1178,
              kApply = 1173, kFile = 1174, kSearchRegion = 1181, kReferenceRegion = 1182;
constexpr int kFileName = 1002, kFileLoad = 1003;  // the parameter-file dialog's
constexpr int kPlane = 8;

// The context that run() hands to the dialog handler. It lives on the test's stack, so the handler
// must not be called with it once the test body has ended.
struct Drive {
    // Runs while the options dialog is open, and its return value (IDOK or IDCANCEL) becomes the
    // handler's answer. The controls exist only during this call, so tests copy what they want to
    // check into locals.
    std::function<int(HWND)> steps;
    // While "&File..." runs: the button to press in the parameter-file
    // dialog it opens, and the name to type there.
    int fileButton = 0;
    std::string fileName;
};

// Called for a modal dialog that opens while the handler is set, which includes the parameter-file
// dialog nested inside the options dialog. The dialog itself is not inspected: fileButton alone
// decides which of the two is being answered.
int driveDialog(HWND dialog, void* context) {
    auto* drive = static_cast<Drive*>(context);
    if (drive->fileButton != 0) {
        // The name has to be in the field before the button's command, because SendMessage lets
        // the dialog act on the command before it returns.
        SetDlgItemText(dialog, kFileName, drive->fileName.c_str());
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(drive->fileButton, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, drive->fileButton)));
        // The answer was already given by the button's own command, so no IDOK or IDCANCEL is
        // passed back here.
        return 0;
    }
    return drive->steps(dialog);
}

// SendMessage returns only when the dialog has handled the command, so whatever the button starts,
// a nested dialog or a mouse tool included, is finished afterwards. The command goes straight to
// the dialog and would arrive for a disabled button as well, which is why tests ask enabled()
// separately.
void press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// For check boxes. CheckDlgButton changes the mark without notifying the dialog, so the command is
// sent after it; in this order a handler that reads the box finds the new state.
void click(HWND dialog, int id) {
    CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
    press(dialog, id);
}

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Texts of 64 characters or more come back cut to 63. A control without text gives an empty
// string.
std::string textOf(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The texts drawn into the dialog's overlay plane of a buffer, in order
// (figures that are no text left out), and the number of figures.
struct Plane {
    int figures = 0;
    std::vector<std::string> texts;
};
// Reads the plane back through the overlay's record list, so a test can check what was drawn
// without comparing pixels. It must run while the dialog is open if the dialog's own drawing is
// wanted.
Plane planeOf(WORD buffer) {
    Plane plane;
    HOVRDC dc = ovrGetDC(buffer, kPlane, 0);
    // Without a device context the result is zero figures and no texts, so a wrong state shows up
    // as a failed count in the test.
    if (!dc) return plane;
    // The record position serves as the number of figures and so as the loop's bound: at 5 the
    // records 0 to 4 are asked for their text.
    plane.figures = ovrGetRecordPos(dc);
    for (int i = 0; i < plane.figures; ++i) {
        char text[128] = "";
        // A negative answer marks a figure that is no text; it still counts in figures but adds
        // nothing to texts.
        if (ovrGetRecordText(dc, i, text, sizeof text) >= 0) plane.texts.push_back(text);
    }
    ovrReleaseDC(dc);
    return plane;
}

// Runs the Python script with the command first. For "write" the callers pass path, version,
// flags, step, zoom, cut, then left, top, right and bottom of the reference region and the same
// four of the search region. The exit code is left to the caller to check.
orvtest::ToolResult optionFiles(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{(orvtest::sourceDir() / "pixutil/tests/search_pattern_files.py").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return orvtest::runTool(orvtest::kPython, all);
}

// Counts the buffers 1 to 254 that hold an image. Tests compare two counts, so images that the
// fixture made beforehand do not matter.
int takenBuffers() {
    int taken = 0;
    for (WORD b = 1; b < 255; ++b) taken += imgIsEmpty(b) ? 0 : 1;
    return taken;
}

// Gives each test one image, shown in a view that takes the mouse messages, and a record with the
// initial options. Most tests pass that image as both reference and search image.
class SearchPatternDialog : public pixtest::Buffers {
protected:
    static constexpr int kWidth = 64, kHeight = 48;
    void SetUp() override {
        pixtest::closeEngineMonitor();
        // A texture without repeats: every window differs from the others.
        image = pixtest::makeImage(kWidth, kHeight, 1, KPX_TYPE_MONO,
                                   [](int x, int y) { return (x * x * 7 + y * y * 13 + x * y * 5 + x * 3) % 251; });
        // post() sends its mouse messages to this window, so the image must be on show before a
        // region can be drawn.
        view = orvtest::showInEngineView(image);
        bmpxInitSearchPatternOptions(&options);
    }
    void TearDown() override {
        // The handler's context points to a Drive of the test body, which is gone by now, so the
        // handler is removed before anything else happens.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
        pixtest::closeEngineMonitor();
    }
    // Sets the handler anew for each call, so one test can run several drives in turn. The dialog
    // call returns when the steps have answered, and its result is passed on.
    int run(Drive& drive, WORD reference, WORD search, tagBMPX_SEARCHOPTIONS* record) {
        winSetModalDialogHandler(&driveDialog, &drive);
        return bmpxDefineSearchPatternDlg(reference, search, record);
    }
    // Posted, not sent: the messages wait in the queue until the mouse tool fetches them. Sent
    // messages would be handled at once, before the tool has started.
    void post(UINT message, int x, int y, WPARAM keys = 0) const { PostMessage(view, message, keys, MAKELPARAM(x, y)); }
    // A rectangle dragged in the view and confirmed with the right button,
    // waiting for the mouse tool that the next button starts.
    void queueRectangle(int left, int top, int right, int bottom) const {
        // The corners reach the record unchanged: a drag from (20, 12) to (35, 27) is expected as
        // left 20, top 12, right 35, bottom 27.
        post(WM_LBUTTONDOWN, left, top, MK_LBUTTON);
        post(WM_MOUSEMOVE, right, bottom, MK_LBUTTON);
        post(WM_LBUTTONUP, right, bottom);
        // The right button is what confirms the rectangle. The test of an unconfirmed rectangle
        // posts the same drag but ends it with the middle button.
        post(WM_RBUTTONDOWN, right, bottom);
    }
    std::string file(const char* name) const { return (orvtest::tempDir() / name).string(); }

    WORD image = KPX_NO_BUFFER;
    HWND view = nullptr;
    tagBMPX_SEARCHOPTIONS options{};
};

TEST_F(SearchPatternDialog, WithoutOptionsTheDefaultsAndATemporaryVerificationImage) {
    // Counted after SetUp has made the image, so the difference to the count taken inside the
    // dialog is what the dialog itself took.
    const int before = takenBuffers();
    int during = 0;
    Drive drive{[&](HWND dialog) {
        during = takenBuffers();
        EXPECT_EQ(textOf(dialog, kZoom), "1");
        EXPECT_EQ(textOf(dialog, kStep), "1");
        EXPECT_EQ(textOf(dialog, kCut), "0.4");
        EXPECT_FALSE(enabled(dialog, kDynamic)) << "step 1";
        EXPECT_FALSE(enabled(dialog, kCut)) << "multiple structures are off";
        EXPECT_TRUE(checked(dialog, kShowReference));
        EXPECT_FALSE(enabled(dialog, kApply)) << "no regions";
        EXPECT_TRUE(enabled(dialog, kVerify));
        EXPECT_FALSE(enabled(dialog, kCentre)) << "verification off";
        // Turning verification on must enable the three controls that depend on it, centre, clamp
        // and the choice to show the verification image.
        click(dialog, kVerify);
        EXPECT_TRUE(enabled(dialog, kCentre));
        EXPECT_TRUE(enabled(dialog, kClamp));
        EXPECT_TRUE(enabled(dialog, kShowVerification));
        click(dialog, kShowVerification);
        EXPECT_NE(opGetDisplay(), image) << "the verification image is shown";
        EXPECT_FALSE(imgIsEmpty(opGetDisplay()));
        // The picture has to be taken inside the steps, as the window is gone when the call
        // returns.
        EXPECT_TRUE(winRenderWindowToImage(dialog, file("search_pattern_options.png").c_str()));
        return IDOK;
    }};
    // With no record the dialog must bring its own defaults and its own verification buffer, and
    // there is nowhere to write the options on OK.
    EXPECT_EQ(run(drive, image, image, nullptr), IDOK);
    EXPECT_EQ(during, before + 1) << "a 16 x 16 image for the verification";
    EXPECT_EQ(takenBuffers(), before) << "freed at the end";
    // Pillow checks the picture independently of the code that drew it: wider than 300 pixels,
    // higher than 250, and with a darkest grey value below 64.
    const auto picture =
        orvtest::runTool(orvtest::kPython, {"-c",
                                            "import sys; from PIL import Image; im = "
                                            "Image.open(sys.argv[1]).convert('L'); "
                                            "print(im.size[0] > 300, im.size[1] > 250, min(im.getdata()) < 64)",
                                            file("search_pattern_options.png")});
    EXPECT_EQ(picture.out, "True True True\n") << "a dialog of its size with dark text";
}

TEST_F(SearchPatternDialog, StepAndZoomSetTheirFlagsAndDynamicFollowsTheStep) {
    struct Seen {
        bool dynamicAtThree, dynamicAtOne;
    } seen{};
    // The flag is set although the record's step is 1. It must survive the time the check box is
    // disabled and still be there when the step ends at 5.
    options.dwFlags = BMPX_SEARCH_DYNAMIC;
    Drive drive{[&](HWND dialog) {
        SetDlgItemText(dialog, kStep, "3");
        seen.dynamicAtThree = enabled(dialog, kDynamic);
        SetDlgItemText(dialog, kStep, "1");
        seen.dynamicAtOne = enabled(dialog, kDynamic);
        SetDlgItemText(dialog, kStep, "5");
        // A zoom below 1 followed by exactly 1: the flag has to follow the last value and not stay
        // set from the first.
        SetDlgItemText(dialog, kZoom, "0.5");
        SetDlgItemText(dialog, kZoom, "1");
        SetDlgItemText(dialog, kCut, "2") /* outside -1 to 1: not taken */;
        // The cut field is disabled while multiple structures are off, so the box is ticked before
        // the value that is meant to be kept.
        click(dialog, kMultiple);
        SetDlgItemText(dialog, kCut, "0.75");
        return IDOK;
    }};
    ASSERT_EQ(run(drive, image, image, &options), IDOK);
    EXPECT_TRUE(seen.dynamicAtThree);
    EXPECT_FALSE(seen.dynamicAtOne);
    EXPECT_EQ(options.nStep, 5);
    EXPECT_EQ(options.dZoom, 1.0);
    EXPECT_DOUBLE_EQ(options.dCut, 0.75);
    EXPECT_EQ(options.dwFlags, DWORD(BMPX_SEARCH_STEP | BMPX_SEARCH_DYNAMIC | BMPX_SEARCH_MULTIPLE))
        << "a zoom of exactly 1 clears the zoom flag";

    // Starts from the record that the first run left, with step 5 and zoom 1, and turns both
    // round: now the zoom flag must appear and the step flag must go.
    Drive zoomed{[&](HWND dialog) {
        SetDlgItemText(dialog, kZoom, "0.25");
        SetDlgItemText(dialog, kStep, "1");
        return IDOK;
    }};
    ASSERT_EQ(run(zoomed, image, image, &options), IDOK);
    // Masked to two flags, because the record still carries the dynamic and multiple flags from
    // the first run.
    EXPECT_EQ(options.dwFlags & (BMPX_SEARCH_ZOOM | BMPX_SEARCH_STEP), DWORD(BMPX_SEARCH_ZOOM));
    EXPECT_DOUBLE_EQ(options.dZoom, 0.25);
}

TEST_F(SearchPatternDialog, ZoomsOutsideTheFieldStartAsOne) {
    // Zero, nearly zero, 5e-8 below 1, and above 1. All four must open as "1", so a value that
    // near to 1 counts as no zoom.
    for (const double zoom : {0.0, 1e-8, 0.99999995, 3.0}) {
        // Value and flag are set in each turn, since the run before has written 1.0 back and
        // cleared the flag.
        options.dZoom = zoom;
        options.dwFlags = BMPX_SEARCH_ZOOM;
        std::string shown;
        Drive drive{[&](HWND dialog) {
            shown = textOf(dialog, kZoom);
            return IDOK;
        }};
        ASSERT_EQ(run(drive, image, image, &options), IDOK) << zoom;
        EXPECT_EQ(shown, "1") << zoom;
        EXPECT_EQ(options.dZoom, 1.0) << zoom;
        EXPECT_EQ(options.dwFlags & BMPX_SEARCH_ZOOM, 0u) << zoom;
    }
}

TEST_F(SearchPatternDialog, ApplyWaitsForTwoRegionsOfTwoPixelsEachWay) {
    struct Case {
        RECT reference, search;
        bool applies;
    };
    // Both edges belong to a region, so left 4 and right 5 make two pixels and are enough, while
    // left 4 and right 4 make a single column and are not. Either region alone can keep the button
    // disabled, in width or in height.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false},       {{4, 4, 4, 12}, {0, 0, 40, 30}, false},
        {{4, 4, 12, 4}, {0, 0, 40, 30}, false},    {{4, 4, 5, 5}, {0, 0, 5, 30}, true},
        {{4, 4, 12, 12}, {20, 20, 20, 40}, false}, {{4, 4, 12, 12}, {0, 0, 40, 30}, true},
    };
    for (const Case& c : cases) {
        // With this flag the two rectangles of the record are the regions the dialog starts with.
        options.dwFlags = BMPX_SEARCH_ROIS;
        options.rcReference = c.reference;
        options.rcSearch = c.search;
        // Starts as the opposite of the expected answer, so the case also fails if the steps are
        // never run.
        bool applies = !c.applies;
        Drive drive{[&](HWND dialog) {
            applies = enabled(dialog, kApply);
            return IDCANCEL;
        }};
        EXPECT_EQ(run(drive, image, image, &options), IDCANCEL);
        EXPECT_EQ(applies, c.applies) << c.reference.left << "," << c.reference.right << " / " << c.search.left << ","
                                      << c.search.right;
    }
}

TEST_F(SearchPatternDialog, RegionSelectorsGiveTheRegionsThatBelongToTheRecordWhenChecked) {
    // A region selector is combined with the buffer number by OR, so the regions arrive through
    // the first two arguments and not through the record.
    const WORD referenceSelector = pixtest::region(10, 8, 21, 19), searchSelector = pixtest::region(2, 1, 60, 45);
    Drive drive{[&](HWND dialog) {
        // The selectors' regions are usable at once, before the box is ticked. The box decides
        // only whether they are written into the record.
        EXPECT_TRUE(enabled(dialog, kApply));
        click(dialog, kRegions);
        return IDOK;
    }};
    ASSERT_EQ(run(drive, WORD(image | referenceSelector), WORD(image | searchSelector), &options), IDOK);
    EXPECT_EQ(options.dwFlags & BMPX_SEARCH_ROIS, DWORD(BMPX_SEARCH_ROIS));
    EXPECT_EQ(options.rcReference.left, 10);
    EXPECT_EQ(options.rcReference.bottom, 19);
    EXPECT_EQ(options.rcSearch.right, 60);
    EXPECT_EQ(options.rcSearch.top, 1);

    // The record now carries the regions flag from the first run, so the box starts ticked and
    // this click clears it.
    Drive unchecked{[&](HWND dialog) {
        click(dialog, kRegions);
        return IDOK;
    }};
    ASSERT_EQ(run(unchecked, image, image, &options), IDOK);
    EXPECT_EQ(options.dwFlags & BMPX_SEARCH_ROIS, 0u);
    EXPECT_EQ(options.rcReference.right, 0) << "regions that do not belong are zeroed";
    EXPECT_EQ(options.rcSearch.bottom, 0);
}

TEST_F(SearchPatternDialog, RegionsDrawnByMouseAndATrialSearchDrawnWithItsTime) {
    // Made 4 x 4 on purpose, so the trial has to bring it to the search image's 64 x 48 pixels
    // while the buffer number stays the same.
    const WORD verification = imgAlloc(4, 4, 1);
    options.wVerifyImage = verification;
    Plane beforeTrial, searchPlane, verificationPlane;
    Drive drive{[&](HWND dialog) {
        click(dialog, kRegions);
        // Queued before the button is pressed, because the press returns only after the mouse tool
        // has ended, and the tool takes its input from this queue.
        queueRectangle(20, 12, 35, 27);
        press(dialog, kReferenceRegion);
        EXPECT_TRUE(checked(dialog, kShowReference));
        EXPECT_FALSE(enabled(dialog, kApply)) << "one region drawn";
        queueRectangle(0, 0, 59, 44);  // from the corner pixel of the region that is none yet
        press(dialog, kSearchRegion);
        EXPECT_TRUE(checked(dialog, kShowSearch));
        EXPECT_TRUE(enabled(dialog, kApply));
        // Read before the trial as well, to tell the two region frames from what the trial adds to
        // the same plane.
        beforeTrial = planeOf(image);
        click(dialog, kVerify);
        click(dialog, kMultiple);
        // A high cut leaves only matches that are nearly exact. In a texture without repeats that
        // is the one place the pattern was taken from.
        SetDlgItemText(dialog, kCut, "0.99");
        press(dialog, kApply);
        searchPlane = planeOf(image);
        verificationPlane = planeOf(verification);
        return IDOK;
    }};
    ASSERT_EQ(run(drive, image, image, &options), IDOK);
    EXPECT_EQ(beforeTrial.figures, 2) << "both regions framed in their one image";
    EXPECT_EQ(options.rcReference.left, 20);
    EXPECT_EQ(options.rcReference.top, 12);
    EXPECT_EQ(options.rcReference.right, 35);
    EXPECT_EQ(options.rcReference.bottom, 27);
    EXPECT_EQ(options.rcSearch.left, 0);
    EXPECT_EQ(options.rcSearch.top, 0);
    EXPECT_EQ(options.rcSearch.bottom, 44);
    // Copies: the packed record's peak fields are not aligned.
    const tagBMPX_CORRELATIONPEAK* peaks = options.pPeaks;
    const DWORD peakCount = options.nPeaks;
    EXPECT_EQ(peaks, nullptr) << "the trial's list is freed";
    EXPECT_EQ(peakCount, 0u);
    // The regions, one match with its value, and the time.
    EXPECT_EQ(searchPlane.figures, 5);
    ASSERT_EQ(searchPlane.texts.size(), 2u);
    EXPECT_EQ(searchPlane.texts[0], " 1.00") << "the pattern found where it was cut out";
    // rfind with position 0 finds the words only at the very start. The time after them differs
    // from run to run and is not compared.
    EXPECT_EQ(searchPlane.texts[1].rfind("Computation time:", 0), 0u) << searchPlane.texts[1];
    EXPECT_EQ(verificationPlane.texts, searchPlane.texts) << "the verification image shows the same";
    WORD w = 0, h = 0;
    bmpGetDimension(verification, &w, &h);
    EXPECT_EQ(w, kWidth) << "the verification image has the search image's size";
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(options.wVerifyImage, verification);
}

TEST_F(SearchPatternDialog, ARectangleNotConfirmedKeepsTheRegion) {
    options.dwFlags = BMPX_SEARCH_ROIS;
    options.rcReference = RECT{3, 3, 9, 9};
    Drive drive{[&](HWND dialog) {
        post(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        post(WM_MOUSEMOVE, 30, 30, MK_LBUTTON);
        post(WM_LBUTTONUP, 30, 30);
        // The middle button in place of the right one ends the drawing without confirming it, so
        // the region 3 to 9 must stay.
        post(WM_MBUTTONDOWN, 30, 30);
        press(dialog, kReferenceRegion);
        return IDOK;
    }};
    ASSERT_EQ(run(drive, image, image, &options), IDOK);
    EXPECT_EQ(options.rcReference.left, 3);
    EXPECT_EQ(options.rcReference.right, 9);
}

TEST_F(SearchPatternDialog, AFailedTrialDrawsNothing) {
    // The pattern is larger than the search region.
    options.dwFlags = BMPX_SEARCH_ROIS;
    // Both regions are large enough for the button, so the refusal has to come from the search
    // itself: a pattern 40 wide cannot lie in a region 20 wide.
    options.rcReference = RECT{0, 0, 40, 40};
    options.rcSearch = RECT{0, 0, 20, 20};
    Plane plane;
    Drive drive{[&](HWND dialog) {
        press(dialog, kApply);
        plane = planeOf(image);
        return IDCANCEL;
    }};
    ASSERT_EQ(run(drive, image, image, &options), IDCANCEL);
    EXPECT_EQ(plane.figures, 2) << "the regions only";
    EXPECT_TRUE(plane.texts.empty());
}

TEST_F(SearchPatternDialog, AFileNamedByTheRecordLoadsAtOpening) {
    const std::string path = file("start.pat");
    ASSERT_EQ(optionFiles({"write", path, "1", std::to_string(BMPX_SEARCH_ROIS | BMPX_SEARCH_MULTIPLE), "4", "0.5",
                           "0.6", "1", "2", "11", "12", "0", "0", "50", "40"})
                  .exitCode,
              0);
    // The verify flag is there to be replaced. The expected flags below lack it, which shows that
    // the file's flags take the place of the record's and are not added to them.
    options.dwFlags = BMPX_SEARCH_LOADFILE | BMPX_SEARCH_VERIFY;
    std::strcpy(options.szFile, path.c_str());
    std::string step, cut;
    bool applies = false;
    Drive drive{[&](HWND dialog) {
        step = textOf(dialog, kStep);
        cut = textOf(dialog, kCut);
        applies = enabled(dialog, kApply);
        return IDOK;
    }};
    ASSERT_EQ(run(drive, image, image, &options), IDOK);
    EXPECT_EQ(step, "4");
    EXPECT_EQ(cut, "0.6");
    EXPECT_TRUE(applies) << "the file's regions";
    // The file's own flags name regions and multiple structures only. Step 4 and zoom 0.5 add the
    // other two.
    EXPECT_EQ(options.dwFlags, DWORD(BMPX_SEARCH_ROIS | BMPX_SEARCH_MULTIPLE | BMPX_SEARCH_STEP | BMPX_SEARCH_ZOOM))
        << "the file's flags with those of step and zoom; never the load flag";
    EXPECT_EQ(options.rcReference.right, 11);
    EXPECT_EQ(options.rcSearch.bottom, 40);
    EXPECT_STREQ(options.szFile, path.c_str());

    // A file of another version leaves the defaults.
    ASSERT_EQ(
        optionFiles({"write", path, "2", "0", "4", "0.5", "0.6", "0", "0", "0", "0", "0", "0", "0", "0"}).exitCode, 0);
    // The record still holds step 4 from the run before, and the refused file says 4 too. A "1" in
    // the field therefore shows that the defaults replace both.
    options.dwFlags = BMPX_SEARCH_LOADFILE;
    Drive defaults{[&](HWND dialog) {
        step = textOf(dialog, kStep);
        return IDOK;
    }};
    ASSERT_EQ(run(defaults, image, image, &options), IDOK);
    EXPECT_EQ(step, "1");
    EXPECT_EQ(options.dwFlags, 0u);
}

TEST_F(SearchPatternDialog, CancelLeavesTheRecordAlsoAfterAFileWasLoaded) {
    const std::string path = file("saved.pat");
    ASSERT_EQ(optionFiles({"write", path, "1", std::to_string(BMPX_SEARCH_ROIS), "6", "0.3", "-0.2", "5", "6", "15",
                           "16", "1", "1", "60", "44"})
                  .exitCode,
              0);
    std::strcpy(options.szFile, path.c_str());
    // Copied after the file name was filled in, so the comparison at the end covers the name as
    // well.
    const tagBMPX_SEARCHOPTIONS before = options;
    std::string step, zoom;
    bool applies = false, regionsChecked = false;
    // Declared first and given its steps afterwards, because the steps change this same object
    // while they run.
    Drive drive;
    drive.steps = [&](HWND dialog) {
        // Must be set before the press: the parameter-file dialog opens during it and the same
        // handler is called again, this time to type the name and press the load button.
        drive.fileButton = kFileLoad;
        drive.fileName = "saved";  // the dialog lists the names without their extension
        press(dialog, kFile);
        // Back to 0 once the nested dialog is closed, so that the next dialog to open is answered
        // by the steps again.
        drive.fileButton = 0;
        step = textOf(dialog, kStep);
        zoom = textOf(dialog, kZoom);
        applies = enabled(dialog, kApply);
        regionsChecked = checked(dialog, kRegions);
        return IDCANCEL;
    };
    ASSERT_EQ(run(drive, image, image, &options), IDCANCEL);
    EXPECT_EQ(step, "6");
    EXPECT_EQ(zoom, "0.3");
    EXPECT_TRUE(applies) << "the loaded regions";
    EXPECT_TRUE(regionsChecked);
    EXPECT_EQ(std::memcmp(&before, &options, sizeof options), 0) << "Cancel: the caller's record as it was";
}

TEST_F(SearchPatternDialog, AVerificationBufferThatIsASourceIsRefusedWithoutADialog) {
    const WORD other = imgAlloc(8, 8, 1);
    bool shown = false;
    Drive drive{[&](HWND) {
        shown = true;
        return IDCANCEL;
    }};
    // Three ways to name a source: the image itself, the same buffer with a higher bit set in the
    // word, and a buffer that is only the search image.
    for (const WORD named : {image, WORD(image | 0x0100), other}) {
        options.wVerifyImage = named;
        const WORD search = named == other ? other : image;
        // The refusal is 0, which is neither IDOK nor IDCANCEL, so a caller can tell it from a
        // cancelled dialog.
        EXPECT_EQ(run(drive, image, search, &options), 0) << named;
    }
    EXPECT_FALSE(shown);
}

}  // namespace search_pattern_dialog_test
