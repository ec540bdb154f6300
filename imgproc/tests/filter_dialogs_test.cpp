// The filters' dialogs run modally and driven inside their modal loop: the
// image follows every field change (typed or stepped with the keys), OK
// keeps the preview and saves the set, Cancel undoes both, a second filter
// dialog is refused while one runs; the gamma dialogs' previews.
#include "filter_dialog.h"
#include "filter_dialog_resource.h"
#include "imgproc_fixture.h"

#include <imgproc/filters.h>
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/filters.h>
#include <win/modal_answers.h>
#include <zylutil/numeric_fields.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using imgproctest::greyImage;
using imgproctest::greyValues;
using imgproctest::ScopedImage;

// Opens the filter and gamma dialogs through their entry functions and checks the image, the saved
// set and the returned code. A ScopedDriver installs a handler for modal dialogs, and the dialog
// call then reaches the test's lambda through it. The lambda changes fields and buttons, compares
// the image with a reference and returns the button to press. The driver has to be built before
// the dialog call and outlive it, as its destructor removes the handler. References are computed
// from fresh copies of the starting pixels, since the dialog's own image already holds a preview.
constexpr int kSide = 12;

// A 12 × 12 grey image with varied values (a pattern with single spikes).
std::vector<uint32_t> patternValues()
{
    std::vector<uint32_t> v(kSide * kSide);
    // The modulo keeps the base at 199 or less, so with the spike of 55 a value reaches 254 at
    // most and fits one byte. For i = 17 this gives (629 + 11) % 200 + 55 = 95.
    for (int i = 0; i < kSide * kSide; ++i)
        v[size_t(i)] = uint32_t((i * 37 + (i / kSide) * 11) % 200 + (i % 17 == 0 ? 55 : 0));
    return v;
}

// Runs the dialog with `drive` called inside it; `drive` returns the button
// to press.
struct DialogDriver {
    std::function<int(HWND)> drive;
    // Tells a dialog that ran from one that returned without calling drive, in which case the
    // expectations inside the lambda would be skipped unnoticed.
    bool shown = false;
};

// The context is the DialogDriver of the ScopedDriver that installed this handler. If
// ORVANTIX_KEEP_TEST_FILES is set, to whatever value, a picture of the dialog is also saved; it is
// taken after drive, so it shows the fields as the test left them.
int driveDialog(HWND dialog, void* context)
{
    auto* d = static_cast<DialogDriver*>(context);
    d->shown = true;
    const int button = d->drive(dialog);
    if (const char* keep = std::getenv("ORVANTIX_KEEP_TEST_FILES"); keep != nullptr) {
        char caption[64] = "";
        GetWindowText(dialog, caption, sizeof caption);
        // The caption names the file, so "Rank Filter - kept" becomes Rank_Filter_-_kept.png in
        // the working directory, and dialogs with equal captions share one file.
        std::string file = std::string(caption) + ".png";
        for (char& ch : file)
            if (ch == ' ') ch = '_';
        winRenderWindowToImage(dialog, (std::filesystem::current_path() / file).string().c_str());
    }
    return button;
}

// The handler is given the address of the member driver, so the object must stay in place until
// the dialog has returned. Two of them must not overlap, because the destructor clears the handler
// and does not bring back an earlier one.
struct ScopedDriver {
    DialogDriver driver;
    explicit ScopedDriver(std::function<int(HWND)> drive) : driver{std::move(drive)} {
        winSetModalDialogHandler(driveDialog, &driver);
    }
    ~ScopedDriver() { winSetModalDialogHandler(nullptr, nullptr); }
};

// SetWindowText makes an edit control notify its parent, so the dialog reacts as it does to
// typing, but once for the whole text. A failed ASSERT_NE leaves only this helper; the calling
// test goes on.
void typeInto(HWND dialog, int id, const char* text)
{
    HWND field = GetDlgItem(dialog, id);
    ASSERT_NE(field, nullptr) << id;
    SetWindowText(field, text);
}

// SendMessage hands the key straight to the field and returns when it has been handled, so the
// test needs neither the focus nor a message loop before it looks at the result.
void pressKey(HWND dialog, int id, WPARAM key)
{
    HWND field = GetDlgItem(dialog, id);
    ASSERT_NE(field, nullptr) << id;
    SendMessage(field, WM_KEYDOWN, key, 0);
}

// BM_CLICK changes a check box and also notifies the dialog. CheckDlgButton would set the mark
// without the notification, and the preview would not follow.
void click(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    SendMessage(button, BM_CLICK, 0, 0);
}

std::string textOf(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The rank filter's result on the original pattern, through the engine.
std::vector<uint32_t> rankReference(double size, double order)
{
    // The dialog's units are converted for the engine: a size of 3 becomes 1.5 and an order of 50
    // becomes 0.5.
    ScopedImage source(greyImage(kSide, kSide, 1, patternValues()));
    ScopedImage out(imgAlloc(kSide, kSide, 1));
    EXPECT_TRUE(fltRank(source, out, size * 0.5, order * 0.01, 1, 0, KPX_NO_BUFFER));
    return greyValues(out, kSide, kSide, 1);
}

// Copies the record out before handing it back to the descriptor's free entry. A set that cannot
// be loaded gives a record of zeros, so the caller's comparison fails instead of reading through a
// null pointer.
RANK_PARAM storedRank(const char* name)
{
    MILLFN_DESC rank;
    millfnSetRank(&rank);
    void* record = rank.load(name);
    RANK_PARAM r{};
    if (record != nullptr)
        std::memcpy(&r, record, sizeof r);
    rank.free(&record);
    return r;
}

TEST(FilterDialogs, RankPreviewFollowsTypedAndSteppedFieldsAndOkKeepsIt)
{
    ScopedImage image(greyImage(kSide, kSide, 1, patternValues()));
    MILLFN_DESC rank;
    millfnSetRank(&rank);
    ScopedDriver run([&](HWND dialog) {
        // This test saves no set beforehand, so the fields open with the defaults.
        EXPECT_EQ(textOf(dialog, IDC_RANK_SIZE), "3");
        EXPECT_EQ(textOf(dialog, IDC_RANK_ORDER), "50");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FILTER_PREVIEW), UINT(BST_CHECKED));
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(3, 50)) << "the first preview: the median";
        typeInto(dialog, IDC_RANK_ORDER, "0");
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(3, 0)) << "typed: the minimum";
        pressKey(dialog, IDC_RANK_SIZE, VK_PRIOR);  // 3 + 2
        EXPECT_EQ(textOf(dialog, IDC_RANK_SIZE), "5");
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(5, 0));
        // The three keys take the order from 0 to 11: Page Down has no effect at the lower end,
        // then Page Up and Up together add 11. If the value dropped below 0 first, the sum would
        // fall short.
        pressKey(dialog, IDC_RANK_ORDER, VK_NEXT);  // stays at the minimum
        pressKey(dialog, IDC_RANK_ORDER, VK_PRIOR);
        pressKey(dialog, IDC_RANK_ORDER, VK_UP);
        EXPECT_EQ(textOf(dialog, IDC_RANK_ORDER), "11");
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(5, 11));
        typeInto(dialog, IDC_RANK_SIZE, "99");  // out of range: nothing changes
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(5, 11));
        return IDOK;
    });
    EXPECT_EQ(rank.dialog("fivepoint", image, 0), IDOK);
    EXPECT_TRUE(run.driver.shown);
    EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(5, 11)) << "OK keeps the preview";
    // The saved size is 5, the last valid one, although 99 was typed last.
    const RANK_PARAM stored = storedRank("fivepoint");
    EXPECT_EQ(stored.dSize, 5.0);
    EXPECT_EQ(stored.dOrder, 11.0);
    EXPECT_EQ(imgproc::fltDialogContext(), nullptr);
}

TEST(FilterDialogs, CancelLeavesTheImageAndTheSetAsTheyWere)
{
    ScopedImage image(greyImage(kSide, kSide, 1, patternValues()));
    // 7 and 30 differ from the defaults 3 and 50, which shows that the fields come from the saved
    // set. The 24 is the record's own size.
    const RANK_PARAM before{FLT_MAGIC_RANK, 24, 7.0, 30.0};
    ASSERT_TRUE(imgproc::fltSaveRecord(&before, "kept", imgproc::fltBuildRankDesc));
    MILLFN_DESC rank;
    millfnSetRank(&rank);
    ScopedDriver run([&](HWND dialog) {
        char caption[64] = "";
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Rank Filter - kept");
        EXPECT_EQ(textOf(dialog, IDC_RANK_SIZE), "7");
        // The preview has to change here, or the unchanged image after Cancel would prove nothing.
        typeInto(dialog, IDC_RANK_SIZE, "3");
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), rankReference(3, 30));
        return IDCANCEL;
    });
    EXPECT_EQ(rank.dialog("kept", image, 0), IDCANCEL);
    EXPECT_EQ(greyValues(image, kSide, kSide, 1), patternValues());
    EXPECT_EQ(storedRank("kept").dSize, 7.0);
}

TEST(FilterDialogs, ExecuteButtonAndTheSecondDialogIsRefused)
{
    ScopedImage image(greyImage(kSide, kSide, 1, patternValues()));
    MILLFN_DESC sigma, rank;
    millfnSetSigma(&sigma);
    millfnSetRank(&rank);
    // The last argument decides whether the Execute button is offered: 0 hides it, 1 shows it.
    for (DWORD offer : {0u, 1u}) {
        ScopedDriver run([&](HWND dialog) {
            HWND execute = GetDlgItem(dialog, IDC_FILTER_EXECUTE);
            EXPECT_EQ(IsWindowVisible(execute) != FALSE, offer != 0);
            EXPECT_TRUE(IsWindowEnabled(execute));
            EXPECT_NE(imgproc::fltDialogContext(), nullptr);
            // A refusal returns 0, which is neither IDOK nor IDCANCEL. If the inner dialog did
            // open, this same lambda would be called again without end.
            EXPECT_EQ(rank.dialog(nullptr, image, 0), 0) << "one filter dialog at a time";
            EXPECT_EQ(sigma.dialog(nullptr, image, 0), 0);
            return offer != 0 ? IDC_FILTER_EXECUTE : IDOK;
        });
        // Execute is reported as 7, not as the button's control id.
        EXPECT_EQ(sigma.dialog("", image, offer), offer != 0 ? 7 : IDOK);
    }
    // Saved to the default set, which the load entry reads without a name.
    void* record = sigma.load(nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<SIGMA_PARAM*>(record)->dSize, 3.0);
    sigma.free(&record);
}

TEST(FilterDialogs, UnsuitableImageRunsWithoutPreviewOrExecute)
{
    ScopedImage image(imgAlloc(4, 4, 1));
    // Frees the image but keeps the buffer number, so the dialog gets a valid number whose type is
    // 0.
    bmpFree(image);  // no image in the buffer
    MILLFN_DESC dce;
    millfnSetDCE(&dce);
    ScopedDriver run([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FILTER_EXECUTE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FILTER_PREVIEW)));
        // Typing with no image must not start a preview; the type is checked again after the
        // dialog to show that the buffer stayed empty.
        typeInto(dialog, IDC_DCE_HF, "40");
        return IDCANCEL;
    });
    EXPECT_EQ(dce.dialog(nullptr, image, 1), IDCANCEL);
    EXPECT_EQ(bmpGetType(image), 0);
}

TEST(FilterDialogs, DceCheckBoxesAndFieldsDriveThePreview)
{
    std::vector<uint32_t> ramp(kSide * kSide);
    // The values run from 60 to 60 + 55 + 33 = 148, which leaves room at both ends for the filter
    // to stretch them.
    for (int i = 0; i < kSide * kSide; ++i)
        ramp[size_t(i)] = uint32_t(60 + (i % kSide) * 5 + (i / kSide) * 3);
    ScopedImage image(greyImage(kSide, kSide, 1, ramp));
    MILLFN_DESC dce;
    millfnSetDCE(&dce);
    // The reference: the execute entry on the original with the record.
    auto reference = [&](const DCE_PARAM& r) {
        ScopedImage source(greyImage(kSide, kSide, 1, ramp));
        ScopedImage out(imgAlloc(kSide, kSide, 1));
        EXPECT_EQ(dce.execute(source, out, &r, 0), 1);
        return greyValues(out, kSide, kSide, 1);
    };
    // The record the dialog should hold at each moment. It is updated beside every input and
    // compared with the saved set at the end, byte for byte, header words included.
    DCE_PARAM expected{FLT_MAGIC_DCE, 40, 80.0, 0.05, 20.0, 0, 0};
    ScopedDriver run([&](HWND dialog) {
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), reference(expected));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_DCE_SOFT), UINT(BST_UNCHECKED));
        click(dialog, IDC_DCE_SOFT);
        expected.uSoft = 5;
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), reference(expected));
        // Three inputs are made before the next comparison, so the preview must combine them all
        // and not just follow the latest one.
        click(dialog, IDC_DCE_QUALITY);
        expected.uQu = 4;
        pressKey(dialog, IDC_DCE_OF, VK_DOWN);  // 0.05 - 0.05: no clipping
        expected.dOF = 0.0;
        typeInto(dialog, IDC_DCE_HF, "30");
        expected.dHF = 30.0;
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), reference(expected));
        // The preview switched off shows the original; on again, the result.
        click(dialog, IDC_FILTER_PREVIEW);
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), ramp);
        click(dialog, IDC_FILTER_PREVIEW);
        EXPECT_EQ(greyValues(image, kSide, kSide, 1), reference(expected));
        return IDOK;
    });
    EXPECT_EQ(dce.dialog("soft", image, 0), IDOK);
    void* stored = dce.load("soft");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::memcmp(stored, &expected, sizeof expected), 0);
    dce.free(&stored);
}

TEST(GammaDialogs, GreyPreviewIsTheAnimatedTableAndTheImageStays)
{
    ScopedImage image(greyImage(kSide, kSide, 1, patternValues()));
    // The call returns the previous state, so it both sets a known start and remembers what to put
    // back. The same call after the dialog checks that FALSE was restored and then returns to the
    // remembered state.
    const BOOL animatedBefore = dspSetAnimateLUT(FALSE);
    ScopedDriver run([&](HWND dialog) {
        EXPECT_EQ(textOf(dialog, IDC_GAMMA_FIRST), "1");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_GAMMA_PIXELS), UINT(BST_CHECKED));
        typeInto(dialog, IDC_GAMMA_FIRST, "2");
        BYTE table[256 * 3];
        // The table has three bytes an entry, so 64 * 3 is the first byte of entry 64: 255 × (64 /
        // 255)^(1/2) = 127.75, rounded to 128.
        dspGetDisplayLUT(0, 256, table);
        EXPECT_EQ(table[64 * 3], 128) << "gamma 2 maps 64 to 128";
        pressKey(dialog, IDC_GAMMA_FIRST, VK_NEXT);  // 2 - 1
        dspGetDisplayLUT(0, 256, table);
        EXPECT_EQ(table[64 * 3], 64);
        pressKey(dialog, IDC_GAMMA_FIRST, VK_UP);
        EXPECT_EQ(textOf(dialog, IDC_GAMMA_FIRST), "1.01");
        // These last two inputs are what OK saves; the run after the dialog reads them back under
        // the name "half".
        typeInto(dialog, IDC_GAMMA_FIRST, "0.5");
        click(dialog, IDC_GAMMA_TABLE);
        return IDOK;
    });
    EXPECT_EQ(gamma_Define(image, "half", 2), 7) << "flag 2: OK asks the caller to apply";
    EXPECT_EQ(dspSetAnimateLUT(animatedBefore), FALSE) << "the animation state is restored";
    EXPECT_EQ(greyValues(image, kSide, kSide, 1), patternValues()) << "a grey image is only previewed";
    // The saved set: table mode, gamma 0.5.
    ScopedImage shown(imgAlloc(1, 1, 1));
    ASSERT_EQ(gamma_Execute(image, shown, "half", 0), 1);
    EXPECT_EQ(bmpGetType(shown), 1536);
}

TEST(GammaDialogs, ColourPreviewOnTheImageUndoneOnCancel)
{
    ScopedImage image(imgAlloc(2, 1, 3));
    const BYTE rgb[] = {64, 128, 200, 10, 20, 30};
    bmpWriteRow(image, 0, 0, 2, rgb, 1);
    auto pixels = [&] {
        std::vector<BYTE> v(6);
        bmpReadRow(image, 0, 0, 2, v.data(), 1);
        return v;
    };
    // Adding 0.5 before the cast rounds to the nearest byte: g(200, 0.5) is 156.86 + 0.5, cut to
    // 157.
    auto g = [](double v, double gamma) { return BYTE(255.0 * std::pow(v / 255.0, 1.0 / gamma) + 0.5); };
    // Cancel comes first because it leaves the pixels and the gammas as they were. After OK the
    // image is changed, and the check for gamma 1 at the start of a round would fail.
    for (int answer : {IDCANCEL, IDOK}) {
        ScopedDriver run([&](HWND dialog) {
            EXPECT_EQ(pixels(), std::vector<BYTE>(rgb, rgb + 6)) << "gamma 1 everywhere";
            typeInto(dialog, IDC_GAMMA_FIRST, "2");
            // The fields have consecutive ids in the order red, green, blue. Green is left at 1,
            // so its byte must stay 128.
            typeInto(dialog, IDC_GAMMA_FIRST + 2, "0.5");
            const std::vector<BYTE> got = pixels();
            EXPECT_EQ(got[0], g(64, 2.0)) << "the first gamma on red";
            EXPECT_EQ(got[1], 128);
            EXPECT_EQ(got[2], g(200, 0.5));
            return answer;
        });
        EXPECT_EQ(gamma_DefineRGB(image, "rgb", 0), answer);
        if (answer == IDCANCEL)
            EXPECT_EQ(pixels(), std::vector<BYTE>(rgb, rgb + 6));
        else
            EXPECT_EQ(pixels()[0], g(64, 2.0));
    }
}

}  // namespace
