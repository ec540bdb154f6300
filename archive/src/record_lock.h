#pragma once
// Rows that another station may hold: the add, edit, update and cancel of
// a recordset, tried again at random moments while they fail.
#include "zyldb.h"

// The operations of arcLockedRecordOp.
constexpr int kRecordEdit = 1;
constexpr int kRecordAdd = 2;
constexpr int kRecordUpdate = 3;
constexpr int kRecordCancel = 4;

extern "C" {

// Performs the operation on the recordset; while it fails, tries it again
// at three random moments within milliseconds and once more when they have
// passed. 0 on success, else the last attempt's database error; -1 for an
// operation outside 1 to 4.
int arcLockedRecordOp(HDBRECORDSET recordset, int operation, DWORD milliseconds);

}  // extern "C"
