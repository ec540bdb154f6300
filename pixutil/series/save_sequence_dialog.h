#pragma once
// The save-sequence dialog: the file dialog with a panel of the sequence
// settings (colour mode, delay, blended frames, format options, zoom) that
// works directly on the handle of the dialog that runs
// (CBmpxMultiFileHandler::GetCurrent) and its writer.
#include <windows.h>

#include "multi_file_handler.h"

namespace save_sequence {

// The file types the running dialog offers, in the order of its filter
// list (the rows of kMfhFileTypes that the type mask names).
struct OfferedTypes {
    tagMFH_FILETYPE rows[4];
    int count = 0;

    // The row of a filter index (from 1), null outside the list.
    const tagMFH_FILETYPE* atFilterIndex(DWORD index) const;
    // The filter index (from 1) of the row with `type`, 0 when none has it.
    DWORD filterIndexOf(DWORD type) const;
};

OfferedTypes& offeredTypes();

// The panel's hook procedure (template IDD_PIX_SAVE_SEQUENCE).
UINT_PTR CALLBACK panelHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// The blending steps the panel offers, in percent, and how many frames each
// adds between two images (100 / alpha - 1).
inline constexpr DWORD kAlphas[] = {100, 50, 25, 20, 10, 5, 4};

}  // namespace save_sequence
