#pragma once
// The geometric measurement as the host opens and closes it: a modeless
// sheet "Geometric Measurement" with the pages Coordinates, Measure and
// Judgement beside the measured image and its result sheet. One
// measurement runs at a time.
#include <windows.h>

extern "C" {

// Opens the measurement for the image buffer (low 16 bits), continuing the
// result sheet `sheet` when it is one that fits (null: a new sheet when the
// first result comes). With the sheet already open it only comes to the
// top. 1; 2 when the operator declines to measure a protected image; 0
// when a window or object cannot be made.
DWORD bmpxGeometricMeasurement(DWORD imageBuffer, HWND sheet, DWORD reserved);
// Builds the sheet and its pages (no window yet); 0 when they cannot be
// made.
DWORD bmpxOpenGeometricMeasureWindows(void);
// Makes the tracker and the controller for the built pages; 0 when the
// pages are missing or an object cannot be made.
DWORD bmpxOpenGeometricMeasureClasses(void);
// Deletes the controller (its settings saved) and the tracker. 1.
DWORD bmpxCloseGeometricMeasureClasses(void);
// Destroys the sheet's window and deletes the sheet and its pages. 1.
DWORD bmpxCloseGeometricMeasureWindows(void);
// Both of the above. 1.
DWORD bmpxCloseGeometricMeasurement(void);

}  // extern "C"
