#pragma once
// The record-entry pages that the insert, edit and query dialogs build at
// run time: one label and one entry control per field of an archive view,
// spread over as many tab pages as the dialog's height needs.
#include <afx/wnd.h>  // the dialogs built on the pages work through CWnd
#include <windows.h>

#include <string>
#include <vector>

#include "dao/variant.h"

class CArcDoc;

// One shown field: its index in the archive's field table, its tab page and
// the label's top left corner in the dialog's client co-ordinates.
struct ArcEntryField {
    int position, page, x, y;
};

// Sizes that follow the default GUI font: a row is the height of "Tg" plus
// 5, a unit the row scaled to the 18-pixel row the pages were drawn on.
struct ArcEntryUnits {
    int rowHeight = 0;
    int unit = 0;
    static ArcEntryUnits ForTextHeight(int textHeight);
};
// Measures the font in window's device context; every dialog start does
// this, and the module's dialogs share the result.
ArcEntryUnits arcEntryLayoutUnits(HWND window);
// The units measured last.
ArcEntryUnits arcEntryLayoutUnits();

// The control ids of the pages: field i has the label label + i, the
// mandatory marker marker + i, the long-text button button + i and the
// entry control control + i; marker or button -1 when not made.
struct ArcEntryIds {
    int label = 1200;
    int marker = 1300;
    int button = 1100;
    int control = 1400;
};

// What a dialog keeps of its pages.
struct ArcEntryPages {
    HWND dialog = nullptr;
    int dialogId = 0;  // the query form (130) shows memo fields one row high
    HWND tab = nullptr;
    int tabId = 1010;
    RECT tabRect{};   // the tab control, resized by the layout
    RECT pageRect{};  // the tab control's display area
    std::vector<ArcEntryField> fields;
    ArcEntryIds ids;
};

constexpr int kArcQueryFormDialog = 130;

// The fields of view of the archive (5: insert and edit, 4: query form), in
// the view's order, not yet placed.
std::vector<ArcEntryField> arcEntryFieldList(CArcDoc* archive, int view);

// Where fields go on their pages, from the heights alone: per field its page
// and y; the page bottom that the pages end up with.
struct ArcEntryPlacement {
    std::vector<int> page, y;
    int pageCount = 1;
    int firstPageFields = 0;
    // The bottom of the pages when they were resized (-1: kept).
    int pageBottom = -1;
};
ArcEntryPlacement arcPlaceEntryFields(const std::vector<bool>& tall, const RECT& page, ArcEntryUnits units);

// The layout step: places pages.fields, resizes pages.pageRect and
// pages.tabRect (and the tab control) and selects the tab of the field
// whose control had the focus. The page count and the number of fields on
// the first page.
struct ArcEntryLayout {
    int pageCount = 1;
    int firstPageFields = 0;
};
ArcEntryLayout arcLayoutEntryFields(ArcEntryPages& pages, CArcDoc* archive);

// Destroys the controls of an earlier build, lays the fields out, sets the
// tab pages and their captions, creates the controls and shows the selected
// page.
void arcBuildEntryPages(ArcEntryPages& pages, CArcDoc* archive);

// Shows the controls of the selected tab and hides the others; the first
// control of the page gets the focus with its whole text selected.
void arcShowEntryPage(const ArcEntryPages& pages, CArcDoc* archive);

// Captions the tab pages: string 3773 with the first and last field number
// of a page of several fields, 3784 with the number of a page of one.
void arcSetPageCaptions(HWND tab, const std::vector<ArcEntryField>& fields, int pageCount);

// Reads the controls into values (indexed by field-table position) for the
// fields collected (attribute 0x4 clear): refuses an empty mandatory field
// (message 3925) and a text that does not convert, by showing and focusing
// the field; offers an unknown value for the pick list (message 3921), whose
// Yes runs the pick list editor with it (false when that fails). changed tells whether a value differs from the one before. True on
// success; values are then replaced.
bool arcCollectEntryValues(ArcEntryPages& pages, VARIANT* values, CArcDoc* archive, bool* changed);

// Ctrl+Page Up / Ctrl+Shift+Tab and Ctrl+Page Down / Ctrl+Tab (Tab only
// when ctrlTab) switch the tab control's page, wrapping at both ends, as
// the user's click would (the owner hears TCN_SELCHANGING and
// TCN_SELCHANGE). True when the key was used.
bool arcTabKeys(HWND tab, const MSG* message, bool ctrlTab);

// Runs the long-text dialog (129) on text; editable, OK keeps the changed
// text in text. True on OK.
bool arcEditLongText(HWND owner, const std::string& caption, std::string* text, bool editable);
