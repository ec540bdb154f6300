#pragma once
// Modal dialogs driven by a test: while the script lives, each modal dialog
// that shows is handed, in order, to the next step of `dialogs`, which may
// send it messages, look at it and render it, and names the button to
// press (0 leaves the dialog open for the next step). A dialog beyond the
// steps fails the test and is cancelled.
#include <windows.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace arctest {

class DialogScript {
public:
    using Step = std::function<int(HWND dialog)>;
    DialogScript() { winSetModalDialogHandler(&DialogScript::answer, this); }
    ~DialogScript() {
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_TRUE(dialogs.empty()) << "dialogs that never showed";
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    std::deque<Step> dialogs;
    // The answer to each dialog beyond the steps when set.
    Step answerEachDialog;
    // The captions of the dialogs that showed, in order.
    std::vector<std::string> shown;

private:
    static int answer(HWND dialog, void* context) {
        auto* self = static_cast<DialogScript*>(context);
        char caption[256] = "";
        ::GetWindowText(dialog, caption, sizeof caption);
        self->shown.emplace_back(caption);
        if (self->dialogs.empty() && self->answerEachDialog) return self->answerEachDialog(dialog);
        if (self->dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << caption;
            return IDCANCEL;
        }
        Step step = std::move(self->dialogs.front());
        self->dialogs.pop_front();
        return step(dialog);
    }
};

// The text of a control of a dialog.
inline std::string itemText(HWND dialog, int id) {
    char text[1024] = "";
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Types text into an edit control as the user would (the dialog hears of
// the change).
inline void typeInto(HWND dialog, int id, const std::string& text) {
    ::SetDlgItemText(dialog, id, text.c_str());
}

// Clicks a button, check box or radio button of a dialog as the user would.
inline void click(HWND dialog, int id) { ::SendMessage(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The items of a list box or combo box, joined by commas.
inline std::string listItems(HWND dialog, int id) {
    char kind[32] = "";
    ::GetClassName(::GetDlgItem(dialog, id), kind, sizeof kind);
    const bool combo = std::string(kind) == "ComboBox";
    const int count = static_cast<int>(::SendDlgItemMessage(dialog, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    std::string all;
    for (int i = 0; i < count; ++i) {
        char text[1024] = "";
        ::SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(text));
        all += (i ? "," : "") + std::string(text);
    }
    return all;
}

inline bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

// Renders the window among the test artefacts, so that it can be looked
// at, and checks that the picture shows something; the picture's path.
inline std::string render(HWND window, const std::string& name) {
    const std::filesystem::path artefacts = orvtest::binDir() / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    const std::string path = (artefacts / ("archive_" + name + ".png")).string();
    EXPECT_TRUE(winRenderWindowToImage(window, path.c_str()));
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(path, ec), 1000u) << path;
    return path;
}

}  // namespace arctest
