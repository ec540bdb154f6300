#pragma once
// Palette files: RIFF palettes (".pal", decoded here) and lookup-table
// files (".lut", read by the base library), loaded into colour tables of
// 256 entries of blue, green, red, reserved; the file dialog that asks for
// a palette file's name, with a preview of the palette while loading.
#include <windows.h>

extern "C" {

// Decodes a RIFF palette of `size` bytes: "RIFF", the rest's size, "PAL ",
// "data", the data's size, version 0x0300 and 256 entries of red, green,
// blue, flags from byte 24. Files of 1048 to 1050 bytes are taken (the
// extra bytes ignored). 1 with the table filled (reserved bytes 0), 0 for
// another size or header, the table untouched.
int palDecodeFile(const BYTE* data, int size, RGBQUAD* table);

// Loads the palette file at `path`: extension ".lut" (any case) through
// the base library, any other as a RIFF palette. Non-zero on success; 0
// with the table untouched otherwise (a file that cannot be read is told
// in a message box).
BOOL bmpxLoadPalette(LPCSTR path, RGBQUAD* table);

// Asks for a palette file's name: `name` (260 bytes) gives the proposed
// name, in the "lut" folder beside the library when it has no folder, and
// takes the chosen path. `save` non-zero asks for a name to save under.
// Non-zero when the user confirmed a name, 0 otherwise (and for a null name).
BOOL bmpxGetPaletteFileName(LPSTR name, BOOL save);

// Asks for a palette file to load and loads it into the table: 0 when no
// name was confirmed, else bmpxLoadPalette's result.
BOOL dlgLoadPalette(LPSTR name, RGBQUAD* table);

// The open dialog's hook and its preview: palShowPreview shows the palette
// of the selected file in the grid (1; 0 with the grid hidden when no
// palette file is selected or it does not load; 1 while the preview is
// collapsed); palSetPreviewSize sizes the dialog to the preview's state,
// toggling it first when `keep` is 0.
UINT_PTR CALLBACK palFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL palShowPreview(HWND dialog);
void palSetPreviewSize(HWND dialog, BOOL keep);

}  // extern "C"
