// Printing a spectrum and the pictures of it that other windows show.
#include "print.h"

DWORD vurPrintSlot(WORD, DWORD) { return 0; }
DWORD vurOnFilePreview(tagSPCPREVIEW*) { return 0; }
BOOL vurSetFilePreviewHook() { return TRUE; }
void vurRemoveFilePreviewHook() {}
DWORD vurPrintDocument(BOOL) { return 0; }
DWORD vurPrintEx(HDC, WORD, RECT*) { return 1; }
INT vurPaintDlgItem(WORD, HWND, DWORD, DWORD, DWORD, RECT*) { return 0; }
void vurSetPreviewDestLB(WORD) {}
void vurSetPreviewOKButtonText(char*) {}
