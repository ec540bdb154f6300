// The colour dialog's own window: the start colour in the red, green and
// blue fields, a click on a basic colour taking it, the custom colours kept
// for the process, the hook hearing the start with the dialog's record,
// and Cancel keeping the start colour.
#include <afx/commdlg.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace colour_dialog_test {

std::function<int(HWND)> g_steps;
int answer(HWND dialog, void*) { return g_steps(dialog); }

std::string fields(HWND dialog) {
    auto value = [&](int id) {
        char text[16] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return std::string(text);
    };
    return value(COLOR_RED) + "," + value(COLOR_GREEN) + "," + value(COLOR_BLUE);
}

CHOOSECOLOR* g_hookRecord = nullptr;
UINT_PTR CALLBACK hook(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) g_hookRecord = reinterpret_cast<CHOOSECOLOR*>(lParam);
    return 0;
}

struct ColourDialogWindow : ::testing::Test {
    void TearDown() override { winSetModalDialogHandler(nullptr, nullptr); }
};

TEST_F(ColourDialogWindow, ClickedBasicColourAddedToTheCustomOnesAndTakenByOk) {
    std::string start;
    g_steps = [&](HWND dialog) {
        start = fields(dialog);
        // The last basic colour (bottom right: white), clicked where it is drawn.
        RECT area{};
        GetWindowRect(GetDlgItem(dialog, COLOR_BOX1), &area);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
        SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(area.right - 3, area.bottom - 3));
        SetDlgItemInt(dialog, COLOR_BLUE, 7, FALSE);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COLOR_ADD, BN_CLICKED), 0);
        EXPECT_TRUE(winRenderWindowToImage(dialog, (orvtest::tempDir() / "colour.png").string().c_str()));
        return IDOK;
    };
    winSetModalDialogHandler(&answer, nullptr);
    CColorDialog dialog(RGB(1, 2, 3), CC_FULLOPEN | CC_ENABLEHOOK);
    dialog.m_cc.lpfnHook = &hook;
    g_hookRecord = nullptr;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(start, "1,2,3");
    EXPECT_EQ(g_hookRecord, &dialog.m_cc);
    EXPECT_EQ(dialog.GetColor(), RGB(255, 255, 7));
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(255, 255, 7)) << "kept for the process";
}

TEST_F(ColourDialogWindow, CancelKeepsTheStartColour) {
    g_steps = [](HWND dialog) {
        SetDlgItemInt(dialog, COLOR_RED, 200, FALSE);
        return IDCANCEL;
    };
    winSetModalDialogHandler(&answer, nullptr);
    CColorDialog dialog(RGB(4, 5, 6));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetColor(), RGB(4, 5, 6));
}

}  // namespace colour_dialog_test
