#pragma once
// The open dialogs' preview template, its picture control and the
// description lines of a previewed document.
#define IDD_FILE_PREVIEW 3012
#define IDC_FILE_PREVIEW_PICTURE 29201
#define IDC_FILE_PREVIEW_DESCRIPTION 29202
