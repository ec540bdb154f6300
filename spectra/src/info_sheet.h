#pragma once
// The spectrum information sheet: a general page, a page for each known
// information block the spectrum holds, pages other modules registered for
// their blocks, and pages added through host event 14024.
#include <windows.h>

// Module start and end: the registry of information pages.
void vurInfoPagesInit();
void vurInfoPagesExit();
