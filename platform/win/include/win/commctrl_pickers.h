#pragma once
// The date-time picker and the animation control.
#include "win/types.h"

#include <string>

#define DATETIMEPICK_CLASS "SysDateTimePick32"
#define ANIMATE_CLASS "SysAnimate32"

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

// Animation control: plays the frames of an uncompressed AVI clip (8-bit
// palette or 24-bit frames) from a resource of type "AVI" or a file.
#define ACM_OPENA (WM_USER + 100)
#define ACM_OPEN ACM_OPENA
#define ACM_PLAY (WM_USER + 101)
#define ACM_STOP (WM_USER + 102)
#define ACS_CENTER 0x0001
#define ACS_TRANSPARENT 0x0002
#define ACS_AUTOPLAY 0x0004

// The text a date-time picker shows for a date in a format.
std::string winFormatPickerDate(const SYSTEMTIME& date, const char* format);
