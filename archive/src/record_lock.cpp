#include "record_lock.h"

#include <algorithm>
#include <array>
#include <random>

namespace arc_record_lock {

int perform(HDBRECORDSET recordset, int operation) {
  switch (operation) {
  case kRecordEdit:
    return dbEditRec(recordset);
  case kRecordAdd:
    return dbAddNewRec(recordset);
  case kRecordUpdate:
    return dbUpdateRec(recordset);
  default:
    return dbCancelUpdate(recordset);
  }
}

} // namespace arc_record_lock

int arcLockedRecordOp(HDBRECORDSET recordset, int operation,
                      DWORD milliseconds) {
  if (operation < kRecordEdit || operation > kRecordCancel)
    return -1;
  int result = arc_record_lock::perform(recordset, operation);
  if (result == 0)
    return 0;
  // Stations that collided draw different moments: the generator starts
  // from the clock.
  const DWORD start = GetTickCount();
  std::minstd_rand generator(start);
  std::uniform_int_distribution<DWORD> moment(0, milliseconds);
  std::array<DWORD, 4> delays{moment(generator), moment(generator),
                              moment(generator), milliseconds};
  std::sort(delays.begin(), delays.begin() + 3);
  for (const DWORD delay : delays) {
    const DWORD waited = GetTickCount() - start;
    if (waited < delay)
      Sleep(delay - waited);
    result = arc_record_lock::perform(recordset, operation);
    if (result == 0)
      return 0;
  }
  return result;
}

int arcProbeRecordLock(HDBRECORDSET, BOOL) { return -1; }
int arcAcquireInsertLock(HDBRECORDSET) { return -1; }
int arcReleaseInsertLock(HDBRECORDSET) { return -1; }
HWND arcShowWaitWindow(LPCSTR, int, HWND, DLGPROC) { return nullptr; }
void arcCloseWaitWindow(HWND) {}
BOOL arcPumpWaitMessages() { return FALSE; }
INT_PTR arcWaitWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
