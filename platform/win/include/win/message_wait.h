#pragma once
// Waiting for the message queue: a thread that has nothing to do until a
// message comes or some time has passed sleeps instead of looking again
// and again.
#include "win/types.h"

#define WAIT_OBJECT_0 0x00000000UL
#define WAIT_TIMEOUT 0x00000102UL
#define WAIT_FAILED 0xFFFFFFFFUL
#ifndef INFINITE
#define INFINITE 0xFFFFFFFFUL
#endif

// Sleeps until a message is posted to the queue after the call began
// (WAIT_OBJECT_0 + count) or `milliseconds` have passed (WAIT_TIMEOUT).
// There are no waitable objects here: `count` must be 0, else WAIT_FAILED.
// `wakeMask` (the QS_ flags) is accepted as given; any posted message wakes.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
