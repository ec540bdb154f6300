/*
 * Lets a script answer message boxes and modal dialogs in place of a user. The constructor
 * installs two static callbacks with the object itself as their context, and the destructor takes
 * them out again. A box's answer is the last one set, mapped to a button the box really has. A
 * dialog goes to the driver when there is one, otherwise to OK or Cancel.
 */
#include "message_answers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace host {
namespace {

const char* buttonName(int button) {
    switch (button) {
        case IDOK: return "ok";
        case IDCANCEL: return "cancel";
        case IDABORT: return "abort";
        case IDRETRY: return "retry";
        case IDIGNORE: return "ignore";
        case IDYES: return "yes";
        case IDNO: return "no";
        case IDTRYAGAIN: return "try again";
        case IDCONTINUE: return "continue";
        default: return "?";
    }
}

// The box's text on one line.
std::string oneLine(LPCSTR text) {
    std::string line = text ? text : "";
    // The search resumes at the place of the replacement, which holds no line break itself, so the
    // loop ends: "a\nb" becomes "a / b".
    for (size_t at = 0; (at = line.find('\n', at)) != std::string::npos;) line.replace(at, 1, " / ");
    return line;
}

}  // namespace

ScriptedAnswers::ScriptedAnswers(std::ostream& out) : out_(out) {
    winSetMessageBoxHandler(&answerBox, this);
    winSetModalDialogHandler(&answerDialog, this);
}

ScriptedAnswers::~ScriptedAnswers() {
    winSetMessageBoxHandler(nullptr, nullptr);
    winSetModalDialogHandler(nullptr, nullptr);
}

int ScriptedAnswers::buttonFor(UINT type, int wanted) {
    int ids[3] = {};
    const std::vector<int> buttons(ids, ids + winMessageBoxButtons(type, ids));
    // Ordered by preference: yes on an OK/Cancel box gives OK, cancel on a Yes/No box gives No.
    const std::vector<int> order = wanted == IDYES || wanted == IDOK
                                       ? std::vector<int>{wanted, IDOK, IDYES, IDCONTINUE, IDRETRY, IDTRYAGAIN}
                                       : std::vector<int>{wanted, IDCANCEL, IDNO, IDABORT};
    for (int candidate : order)
        if (std::find(buttons.begin(), buttons.end(), candidate) != buttons.end()) return candidate;
    // Reached for instance when cancel is wanted from a box that has only OK.
    return buttons.front();
}

int ScriptedAnswers::answerBox(HWND, LPCSTR text, LPCSTR, UINT type, void* context) {
    auto* self = static_cast<ScriptedAnswers*>(context);
    const int answer = buttonFor(type, self->answer_);
    self->out_ << "  message box \"" << oneLine(text) << "\" -> " << buttonName(answer) << "\n";
    return answer;
}

int ScriptedAnswers::answerDialog(HWND dialog, void* context) {
    auto* self = static_cast<ScriptedAnswers*>(context);
    return self->driver_ ? self->driver_(dialog) : self->defaultButton(dialog);
}

int ScriptedAnswers::defaultButton(HWND dialog) {
    const int button = answer_ == IDOK || answer_ == IDYES ? IDOK : IDCANCEL;
    char caption[256] = "";
    GetWindowText(dialog, caption, sizeof caption);
    out_ << "  dialog \"" << caption << "\" -> " << buttonName(button) << "\n";
    return button;
}

}  // namespace host
