/*
 * Holds the last error code separately for each thread and translates errno values into Windows
 * codes, so that a failing function can record its reason and return 0 in one statement.
 */
#include "kernel/last_error.h"

#include "win/error_texts.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD winErrorFromErrno(int err) {
    switch (err) {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS: return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EBUSY:
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
        case ENOSPC: return ERROR_DISK_FULL;
        // An errno without a case above, such as EIO, is reported as ERROR_INVALID_FUNCTION.
        default: return ERROR_INVALID_FUNCTION;
    }
}

namespace orv_win_detail {

int failWith(DWORD error) {
    SetLastError(error);
    return 0;
}

// Call it straight after the failed call, since other library calls in between may change errno.
int failWithErrno() { return failWith(winErrorFromErrno(errno)); }

}  // namespace orv_win_detail
