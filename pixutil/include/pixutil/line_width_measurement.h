#pragma once
// The profile measurement as the host opens and closes it: a modeless
// sheet "Profile Measurement" with the pages Profile, Measure and
// Judgement beside the measured image, its profile image and its result
// sheet. One profile measurement runs at a time.
#include <windows.h>

extern "C" {

// Opens the measurement for the image buffer (low 16 bits) with the
// profile image built into `profileImage` (another buffer), continuing the
// result sheet `sheet` when it is a profile sheet (null: a new sheet when
// the first result comes). With the sheet already open it only comes to
// the top. 1; 2 when the operator declines to measure a protected image; 0
// when the two buffers are the same or none, or a window or object cannot
// be made.
DWORD bmpxProfileMeasurement(DWORD imageBuffer, DWORD profileImage, HWND sheet, DWORD reserved);
// Builds the sheet and its pages (no window yet); 0 when they cannot be
// made.
DWORD bmpxOpenLineWidthWindows(void);
// Makes the tracker and the controller for the built pages; 0 when the
// pages are missing or an object cannot be made.
DWORD bmpxOpenLineWidthClasses(void);
// Destroys the sheet's window and deletes the sheet and its pages. 1.
DWORD bmpxCloseLineWidthWindows(void);
// Deletes the controller (its settings saved) and the tracker. 1.
DWORD bmpxCloseLineWidthClasses(void);
// Both of the above. 1.
DWORD bmpxCloseLineWidthMeasurement(void);

}  // extern "C"
