#pragma once
// Failure exits of the kernel functions: the thread's last error is set and
// 0 is answered, which every caller's result type (BOOL, a count, a length)
// reads as failure.
#include "win/kernel.h"

namespace orv_win_detail {

int failWith(DWORD error);
// The same with the error that errno holds.
int failWithErrno();

}  // namespace orv_win_detail
