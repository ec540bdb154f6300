#pragma once
// The date-time picker (the animation control is in win/animate.h).
#include "win/types.h"

#include <string>

#define DATETIMEPICK_CLASS "SysDateTimePick32"

// Date-time picker: the date shown in a format of "d", "dd", "M", "MM",
// "MMM", "y", "yy", "yyy", "yyyy" and 'quoted' literal text; its window
// text is the date in that format.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_SETFORMATA (DTM_FIRST + 5)
#define DTM_SETFORMAT DTM_SETFORMATA
#define GDT_ERROR -1
#define GDT_VALID 0
#define GDT_NONE 1
#define DTS_SHORTDATEFORMAT 0x0000

// The text a date-time picker shows for a date in a format.
std::string winFormatPickerDate(const SYSTEMTIME& date, const char* format);
