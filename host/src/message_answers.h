#pragma once
// Message boxes while a script runs: nobody is there to click, so each box
// gets the answer the script set last (cancel until it sets one) and is
// printed with that answer. Modal dialogs are ended the same way: OK for
// an answer of ok or yes (with what the dialog holds), else Cancel.
#include <windows.h>

#include <functional>
#include <ostream>

namespace host {

class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::ostream& out);
    ~ScriptedAnswers();  // boxes are asked again as usual
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    // The answer for the next boxes (IDYES, IDNO, IDCANCEL or IDOK).
    void set(int answer) { answer_ = answer; }

    // Who looks first at a modal dialog that shows: answers the button that
    // ends it, or 0 when it ended the dialog itself (or leaves it open).
    // Without a driver each dialog gets the default.
    void setDialogDriver(std::function<int(HWND dialog)> driver) { driver_ = std::move(driver); }
    // The default for a dialog: OK for an answer of ok or yes (with what the
    // dialog holds), else Cancel; printed.
    int defaultButton(HWND dialog);

    // The button of a box of that type that stands for `wanted`: the same
    // button when the box has it; else for yes and ok the box's accepting
    // button, for no and cancel its refusing one; else its first button.
    static int buttonFor(UINT type, int wanted);

private:
    static int answerBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, void* context);
    static int answerDialog(HWND dialog, void* context);

    std::ostream& out_;
    int answer_ = IDCANCEL;
    std::function<int(HWND)> driver_;
};

}  // namespace host
