// The "Transform Image" dialog driven as a user drives it: what it offers
// at opening, the mode fields, the preview while editing and the result on
// OK, the blinking comparison and the Escape that ends it, and the
// alignment's answers.
#include <afx/commdlg.h>
#include <kpx/buffers.h>
#include <pixutil/affine.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace affine_dialog_test {

constexpr int kModeBox = 1199, kField1 = 1201, kField2 = 1204, kInterpolationBox = 1210, kDetails = 1214;
constexpr int kMarginX = 1206;
constexpr int kBlend = 1215, kToggle = 1216, kAlign = 1217, kLeft = 1340, kInteractive = 1339, kSizeText = 1209;

using pixtest::bytesOf;

struct Drive {
    std::function<int(HWND)> steps;
};

int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

void command(HWND dialog, int id, UINT code)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void pick(HWND dialog, int box, int index)
{
    SendDlgItemMessage(dialog, box, CB_SETCURSEL, WPARAM(index), 0);
    command(dialog, box, CBN_SELCHANGE);
}

std::string textOf(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

bool visible(HWND dialog, int id) { return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; }

std::vector<std::string> messages;
int answerMessage(HWND, LPCSTR text, LPCSTR, UINT, void*)
{
    messages.emplace_back(text);
    return IDOK;
}

class TransformImageDialog : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        source = pixtest::makeImage(30, 20, 1, KPX_TYPE_MONO, [](int x, int y) { return (x * 7 + y * 11) % 256; });
        destination = imgAlloc(4, 4, 1);
        messages.clear();
        winSetMessageBoxHandler(&answerMessage, nullptr);
    }
    void TearDown() override
    {
        winSetModalDialogHandler(nullptr, nullptr);
        winSetMessageBoxHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    DWORD run(const std::function<int(HWND)>& steps, tagBMPX_AFFINTRAFO* trafo, WORD reference = KPX_NO_BUFFER)
    {
        Drive drive{steps};
        winSetModalDialogHandler(&driveDialog, &drive);
        return bmpxAffinTransformImageDlg(source, destination, reference, trafo);
    }
    WORD source = KPX_NO_BUFFER, destination = KPX_NO_BUFFER;
};

// Typing 30 into the rotation and picking Bicubic: OK gives what the
// transformation gives with that record; the edits preview without
// interpolation; the next opening offers the confirmed mode and None.
TEST_F(TransformImageDialog, RotationTypedAndBicubicPickedGiveTheTransformedImage)
{
    tagBMPX_AFFINTRAFO trafo;
    bmpxInitAffinTrafo(&trafo);
    trafo.interpolation = BMPX_AFFIN_BICUBIC;
    trafo.flags = BMPX_AFFIN_BLEND;
    std::string sizeShown;
    const DWORD result = run(
        [&](HWND dialog) {
            EXPECT_EQ(SendDlgItemMessage(dialog, kModeBox, CB_GETCURSEL, 0, 0), 1);  // Rotation
            EXPECT_EQ(SendDlgItemMessage(dialog, kInterpolationBox, CB_GETCURSEL, 0, 0), 0);
            EXPECT_TRUE(visible(dialog, kLeft));
            EXPECT_TRUE(visible(dialog, kInteractive));
            EXPECT_FALSE(visible(dialog, kField2));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDetails)));  // no Source 2
            SetDlgItemText(dialog, kField1, "30");
            SetDlgItemText(dialog, kMarginX, "-2");
            sizeShown = textOf(dialog, kSizeText);
            pick(dialog, kInterpolationBox, 2);
            return IDOK;
        },
        &trafo);
    ASSERT_EQ(result, 1u);
    EXPECT_EQ(trafo.rotation, 30.0);
    EXPECT_EQ(trafo.marginX, -2);
    EXPECT_EQ(trafo.interpolation, DWORD(BMPX_AFFIN_BICUBIC));
    EXPECT_EQ(trafo.flags & BMPX_AFFIN_BLEND, 0u);
    const WORD expected = imgAlloc(4, 4, 1);
    ASSERT_EQ(bmpxAffinTransformImage(source, expected, KPX_NO_BUFFER, &trafo), 1u);
    EXPECT_EQ(bytesOf(destination), bytesOf(expected));
    WORD w = 0, h = 0;
    bmpGetDimension(expected, &w, &h);
    EXPECT_EQ(sizeShown, std::to_string(w) + "x" + std::to_string(h));
    EXPECT_EQ(imgGetInstance(destination), imgGetInstance(source) + 1);

    // The shear mode hides the rotation's own controls and shows both fields.
    const DWORD again = run(
        [&](HWND dialog) {
            EXPECT_EQ(SendDlgItemMessage(dialog, kModeBox, CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(SendDlgItemMessage(dialog, kInterpolationBox, CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(textOf(dialog, kField1), "30");
            pick(dialog, kModeBox, 0);
            EXPECT_FALSE(visible(dialog, kLeft));
            EXPECT_FALSE(visible(dialog, kInteractive));
            EXPECT_TRUE(visible(dialog, kField2));
            return IDCANCEL;
        },
        &trafo);
    EXPECT_EQ(again, 2u);
}

// With a matching Source 2 the alignment area opens as the record asks;
// Escape ends the blinking, and the Cancel that follows within 3000 ms
// does not close the dialog. Align starts the alignment, whose pattern
// rectangle Escape cancels: the record stays.
TEST_F(TransformImageDialog, BlinkingEndsWithEscapeWhichThenDoesNotCancel)
{
    const WORD reference = pixtest::makeImage(30, 20, 1, KPX_TYPE_MONO, [](int x, int) { return x; });
    tagBMPX_AFFINTRAFO trafo;
    bmpxInitAffinTrafo(&trafo);
    trafo.flags = BMPX_AFFIN_SHOW_ALIGNMENT;
    const DWORD result = run(
        [&](HWND dialog) {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kDetails)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kToggle)));
            winSetKeyDown(VK_ESCAPE, true);
            command(dialog, kToggle, BN_CLICKED);
            winSetKeyDown(VK_ESCAPE, false);
            command(dialog, IDCANCEL, BN_CLICKED);  // ignored: the blinking just ended
            PostMessage(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessage(dialog, WM_KEYUP, VK_ESCAPE, 0);
            command(dialog, kAlign, BN_CLICKED);
            MSG escape{};
            EXPECT_FALSE(PeekMessage(&escape, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "no rectangle was asked for";
            EXPECT_TRUE(PeekMessage(&escape, nullptr, WM_KEYUP, WM_KEYUP, PM_REMOVE));
            EXPECT_TRUE(messages.empty());
            CheckDlgButton(dialog, kBlend, BST_CHECKED);
            command(dialog, kBlend, BN_CLICKED);
            return IDOK;
        },
        &trafo, reference);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(trafo.flags & BMPX_AFFIN_BLEND, DWORD(BMPX_AFFIN_BLEND));
    EXPECT_EQ(trafo.translationX, 0.0) << "the cancelled alignment";
    EXPECT_EQ(trafo.translationY, 0.0);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(bmpReadPixel(destination, x, 5, 1), (bmpReadPixel(source, x, 5, 1) + x + 1) / 2) << x;

    // A rotated preview no longer matches Source 2 in size.
    messages.clear();
    trafo.rotation = 90;
    run(
        [&](HWND dialog) {
            command(dialog, kAlign, BN_CLICKED);
            return IDCANCEL;
        },
        &trafo, reference);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The transformed image and the iamge in Source 2 have different dimensions.");
}

// "Fil&l Color..." on a colour image: a colour typed into the colour
// dialog (red 0x65, green 0x43, blue 0x21) becomes the fill on OK, stored
// blue first as the fill value is; Cancel keeps the fill as it was.
TEST_F(TransformImageDialog, FillColourIsChosenInTheColourDialog)
{
    source = pixtest::makeImage(20, 10, 3, KPX_TYPE_RGB, [](int x, int y) { return x * 9 + y * 700; });
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        tagBMPX_AFFINTRAFO trafo;
        bmpxInitAffinTrafo(&trafo);
        trafo.fillValue = 0x123456;  // blue 0x56 first
        trafo.marginX = 2;
        bool asked = false;
        HWND transform = nullptr;
        const DWORD result = run(
            [&](HWND dialog) {
                if (transform == nullptr) {
                    transform = dialog;
                    command(dialog, 1194, BN_CLICKED);
                    return IDOK;
                }
                asked = true;
                SetDlgItemInt(dialog, COLOR_RED, 0x65, FALSE);
                SetDlgItemInt(dialog, COLOR_GREEN, 0x43, FALSE);
                SetDlgItemInt(dialog, COLOR_BLUE, 0x21, FALSE);
                return answer;  // the colour dialog
            },
            &trafo);
        EXPECT_TRUE(asked);
        ASSERT_EQ(result, 1u);
        const DWORD fill = answer == IDOK ? 0x654321u : 0x123456u;
        EXPECT_EQ(trafo.fillValue, fill);
        EXPECT_EQ(bmpReadPixel(destination, 0, 0, 1), fill);
    }
}

TEST_F(TransformImageDialog, RefusesToStartWithoutSourceOrDestination)
{
    EXPECT_EQ(bmpxAffinTransformImageDlg(200, destination, KPX_NO_BUFFER, nullptr), 0u);
    EXPECT_EQ(bmpxAffinTransformImageDlg(source, 0xFFFF, KPX_NO_BUFFER, nullptr), 0u);
}

}  // namespace affine_dialog_test
