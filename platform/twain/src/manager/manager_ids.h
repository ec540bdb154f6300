#pragma once
// Resource ids of the source manager: the dialog in which the user chooses
// a source.
#define IDD_SELECT_SOURCE 100
#define IDC_SOURCE_LIST 101
