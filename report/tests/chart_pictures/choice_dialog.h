#pragma once
// Answers the dialog in which the user chooses a diagram or a graph, by
// messages as a person's clicks would come: the list is read, an entry
// chosen, then OK or Cancel pressed.
#include "select_picture_dialogs.h"

#include <string>
#include <vector>

inline constexpr int kDoubleClick = -1;

struct ChoiceDialogRun {
    int choose = 0;     // the entry chosen before the answer
    int answer = IDOK;  // the button pressed, or kDoubleClick on the entry
    int shown = 0;
    std::vector<std::string> listed;
    int firstChosen = -1;  // the entry chosen when the dialog came up
};

// For winSetModalDialogHandler, with a ChoiceDialogRun as the context.
inline int answerChoiceDialog(HWND dialog, void* context) {
    auto* run = static_cast<ChoiceDialogRun*>(context);
    ++run->shown;
    const int list = GetDlgItem(dialog, kSelectDiagramList) ? kSelectDiagramList : kSelectGraphList;
    const int count = int(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessage(dialog, list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        run->listed.emplace_back(text);
    }
    run->firstChosen = int(SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0));
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(run->choose), 0);
    if (run->answer != kDoubleClick) return run->answer;
    // The list tells its dialog of the double click; no button is pressed.
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
    return 0;
}
