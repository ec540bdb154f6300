#pragma once
// The kinds and update modes of automatic texts as the insertion dialog
// and the auto-text page offer them: list texts of the module's strings,
// each item carrying its value, and the texts turned back into numbers.
#include <afx/controls.h>

inline constexpr UINT kStrModeOnce = 420;

// 420 (0), 421 (1), 426 (2), 424 (3), 422 (4).
void repFillAutoTextModes(CListBox& list);
// 410 (0), 411 (1), 413 (2), 414 (3), 415 (4), 416 (5), and 412 (6) while
// record groups wait to be saved.
void repFillAutoTextKinds(CListBox& list);
// Selects the item of that value; FALSE when there is none.
BOOL repSelectAutoTextItem(CListBox& list, int value);
// The selected item's text ("" without a selection).
CString repSelectedText(const CListBox& list);

// The kind a list text stands for; -1 for none.
int repAutoTextKindOf(const CString& text);
// The mode a list text stands for (420: `onceMode`); -1 for none.
int repAutoTextModeOf(const CString& text, int onceMode);
// The list text of a kind ("" for none).
CString repAutoTextKindText(int kind);
// Dates, times, user and company follow a mode; numbers do not.
inline bool repAutoTextKindHasMode(int kind) { return kind >= 2 && kind <= 5; }
