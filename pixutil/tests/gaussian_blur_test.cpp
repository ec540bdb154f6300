// The Gaussian blur dialog driven as a user drives it: the preview of the
// central quarter, values that compute nothing while preview is off, OK,
// Cancel and "E&xecute", the parameters in the profile (read back with
// crudini) and the refusals of a destination of another size and of a
// computation without region registers.
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <orvtest/orvtest.h>
#include <pixutil/gaussian_blur.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>
#include <zylutil/profile.h>
#include <zylvtk/zylvtk.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gaussian_blur_dialog.h"
#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace gaussian_blur_test {

constexpr int kStandardDeviation = 1437, kRadius = 1439, kPreview = 8361, kExecute = 1605;

using pixtest::bytesOf;

// What the test does in the running dialog; the button to end it with.
struct Drive {
    std::function<int(HWND)> steps;
};

int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

// Types a value into a numeric field as the keyboard would.
void typeInto(HWND dialog, int field, const char* text) { SetDlgItemText(dialog, field, text); }

void click(HWND dialog, int button)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void clickPreview(HWND dialog)
{
    CheckDlgButton(dialog, kPreview, IsDlgButtonChecked(dialog, kPreview) ? BST_UNCHECKED : BST_CHECKED);
    click(dialog, kPreview);
}

std::string textOf(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The profile value as crudini reads it from the user profile.
std::string storedParameters()
{
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto read = orvtest::runTool("crudini", {"--get", profile, "System", "GaussianBlur"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    std::string value = read.out;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

class GaussianBlurDialog : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        source = pixtest::makeImage(40, 24, 1, KPX_TYPE_MONO, [](int x, int y) { return (x * 37 + y * 91) % 256; });
        destination = imgAlloc(40, 24, 1);
    }
    void TearDown() override
    {
        winSetModalDialogHandler(nullptr, nullptr);
        winSetMessageBoxHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }

    // The source blurred directly, region `selector` (0: the whole image)
    // into the same region of a fresh copy of the source.
    std::string expectedBlur(double sigma, double radius, WORD selector = 0)
    {
        const WORD copy = imgAlloc(4, 4, 1);
        EXPECT_TRUE(imgCopy(source, copy));
        EXPECT_EQ(zvtkGaussianBlur(selector | source, selector | copy, &sigma, &radius, -1, -1), 1);
        const std::string bytes = bytesOf(copy);
        imgFree(copy);
        return bytes;
    }

    // The standard deviation and radius a new dialog shows, closed by Cancel.
    std::vector<std::string> fieldsAtStart()
    {
        std::vector<std::string> shown;
        Drive look{[&](HWND dialog) {
            shown = {textOf(dialog, kStandardDeviation), textOf(dialog, kRadius)};
            return IDCANCEL;
        }};
        winSetModalDialogHandler(&driveDialog, &look);
        EXPECT_EQ(bmpxGaussianBlur(source, destination, 0, 0), IDCANCEL);
        return shown;
    }

    WORD source = KPX_NO_BUFFER, destination = KPX_NO_BUFFER;
};

TEST_F(GaussianBlurDialog, ExecuteBlursIntoTheDestinationAndKeepsTheParameters)
{
    Drive drive{[](HWND dialog) {
        typeInto(dialog, kStandardDeviation, "1.5");
        typeInto(dialog, kRadius, "4");
        return kExecute;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    ASSERT_EQ(bmpxGaussianBlur(source, destination, 0, 0), kExecute);
    EXPECT_EQ(bytesOf(destination), expectedBlur(1.5, 4));
    EXPECT_EQ(opGetDisplay(), destination) << "the destination is displayed";
    EXPECT_EQ(storedParameters(), "0, 4.000000, 1.500000") << "mode, radius, standard deviation";

    // The next dialog starts with them.
    EXPECT_EQ(fieldsAtStart(), (std::vector<std::string>{"1.5", "4"}));
}

TEST_F(GaussianBlurDialog, OkKeepsTheParametersAndChangesNoImageAndCancelKeepsNothing)
{
    const std::string before = bytesOf(destination), sourceBefore = bytesOf(source);
    Drive cancel{[](HWND dialog) {
        typeInto(dialog, kStandardDeviation, "3");
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &cancel);
    EXPECT_EQ(bmpxGaussianBlur(source, destination, 0, 0), IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(orvtest::homeDir() / "orvantix.ini") &&
                 orvtest::readFile(orvtest::homeDir() / "orvantix.ini").find("GaussianBlur") != std::string::npos)
        << "Cancel stores nothing";

    Drive ok{[](HWND dialog) {
        typeInto(dialog, kRadius, "2.5");
        clickPreview(dialog);
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &ok);
    EXPECT_EQ(bmpxGaussianBlur(source, destination, 0, 0), IDOK);
    EXPECT_EQ(storedParameters(), "0, 2.500000, 2.000000");
    EXPECT_EQ(bytesOf(destination), before);
    EXPECT_EQ(bytesOf(source), sourceBefore);
}

TEST_F(GaussianBlurDialog, PreviewShowsTheCentralQuarterAndNothingWhileOff)
{
    std::string whileOff, afterTick, afterChange;
    Drive drive{[&](HWND dialog) {
        typeInto(dialog, kStandardDeviation, "3");
        whileOff = bytesOf(opGetDisplay());
        clickPreview(dialog);
        afterTick = bytesOf(opGetDisplay());
        typeInto(dialog, kRadius, "5");
        afterChange = bytesOf(opGetDisplay());
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    ASSERT_EQ(bmpxGaussianBlur(source, destination, 0, 0), IDCANCEL);
    EXPECT_EQ(whileOff, bytesOf(source)) << "with preview off a changed value computes nothing";
    // Ticking "Preview" without a region of interest previews (10, 6) to
    // (30, 18): the central part.
    const WORD centre = pixtest::region(10, 6, 30, 18);
    EXPECT_EQ(afterTick, expectedBlur(3, 1.5, centre));
    EXPECT_EQ(afterChange, expectedBlur(3, 5, centre));
    EXPECT_NE(afterTick, bytesOf(source));
}

TEST_F(GaussianBlurDialog, AnUnreadableProfileValueGivesTheDefaults)
{
    appWriteProfileString("System", "GaussianBlur", "7; wide", appProfileSelector(1), nullptr);
    EXPECT_EQ(fieldsAtStart(), (std::vector<std::string>{"2", "1.5"}));
}

TEST_F(GaussianBlurDialog, ExecuteIntoADestinationOfAnotherSizeIsRefusedWithAMessage)
{
    const WORD smaller = imgAlloc(20, 24, 1);
    const std::string before = bytesOf(smaller);
    std::vector<std::string> messages;
    winSetMessageBoxHandler(
        [](HWND, LPCSTR text, LPCSTR, UINT, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(text);
            return IDOK;
        },
        &messages);
    bool stillOpen = false;
    Drive drive{[&](HWND dialog) {
        click(dialog, kExecute);
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    EXPECT_EQ(bmpxGaussianBlur(source, smaller, 0, 0), IDCANCEL);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("differs in size"), std::string::npos) << messages[0];
    EXPECT_TRUE(stillOpen) << "the dialog stays for another choice";
    EXPECT_EQ(bytesOf(smaller), before);

    // A region of the destination of the source's size is taken.
    const WORD fitting = pixtest::region(0, 0, 39, 23);
    messages.clear();
    Drive execute{[](HWND) { return kExecute; }};
    winSetModalDialogHandler(&driveDialog, &execute);
    const WORD big = imgAlloc(50, 30, 1);
    EXPECT_EQ(bmpxGaussianBlur(source, WORD(fitting | big), 0, 0), kExecute);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GaussianBlurDialog, ComputeOrPreviewReportsWhatItCouldNotCompute)
{
    pixutil::CBmpxGaussianBlurDlg dialog;
    ASSERT_TRUE(dialog.HasPreviewBuffer());
    ASSERT_TRUE(dialog.IsBound());

    const WORD other = imgAlloc(41, 24, 1);
    dialog.SetBuffers(source, other);
    EXPECT_EQ(dialog.ComputeOrPreview(FALSE), 0) << "a destination of another size";

    dialog.SetBuffers(source, destination);
    std::vector<WORD> taken;
    for (WORD selector; (selector = imroiAlloc(0, 0)) != 0;) taken.push_back(selector);
    const std::string before = bytesOf(destination);
    EXPECT_EQ(dialog.ComputeOrPreview(FALSE), 0) << "no region registers to be had";
    EXPECT_EQ(bytesOf(destination), before);
    imroiFree(taken.back());
    EXPECT_EQ(dialog.ComputeOrPreview(FALSE), 0) << "one register is not two";
    imroiFree(taken[taken.size() - 2]);
    EXPECT_EQ(dialog.ComputeOrPreview(FALSE), 1);
    EXPECT_EQ(bytesOf(destination), expectedBlur(2, 1.5));
    EXPECT_EQ(dialog.ComputeOrPreview(TRUE), 0) << "preview is off";
}

}  // namespace gaussian_blur_test
