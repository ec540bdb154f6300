#pragma once
// Resource ids of the base library (its own range, clear of the other
// libraries' ids).

// The text document type: the template's "\n"-separated type string.
#define IDR_TEXTDOC 29001

// Messages.
#define IDS_FILE_NOT_FOUND 29101
#define IDS_NO_DOCUMENT_TYPE 29102
#define IDS_IMAGE_NOT_OPENED 29103
#define IDS_IMAGE_NOT_SAVED 29104
#define IDS_SAVE_IMAGE_TITLE 29105

// The title of an image pasted from the clipboard.
#define IDS_CLIPBOARD_TITLE 29106
// The image information box: buffer, title, size, kind, file.
#define IDS_IMAGE_INFORMATION 29107
#define IDS_ROI_ONLY 29108
#define IDS_ROI_OUTSIDE 29109

// The TIFF options dialog and its first radio button (one for each
// compression code, in code order).
#define IDD_TIFF_OPTIONS 29201
#define IDC_TIFF_NONE 1001
#define IDC_TIFF_JPEG 1002
#define IDC_TIFF_PACKBITS 1003
#define IDC_TIFF_LOSSLESS 1004
