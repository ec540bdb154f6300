#pragma once
// The image exports of the report module: other modules, macros and scripts
// fill an image frame of the open report, named by its name in the drawing
// kit, from an image buffer or from a record of the active image database.
// Only frames that lie on a page itself (not inside a group) are filled;
// the frame may lie on another page, which the report shows only while
// it is filled. TRUE and FALSE are 1 and 0.
#include <windows.h>

extern "C" {

// TRUE when the frame accepted the buffer's image; FALSE for buffer 0xFFFF,
// an empty buffer, no report, no such frame or a refusal.
BOOL WINAPI repInsImgFromFramebuffer(LPCSTR componentName, UINT imageBuffer);
// TRUE when the frame took the record's image; FALSE for a negative id,
// no report, no such frame or a refusal.
BOOL WINAPI repInsImgFromDatabase(LPCSTR componentName, LONG recordId);

}  // extern "C"
