// The "Align Images" dialog and bmpxMultiAlignImages driven as a user
// drives them: the export's refusals with their messages; the dialog before
// any alignment (OK and Toggle disabled, a sampling no entry holds shown
// and kept as 40 %, Cancel leaving the destination and the caller's
// record); an alignment from posted point pairs, OK ignored within a
// second of it, the red-green output rendered again without a search, and
// OK putting the aligned image into the destination.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/align_images.h>
#include <win/modal_answers.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine_monitor.h"
#include "image_fixtures.h"
#include "multi_align_dialog.h"

// Named: the tests are compiled together.
namespace align_images_dialog_test {

using namespace pixutil;

constexpr int kSize = 96;
constexpr int kShiftX = 3, kShiftY = 2;

// A smooth texture without repeats inside the image.
int texture(int x, int y) { return int(128 + 50 * std::sin(0.31 * x + 0.2 * y) + 50 * std::cos(0.17 * x - 0.29 * y)); }

struct Drive {
    std::function<int(HWND)> steps;
};
int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

void press(HWND dialog, int id) {
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void click(HWND dialog, int id) {
    ::CheckDlgButton(dialog, id, ::IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    press(dialog, id);
}

std::string textOf(HWND dialog, int id) {
    char text[128] = "";
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

void progress(double, void*) {}

class AlignImages : public pixtest::Buffers {
protected:
    void SetUp() override {
        pixtest::closeEngineMonitor();
        first = pixtest::makeImage(kSize, kSize, 1, 0x100, [](int x, int y) { return texture(x, y); });
        second =
            pixtest::makeImage(kSize, kSize, 1, 0x100, [](int x, int y) { return texture(x - kShiftX, y - kShiftY); });
        destination = pixtest::makeImage(4, 4, 1, 0x100, [](int, int) { return 9; });
        record.cbSize = sizeof record;
        record.dwFlags = BMPX_MALIGN_NOSEARCH | BMPX_MALIGN_SEARCHONLY;
        record.dZoom = 1.0;
        record.dSampling = 0.33;
        record.pfnProgress = &progress;
        record.pContext = &record;
    }
    void TearDown() override {
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::closeEngineMonitor();
        pixtest::Buffers::TearDown();
    }

    int run(Drive& drive) {
        winSetModalDialogHandler(&driveDialog, &drive);
        const int result = bmpxMultiAlignImages(first, second, destination, &record);
        winSetModalDialogHandler(nullptr, nullptr);
        return result;
    }

    // The second image in the one view at zoom 1 (a client point is a
    // pixel), and three point pairs queued for the assignment: a rectangle
    // dragged round a spot of the second image and confirmed, the same
    // spot clicked in the first; then the middle button ends it.
    void queuePairs() {
        ASSERT_TRUE(viewSetImage(1, second));
        ASSERT_TRUE(viewSetZoom(1, 1.0));
        ASSERT_TRUE(viewSetFocus(1));
        for (const POINT centre : {POINT{24, 24}, POINT{70, 26}, POINT{30, 70}}) {
            post(WM_LBUTTONDOWN, centre.x - 12, centre.y - 12, MK_LBUTTON);
            post(WM_MOUSEMOVE, centre.x + 12, centre.y + 12, MK_LBUTTON);
            post(WM_LBUTTONUP, centre.x + 12, centre.y + 12);
            post(WM_RBUTTONDOWN, centre.x, centre.y, MK_RBUTTON);
            post(WM_RBUTTONUP, centre.x, centre.y);
            post(WM_LBUTTONDOWN, centre.x - kShiftX, centre.y - kShiftY, MK_LBUTTON);
            post(WM_LBUTTONUP, centre.x - kShiftX, centre.y - kShiftY);
        }
        post(WM_MBUTTONDOWN, 1, 1, MK_MBUTTON);
        post(WM_MBUTTONUP, 1, 1);
    }

    static void post(UINT message, int x, int y, WPARAM keys = 0) {
        HWND view = ::FindWindowEx(::FindWindow(nullptr, "Images"), nullptr, "KpxView", nullptr);
        ::PostMessage(view, message, keys, MAKELPARAM(x, y));
    }

    // The pixels of `buffer` that differ from the second image by more
    // than one level, away from the border the shift leaves.
    int differences(WORD buffer) const {
        int count = 0;
        for (int y = 8; y < kSize - 8; ++y)
            for (int x = 8; x < kSize - 8; ++x)
                if (std::abs(int(bmpReadPixel(buffer, x, y, 1)) - int(bmpReadPixel(second, x, y, 1))) > 1) ++count;
        return count;
    }

    WORD first = 0, second = 0, destination = 0;
    tagBMPX_MULTIALIGN record{};
};

TEST_F(AlignImages, TheExportRefusesWithItsMessagesBeforeAnyDialog) {
    struct Case {
        const char* what;
        DWORD size;
        int source, source2;  // 0: the fixture's
        bool protectDestination;
        const char* message;
    };
    const Case cases[] = {
        {"the old record size", 72, 0, 0, false,
         "The function 'bmpxMultiAlignImages' was called with invalid parameters."},
        {"an empty Source", 84, 40, 0, false, "The selected Source image buffer is empty."},
        {"an empty Source 2", 84, 0, 40, false, "The selected Source2 image buffer is empty."},
        {"a protected destination", 84, 0, 0, true,
         "The selected destination image buffer ist currently protected or busy."},
        {"Source 2 the Source", 84, 0, -1, false,
         "The selected image buffers for Source and Source2 must not be identical."},
    };
    Drive never{[](HWND) {
        ADD_FAILURE() << "a dialog showed";
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &never);
    for (const Case& c : cases) {
        orvtest::MessageBoxScript boxes;
        boxes.answers = {IDOK};
        tagBMPX_MULTIALIGN given = record;
        given.cbSize = c.size;
        imgSetProtection(destination, c.protectDestination);
        const DWORD source = c.source ? DWORD(c.source) : first;
        const DWORD source2 = c.source2 < 0 ? first : c.source2 ? DWORD(c.source2) : second;
        EXPECT_EQ(bmpxMultiAlignImages(source, source2, destination, &given), 0) << c.what;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes[0], c.message) << c.what;
        EXPECT_EQ(DWORD(given.dwFlags), DWORD(record.dwFlags)) << c.what;
        imgSetProtection(destination, FALSE);
    }
    orvtest::MessageBoxScript boxes;
    boxes.answers = {IDOK};
    EXPECT_EQ(bmpxMultiAlignImages(first, second, destination, nullptr), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(AlignImages, BeforeAnAlignmentOnlyCancelEndsAndLeavesDestinationAndRecord) {
    record.dwFlags |= BMPX_MALIGN_NOZOOM | BMPX_MALIGN_REDGREEN;
    Drive drive{[&](HWND dialog) {
        EXPECT_FALSE(enabled(dialog, IDOK));
        EXPECT_FALSE(enabled(dialog, kAlignToggleButton));
        EXPECT_EQ(::IsDlgButtonChecked(dialog, kAlignRotateBox), BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(dialog, kAlignZoomBox), BST_UNCHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(dialog, kAlignRedGreenOutput), BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(dialog, kAlignAlignedOutput), BST_UNCHECKED);
        EXPECT_EQ(::SendDlgItemMessage(dialog, kAlignSamplingList, CB_GETCOUNT, 0, 0), 8);
        EXPECT_EQ(textOf(dialog, kAlignSamplingList), "40%") << "0.33 is no entry";
        press(dialog, IDOK);
        press(dialog, kAlignToggleButton);
        click(dialog, kAlignRotateBox);
        const auto folder = orvtest::binDir() / "test-artefacts";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(winRenderWindowToImage(dialog, (folder / "align_images_dialog.png").c_str()));
        return IDCANCEL;
    }};
    const tagBMPX_MULTIALIGN before = record;
    EXPECT_EQ(run(drive), IDCANCEL) << "OK did not end the dialog";
    EXPECT_EQ(DWORD(record.dwFlags), DWORD(before.dwFlags & ~(BMPX_MALIGN_NOSEARCH | BMPX_MALIGN_SEARCHONLY)));
    EXPECT_EQ(double(record.dSampling), 0.33);
    EXPECT_EQ(BMPX_MALIGN_PROGRESS(record.pfnProgress), &progress);
    EXPECT_EQ(static_cast<void*>(record.pContext), static_cast<void*>(&record));
    EXPECT_EQ(pixtest::bytesOf(destination), std::string(16, '\x09'));
}

// OK within a second of the alignment is ignored; switching the output to
// red-green renders the result again without asking for points; Cancel
// leaves the destination and the record.
TEST_F(AlignImages, AnAlignmentThenRedGreenWithoutASearchAndOkIgnoredForASecond) {
    queuePairs();
    std::string correlation;
    int afterAlignment = 0, afterRedGreen = 0;
    Drive drive{[&](HWND dialog) {
        press(dialog, kAlignRunButton);
        EXPECT_TRUE(enabled(dialog, IDOK));
        EXPECT_TRUE(enabled(dialog, kAlignToggleButton));
        correlation = textOf(dialog, kAlignCorrelationText);
        press(dialog, IDOK);
        afterAlignment = bmpGetType(viewGetImage(0));
        ::CheckRadioButton(dialog, kAlignAlignedOutput, kAlignRedGreenOutput, kAlignRedGreenOutput);
        press(dialog, kAlignRedGreenOutput);
        afterRedGreen = bmpGetType(viewGetImage(0));
        const auto folder = orvtest::binDir() / "test-artefacts";
        EXPECT_TRUE(winRenderWindowToImage(dialog, (folder / "align_images_result.png").c_str()));
        ::Sleep(1100);
        return IDCANCEL;
    }};
    EXPECT_EQ(run(drive), IDCANCEL) << "the OK right after the alignment did nothing";
    EXPECT_NE(correlation.find('%'), std::string::npos) << correlation;
    EXPECT_GT(std::atof(correlation.c_str()), 99.0) << correlation;
    EXPECT_EQ(afterAlignment, 0x100) << "the aligned grey image shown";
    EXPECT_EQ(afterRedGreen, 0x200) << "rendered again as red-green";
    EXPECT_EQ(pixtest::bytesOf(destination), std::string(16, '\x09'));
    EXPECT_EQ(double(record.dShiftX), 0.0);
}

// OK after the second has passed: the destination, an empty buffer whose
// number is the first free one, holds the first image aligned onto the
// second; the record the shift found, the sampling chosen and the caller's
// own progress routine.
TEST_F(AlignImages, OkPutsTheAlignedImageIntoAnEmptyDestination) {
    ASSERT_TRUE(imgFree(destination));
    ASSERT_EQ(imgGetFirstFree(), destination);
    queuePairs();
    Drive drive{[&](HWND dialog) {
        ::SendDlgItemMessage(dialog, kAlignSamplingList, CB_SETCURSEL, 4, 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kAlignSamplingList, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kAlignSamplingList)));
        click(dialog, kAlignZoomBox);
        click(dialog, kAlignRotateBox);
        press(dialog, kAlignRunButton);
        ::Sleep(1100);
        return IDOK;
    }};
    ASSERT_EQ(run(drive), IDOK);
    EXPECT_NEAR(double(record.dShiftX), kShiftX, 0.3);
    EXPECT_NEAR(double(record.dShiftY), kShiftY, 0.3);
    EXPECT_EQ(double(record.dZoom), 1.0);
    EXPECT_EQ(double(record.dRotation), 0.0);
    EXPECT_EQ(double(record.dSampling), 0.5);
    EXPECT_EQ(DWORD(record.dwFlags), DWORD(BMPX_MALIGN_NOZOOM | BMPX_MALIGN_NOROTATION));
    EXPECT_EQ(BMPX_MALIGN_PROGRESS(record.pfnProgress), &progress);
    EXPECT_EQ(static_cast<void*>(record.pContext), static_cast<void*>(&record));
    WORD width = 0, height = 0;
    bmpGetDimension(destination, &width, &height);
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(height, kSize);
    EXPECT_LE(differences(destination), 0);
}

// What the views showed while "&Toggle" ran: view 0's image at each tick of
// a timer, Escape held down once two images showed (or after 200 ticks).
std::set<WORD> g_toggled;
int g_ticks = 0;
void watchToggle(HWND, UINT, UINT_PTR timer, DWORD) {
    g_toggled.insert(viewGetImage(0));
    if (g_toggled.size() < 2 && ++g_ticks < 200) return;
    ::KillTimer(nullptr, timer);
    winSetKeyDown(VK_ESCAPE, true);
}

// "&Toggle" shows the result and Source 2 by turns until Escape; Cancel
// right after it is ignored, as after an alignment. The record's sampling
// of 0.33, which no entry holds, comes back as 0.4.
TEST_F(AlignImages, ToggleShowsResultAndSource2UntilEscape) {
    queuePairs();
    g_toggled.clear();
    g_ticks = 0;
    Drive drive{[&](HWND dialog) {
        press(dialog, kAlignRunButton);
        ::Sleep(1100);
        ::SetTimer(nullptr, 0, 30, &watchToggle);
        press(dialog, kAlignToggleButton);
        winSetKeyDown(VK_ESCAPE, false);
        press(dialog, IDCANCEL);
        ::Sleep(1100);
        return IDOK;
    }};
    EXPECT_EQ(run(drive), IDOK) << "the Cancel right after the toggle did nothing";
    EXPECT_EQ(g_toggled.size(), 2u);
    EXPECT_EQ(g_toggled.count(second), 1u);
    EXPECT_EQ(double(record.dSampling), 0.4) << "the 0.33 the record came with";
    EXPECT_EQ(differences(destination), 0);
}

}  // namespace align_images_dialog_test
