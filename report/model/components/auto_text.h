#pragma once
// A text the report fills in itself: page number, last page, running
// number, date, time, user or company. Kind and update mode are report
// properties; each drawing computes the text again when the mode says so.
#include "text_component.h"

class CWnd;

// Kinds (REP_PROP_AUTO_TEXT_KIND).
enum repAutoTextKind {
    REP_AUTO_PAGE_NUMBER = 0,
    REP_AUTO_LAST_PAGE = 1,
    REP_AUTO_DATE = 2,
    REP_AUTO_TIME = 3,
    REP_AUTO_USER = 4,
    REP_AUTO_COMPANY = 5,
    REP_AUTO_RUNNING_NUMBER = 6,
};

// Update modes (REP_PROP_AUTO_TEXT_MODE): which drawings compute the text
// and which time dates and times show.
enum repAutoTextMode {
    REP_AUTO_FIXED = 0,         // only when forced; the current time
    REP_AUTO_ALWAYS = 1,        // every drawing; the current time
    REP_AUTO_CREATED = 2,       // every drawing; the report's creation
    REP_AUTO_SAVED = 3,         // every drawing; its last saving
    REP_AUTO_PRINTED = 4,       // every drawing; its last printing
    REP_AUTO_WHILE_CHANGED = 5, // while the report is modified
    REP_AUTO_EVERY_DRAWING = 6, // every drawing; the current time
    REP_AUTO_ONCE = 10,         // the next drawing, then fixed
};

class CZylReportAutoText : public CZylReportTextComponent {
    DECLARE_SERIAL(CZylReportAutoText)
public:
    CZylReportAutoText() = default;

    // Arial 9 pt centred, no outline and no fill, then the profile's text
    // defaults; alignment of lines and wrapping stay as the kit has them.
    void InitDefaults() override;
    // Computes the text by the stored kind and mode and sets it when the
    // mode (or `force`) asks for it.
    int UpdateText(BOOL force) { return UpdateText(FALSE, 0, 0, nullptr, force); }
    // With `apply`, new settings of the auto-text page: the text of `kind`
    // computed, then text, kind and `mode` (10 kept as 0) changed as one
    // undoable change: handed to `sheet` when it is the component property
    // sheet, nothing for any other window, run by the current controller
    // without a sheet. Without `apply` as UpdateText(force). Returns 0.
    int UpdateText(BOOL apply, int kind, int mode, CWnd* sheet, BOOL force);
    // Stamps the text with the current time and computes it.
    void SetCurrentTime();
    // The text of a kind; `changed` tells whether the mode asks for it.
    // Without `force` and unchanged the text is not computed.
    CString ComputeText(int kind, int mode, BOOL force, BOOL& changed);

protected:
    void OnDraw(HDC dc) const override;

private:
    CString pageNumberText(bool lastPage) const;
    CString runningNumberText() const;
    CString dateText(int mode);
    CString timeText(int mode);
    // The time dates and times show, as local calendar time.
    struct tm shownTime(int mode);
};
