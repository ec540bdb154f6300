#pragma once
// The image exports of the report module: other modules, macros and scripts
// fill an image frame or a record of the open report, named by its name in
// the drawing kit, from an image buffer or from a record of the active
// image database. Only components that lie on a page itself (not inside a
// group) are filled; one may lie on another page, which the report shows
// only while it is filled. TRUE and FALSE are 1 and 0.
#include <windows.h>

extern "C" {

// TRUE when the frame or record accepted the buffer's image; FALSE for
// buffer 0xFFFF, an empty buffer, no report, no such component or a refusal.
BOOL WINAPI repInsImgFromFramebuffer(LPCSTR componentName, UINT imageBuffer);
// TRUE when the frame took the record's image or the record its values;
// FALSE for a negative id, no report, no such component or a refusal.
BOOL WINAPI repInsImgFromDatabase(LPCSTR componentName, LONG recordId);

}  // extern "C"
