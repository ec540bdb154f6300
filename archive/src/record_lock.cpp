#include "record_lock.h"

#include <afx/winapp.h>

#include <algorithm>
#include <array>
#include <random>

#include "texts.h"
#include "zylutil/windows.h"

namespace arc_record_lock {

int perform(HDBRECORDSET recordset, int operation) {
    switch (operation) {
        case kRecordEdit: return dbEditRec(recordset);
        case kRecordAdd: return dbAddNewRec(recordset);
        case kRecordUpdate: return dbUpdateRec(recordset);
        default: return dbCancelUpdate(recordset);
    }
}

// The generator of this module alone: reseeding the C library's one would
// change the sequence every other user of rand() sees. Its seed comes from
// the clock and the device, so stations that collided draw different
// moments.
std::minstd_rand& generator() {
    static std::minstd_rand engine(std::random_device{}() ^ GetTickCount());
    return engine;
}

// Waits until the tick count has gone delay past start. The windows keep
// being painted; input waits in the queue, so that no command can run in
// the middle of the row operation that waits here.
void waitUntil(DWORD start, DWORD delay) {
    for (;;) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= delay) return;
        MSG message;
        while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&message);
        Sleep(std::min<DWORD>(delay - waited, 10));
    }
}

// The wait window of the insertion lock (one at a time).
struct WaitWindow {
    HWND window = nullptr;
    bool stopped = true;
    bool cancelled = false;
};

WaitWindow& waitWindow() {
    static WaitWindow state;
    return state;
}

constexpr DWORD kPumpSlice = 100;

// Pumps the wait window's messages for one slice; false once it was stopped.
bool pumpSlice() {
    const DWORD start = GetTickCount();
    while (arcPumpWaitMessages()) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= kPumpSlice) return true;
        Sleep(std::min<DWORD>(kPumpSlice - waited, 5));
    }
    return false;
}

// The window that the wait window keeps disabled: the host's main frame,
// so that no menu command can close the archive while the insertion
// waits.
HWND waitParent() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

}  // namespace arc_record_lock

bool arcIsLockBusy(int error) {
    const int code = error & 0xFFFF;
    return code == 3260 || code == 3218;
}

int arcRetryAtRandomMoments(const std::function<int()>& attempt, DWORD milliseconds) {
    int result = attempt();
    if (result == 0) return 0;
    const DWORD start = GetTickCount();
    std::uniform_int_distribution<DWORD> moment(0, milliseconds);
    auto& generator = arc_record_lock::generator();
    std::array<DWORD, 4> delays{moment(generator), moment(generator), moment(generator), milliseconds};
    std::sort(delays.begin(), delays.begin() + 3);
    for (const DWORD delay : delays) {
        arc_record_lock::waitUntil(start, delay);
        result = attempt();
        if (result == 0) return 0;
    }
    return result;
}

int arcLockedRecordOp(HDBRECORDSET recordset, int operation, DWORD milliseconds) {
    if (operation < kRecordEdit || operation > kRecordCancel) return -1;
    return arcRetryAtRandomMoments([&] { return arc_record_lock::perform(recordset, operation); }, milliseconds);
}

int arcProbeRecordLock(HDBRECORDSET recordset, BOOL keep) {
    const int result = dbEditRec(recordset);
    if (result == 0) {
        if (!keep) dbCancelUpdate(recordset);
        return 0;
    }
    return arcIsLockBusy(result) ? 1 : -1;
}

int arcAcquireInsertLock(HDBRECORDSET recordset) {
    int probe = arcProbeRecordLock(recordset, TRUE);
    if (probe != 1) return probe == 0 ? 0 : -1;
    const HWND parent = arc_record_lock::waitParent();
    if (!arcShowWaitWindow(nullptr, kLockWaitDialog, parent, nullptr)) return -1;
    while (probe == 1) {
        if (!arc_record_lock::pumpSlice()) break;
        probe = arcProbeRecordLock(recordset, TRUE);
    }
    arcCloseWaitWindow(parent);
    return probe == 0 ? 0 : -1;
}

int arcReleaseInsertLock(HDBRECORDSET recordset) {
    const int probe = arcProbeRecordLock(recordset, FALSE);
    if (probe == -1) return -1;
    if (probe == 1) {
        const int result = dbUpdateRec(recordset);
        if (result != 0 && (result & 0xFFFF) != 3020) return -1;
    }
    return 0;
}

HWND arcShowWaitWindow(LPCSTR title, int dialogId, HWND parent, DLGPROC procedure) {
    auto& state = arc_record_lock::waitWindow();
    if (state.window) return nullptr;
    state.stopped = false;
    state.window = ::CreateDialogParam(arc::resourceInstance(), MAKEINTRESOURCE(dialogId), parent,
                                       procedure ? procedure : arcWaitWindowProc, 0);
    if (!state.window) {
        state.stopped = true;
        return nullptr;
    }
    if (title) ::SetWindowText(state.window, title);
    ::ShowWindow(state.window, SW_SHOW);
    ::UpdateWindow(state.window);
    if (parent) ::EnableWindow(parent, FALSE);
    return state.window;
}

void arcCloseWaitWindow(HWND parent) {
    auto& state = arc_record_lock::waitWindow();
    if (parent) ::EnableWindow(parent, TRUE);
    state.stopped = true;
    if (state.window) ::DestroyWindow(state.window);
    state.window = nullptr;
}

BOOL arcPumpWaitMessages() {
    auto& state = arc_record_lock::waitWindow();
    MSG message;
    while (!state.stopped && ::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (state.window && ::IsDialogMessage(state.window, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
    return !state.stopped;
}

INT_PTR arcWaitWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
    auto& state = arc_record_lock::waitWindow();
    switch (message) {
        case WM_INITDIALOG:
            dlgCenter(window, ::GetParent(window), 0);
            ::SetFocus(::GetDlgItem(window, IDCANCEL));
            state.cancelled = false;
            return FALSE;
        case WM_COMMAND:
            state.cancelled = true;
            state.stopped = true;
            return TRUE;
        case WM_NCACTIVATE: return !state.cancelled && !state.stopped;
        default: return FALSE;
    }
}
