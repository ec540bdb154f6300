#pragma once
// Rows that another station may hold: the add, edit, update and cancel of
// a recordset, tried again at random moments while they fail; the
// insertion lock (the first row of the system table held in edit mode)
// that serialises insertions across stations; and the small modeless
// window that lets the user wait for that lock or give up.
#include <windows.h>

#include <functional>

#include "zyldb.h"

// The operations of arcLockedRecordOp.
constexpr int kRecordEdit = 1;
constexpr int kRecordAdd = 2;
constexpr int kRecordUpdate = 3;
constexpr int kRecordCancel = 4;

// The wait window's dialog template.
constexpr int kLockWaitDialog = 126;

// The schedule of arcLockedRecordOp around any attempt: tried once, then
// at three random moments within milliseconds and once more when they have
// passed; the first 0 ends it. The last attempt's result.
int arcRetryAtRandomMoments(const std::function<int()>& attempt, DWORD milliseconds);
// Whether a database error says that another station holds the row (the
// high bits the database layer may add are ignored).
bool arcIsLockBusy(int error);

extern "C" {

// Performs the operation on the recordset; while it fails, tries it again
// at three random moments within milliseconds and once more when they have
// passed, pumping the message queue while it waits. 0 on success, else the
// last attempt's database error; -1 for an operation outside 1 to 4.
int arcLockedRecordOp(HDBRECORDSET recordset, int operation, DWORD milliseconds);

// Tries to edit the recordset's current row: 0 when that worked (the edit
// is cancelled again unless keep), 1 when another station holds the row,
// -1 on any other error.
int arcProbeRecordLock(HDBRECORDSET recordset, BOOL keep);

// Takes the insertion lock on the current row of an archive's system-table
// recordset, showing the wait window while another station holds it: 0
// when held, -1 when the user cancelled or an error occurred.
int arcAcquireInsertLock(HDBRECORDSET recordset);
// Gives the insertion lock back: 0, or -1 on an error.
int arcReleaseInsertLock(HDBRECORDSET recordset);

// Shows the wait window (dialog dialogId of the module's resources,
// procedure or arcWaitWindowProc when null) over parent, which is
// disabled meanwhile; title replaces the template's caption when given.
HWND arcShowWaitWindow(LPCSTR title, int dialogId, HWND parent, DLGPROC procedure);
// Enables parent again and destroys the wait window.
void arcCloseWaitWindow(HWND parent);
// Dispatches the waiting messages; FALSE once the wait window was stopped
// (its Cancel pressed or closed).
BOOL arcPumpWaitMessages();
// The wait window's procedure: any command stops it.
INT_PTR arcWaitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // extern "C"
