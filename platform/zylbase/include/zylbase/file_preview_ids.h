#pragma once
// The open dialogs' preview template and its picture control.
#define IDD_FILE_PREVIEW 3012
#define IDC_FILE_PREVIEW_PICTURE 29201
