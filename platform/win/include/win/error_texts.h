#pragma once
// The texts of the system's error codes (the last error of the kernel
// functions), as FormatMessage gives them.
#include <cstdarg>

#include "win/kernel.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define ERROR_DISK_FULL 112L
#define ERROR_MR_MID_NOT_FOUND 317L

// Only texts of the system (FORMAT_MESSAGE_FROM_SYSTEM) are served: the text
// of error code messageId, ended with "\r\n" as the system writes it, is
// copied into buffer (size characters with the terminator). Its length
// without the terminator; 0 with ERROR_MR_MID_NOT_FOUND for a code without
// text or other sources, with ERROR_INSUFFICIENT_BUFFER when it does not
// fit. The language and the arguments are not used.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                    va_list* arguments);
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);
