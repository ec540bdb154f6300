#pragma once
// Printing a spectrum: the page with the graph, the information block and
// the pages of the information records; the graph drawn into other
// programs' printouts and dialog items; the file-open preview of spectrum
// files; the spectrum document's print commands.
#include <windows.h>

#include "hosa/file_events.h"
#include "spectra/spectra.h"
#include "zylbase/preview_description.h"

// Prints one spectrum (0: the active one). Without dialog the default
// printer is used, otherwise the print dialog asks first. 1 when printed;
// 0 when the slot is not in use or locked, no printer was had, the dialog
// was cancelled or the printer failed (the job is then abandoned).
DWORD vurPrintSlot(WORD number, DWORD withoutDialog);

// The file-open preview: 0 for a record that is no spectrum's (the caller
// passes it on), 2 when the file does not load as a spectrum, else 1.
DWORD vurOnFilePreview(tagMHFILEPREVIEW* record);
// The hook of the host's file-open preview event (14058), set at the
// module's start and removed at its end.
BOOL vurSetFilePreviewHook();
void vurRemoveFilePreviewHook();

// The spectrum document's print commands: 107 with the print dialog, 110
// on the default printer; the answer of vurPrintSlot for the document's
// slot.
DWORD vurPrintDocument(BOOL withDialog);

// vurPrintEx, vurPaintDlgItem, vurSetPreviewDestLB and vurSetPreviewOKButtonText
// are exports: spectra/spectra.h.
