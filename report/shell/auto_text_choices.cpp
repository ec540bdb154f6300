/*
 * Constant tables pair string ids with numeric values, and the functions below walk them in both
 * directions. Filling a list goes from table to list box, with the value kept as item data so that
 * an item can be found again by number. Turning a text back compares it with the strings as loaded
 * at that moment, so the text must come from the same strings that filled the list.
 */
#include "auto_text_choices.h"

#include "auto_text.h"
#include "report_module.h"
#include "report_shell.h"

namespace {

struct Choice {
    UINT text;
    int value;
};

// Kinds in the order of their list; the running number last.
constexpr Choice kKinds[] = {
    {410, REP_AUTO_PAGE_NUMBER}, {411, REP_AUTO_LAST_PAGE}, {413, REP_AUTO_DATE},           {414, REP_AUTO_TIME},
    {415, REP_AUTO_USER},        {416, REP_AUTO_COMPANY},   {412, REP_AUTO_RUNNING_NUMBER},
};
// Modes in the order of their list; 420 stands for a fixed text.
constexpr Choice kModes[] = {
    {kStrModeOnce, REP_AUTO_FIXED}, {421, REP_AUTO_ALWAYS}, {426, REP_AUTO_CREATED},
    {424, REP_AUTO_SAVED},          {422, REP_AUTO_PRINTED},
};
// Texts that choose a mode, beyond those of the list.
constexpr Choice kModeTexts[] = {
    {421, REP_AUTO_ALWAYS}, {422, REP_AUTO_PRINTED},       {423, REP_AUTO_EVERY_DRAWING},
    {424, REP_AUTO_SAVED},  {425, REP_AUTO_WHILE_CHANGED}, {426, REP_AUTO_CREATED},
};

void add(CListBox& list, const Choice& choice) {
    // A negative index means that the list box refused the text, so there is no item to hold the
    // value.
    const int index = list.AddString(repLoadString(choice.text));
    if (index >= 0) list.SetItemData(index, DWORD_PTR(choice.value));
}

}  // namespace

void repFillAutoTextModes(CListBox& list) {
    list.ResetContent();
    for (const Choice& mode : kModes) add(list, mode);
}

void repFillAutoTextKinds(CListBox& list) {
    list.ResetContent();
    const bool recordsQueued = repHasQueuedRecords() != FALSE;
    for (const Choice& kind : kKinds)
        if (kind.value != REP_AUTO_RUNNING_NUMBER || recordsQueued) add(list, kind);
}

BOOL repSelectAutoTextItem(CListBox& list, int value) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (int(list.GetItemData(i)) == value) {
            list.SetCurSel(i);
            return TRUE;
        }
    // Without a match the selection stays as it was, so a caller can select a fallback row first.
    return FALSE;
}

CString repSelectedText(const CListBox& list) {
    CString text;
    const int index = list.GetCurSel();
    if (index >= 0) list.GetText(index, text);
    return text;
}

int repAutoTextKindOf(const CString& text) {
    for (const Choice& kind : kKinds)
        if (text == repLoadString(kind.text)) return kind.value;
    return -1;
}

int repAutoTextModeOf(const CString& text, int onceMode) {
    // Tested first because kModeTexts has no row for 420: its meaning is the caller's choice,
    // while 423 and 425 are recognised although the mode list does not offer them.
    if (text == repLoadString(kStrModeOnce)) return onceMode;
    for (const Choice& mode : kModeTexts)
        if (text == repLoadString(mode.text)) return mode.value;
    return -1;
}

CString repAutoTextKindText(int kind) {
    for (const Choice& choice : kKinds)
        if (choice.value == kind) return repLoadString(choice.text);
    return CString();
}
