#pragma once
// The base library's debug log: lines for the developers about failures
// that the user is not told of, appended to the file "orvantix-debug.log"
// in the configuration folder (and passed to the debug output).
#include <windows.h>

extern "C" {

// Appends one line (a printf format and its arguments; a line break is
// added) when `level` is 0 or below the log level (the user profile's
// System/DebugLogLevel, default 0).
void dbgPrintLog(int level, LPCSTR format, ...);

}  // extern "C"

// The log file's name in the configuration folder.
#define DBG_LOG_FILE "orvantix-debug.log"
