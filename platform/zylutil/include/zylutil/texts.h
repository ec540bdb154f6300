#pragma once
// Texts: dates and times, file names made from
// titles, and the special characters of unit texts.
#include <windows.h>

#include <ctime>

#include "zylutil/text.h"  // the decimal separator

// Modes of utlFormatDateTime.
#define UTL_DATETIME 0       // date and time (also 1)
#define UTL_DATE 2           // date only
#define UTL_DATE_SYSTEM 3    // date only, in the system's short date form
#define UTL_TIME 4           // time only
#define UTL_TIME_MINUTES 5   // time only, without the seconds
#define UTL_DATETIME_NONE 6  // neither: an empty text

extern "C" {

// Formats a broken-down local time: the date as "dd.mm.yyyy", the time as
// "hh:mm:ss" (mode 5 "hh:mm"), both as "dd.mm.yyyy, hh:mm:ss" (the date part ends at the
// first comma). Mode 3 gives the date in the order and with the separator
// of win.ini's [intl] "iDate" (0 month-day-year, the default; 1
// day-month-year; 2 year-month-day) and "sDate" (default "."), in two-digit
// days and months and four-digit years. Writes at most size - 1 characters and a terminator; the
// length written. Other modes write an empty text.
int utlFormatDateTime(const struct tm* time, LPSTR text, DWORD size, DWORD mode);

// Makes a title into a file name in place: characters that a file name
// cannot hold (/ \ : * ? " < > | and control characters) become '_',
// leading and trailing blanks and dots go. Answers the text.
LPSTR utlCvtTitleToFileName(LPSTR title);

// The special characters of unit texts (µ, ², °, ...): mode 1 makes a text
// that came from an 8-bit source (Windows-1252 bytes, not valid UTF-8)
// into UTF-8 in place, within `size` bytes with its terminator; a text that
// is valid UTF-8 already stays as it is. The text's new length.
int strHandleCharExtension(LPSTR text, int mode, DWORD size = 256);

}  // extern "C"
