#pragma once
// The check-list box: a list box whose entries carry a check box each
// (window class WC_CHECKLISTBOX). A click on an entry's box or Space on the
// caret entry turns its check and tells the parent by WM_COMMAND with
// CLBN_CHKCHANGE; CLB_SETCHECK does so silently.
#define WC_CHECKLISTBOX "CheckListBox"

// wParam: entry; the entry's check (0 or 1), LB_ERR for no entry.
#define CLB_GETCHECK 0x04A0
// wParam: entry, lParam: 0 or 1; LB_ERR for no entry.
#define CLB_SETCHECK 0x04A1

#define CLBN_CHKCHANGE 40
