#pragma once
// The progress window of an operation: one window with its animation and the
// first text shown; operations nested in a busy one show none.
#include <windows.h>

// Set while the dialog reloads its lists (Update, a click that loads).
extern bool g_busy;

// Shows and closes the window itself; the dialog installs one (without it
// nothing is shown).
class DicomProgressWindow {
public:
    virtual ~DicomProgressWindow() = default;
    virtual void Start(LPCSTR text) = 0;
    virtual void Close() = 0;
    // Gives the focus back to the query/retrieve dialog, when it exists.
    virtual void FocusDialog() {}
};
void DicomSetProgressWindow(DicomProgressWindow* window);

class CDicomProgress {
public:
    CDicomProgress();
    ~CDicomProgress();
    CDicomProgress(const CDicomProgress&) = delete;
    CDicomProgress& operator=(const CDicomProgress&) = delete;

    // Shows the text of that string id when this is the registered window
    // and it has not been started yet.
    void ShowText(UINT id);

    // The string id of the last progress text shown (0 when none): what
    // the user was told.
    static UINT LastShownText();

private:
    bool m_started = false;
};
