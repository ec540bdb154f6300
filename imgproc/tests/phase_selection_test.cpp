// The phase selection dialog, answered inside its modal loop.
#include "imgproc_fixture.h"

#include <win/modal_answers.h>

#include <string>
#include <vector>

namespace {

using imgproctest::ScopedThreshold;

// Drives the phase selection dialog from a handler that runs while the dialog is open. The handler
// copies the list and the check box into a Seen object, may select a line, and returns the button
// that ends the dialog. Each case fills in a fresh Seen and installs the handler before calling
// thrSelectPhase, then compares what was seen with the phase handed back.
constexpr int kList = 1350;
constexpr int kAll = 1351;

struct Seen {
    std::vector<std::string> lines;
    // Starts at -2, and the check state at 9, values the controls do not report, so a handler that
    // never ran cannot pass for LB_ERR or a real button state.
    LRESULT selection = -2;
    UINT checked = 9;
    int selectLine = -1;   // a line to select, or -1
    int answer = IDOK;
};

int answerDialog(HWND dialog, void* context)
{
    auto* seen = static_cast<Seen*>(context);
    HWND list = GetDlgItem(dialog, kList);
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[64] = "";
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        seen->lines.push_back(text);
    }
    seen->selection = SendMessage(list, LB_GETCURSEL, 0, 0);
    seen->checked = IsDlgButtonChecked(dialog, kAll);
    if (seen->selectLine >= 0) {
        SendMessage(list, LB_SETCURSEL, WPARAM(seen->selectLine), 0);
        // LB_SETCURSEL sends no notification of its own, so the dialog would not learn of the new
        // selection without this message.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    return seen->answer;
}

TEST(PhaseSelection, AllPhasesAndOneLine)
{
    ScopedThreshold h(cthrCreate(3, 1));
    cthrSetPhase(h, 1, nullptr, nullptr, 0, -1, "Pores");
    Seen seen;
    winSetModalDialogHandler(answerDialog, &seen);
    // -1 stands for all phases, both going in and coming back.
    int phase = -1;
    EXPECT_EQ(thrSelectPhase(h, &phase), IDOK);
    EXPECT_EQ(phase, -1);
    ASSERT_EQ(seen.lines.size(), 3u);
    EXPECT_EQ(seen.lines[1], "Pores");
    EXPECT_NE(seen.lines[2].find('3'), std::string::npos) << "a phase without name gets its default name";
    EXPECT_EQ(seen.selection, LB_ERR) << "no line selected while all phases are chosen";
    EXPECT_EQ(seen.checked, UINT(BST_CHECKED));

    seen = Seen{};
    seen.selectLine = 2;
    winSetModalDialogHandler(answerDialog, &seen);
    phase = -1;
    EXPECT_EQ(thrSelectPhase(h, &phase), IDOK);
    EXPECT_EQ(phase, 2) << "selecting a line unchecks all phases";

    seen = Seen{};
    seen.answer = IDCANCEL;
    winSetModalDialogHandler(answerDialog, &seen);
    phase = 1;
    EXPECT_EQ(thrSelectPhase(h, &phase), IDCANCEL);
    EXPECT_EQ(phase, 1);
    EXPECT_EQ(seen.selection, 1);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(thrSelectPhase(nullptr, &phase), 0);
}

}  // namespace
