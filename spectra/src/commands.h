#pragma once
// The command handlers of the module's command table. Each receives the
// host's command record: with HOSACMD_QUERYSTATE it answers the state
// (1 enabled, 2 disabled, plus 4 checked or 8 unchecked), otherwise it runs.
#include <windows.h>

struct tagHOSACMD;

LRESULT vurCmdInformation(tagHOSACMD* command);         // 7516
LRESULT vurCmdSpectrumToSheet(tagHOSACMD* command);     // 7522
LRESULT vurCmdSheetToSpectrum(tagHOSACMD* command);     // 7546
LRESULT vurCmdOneOperand(tagHOSACMD* command, int code);  // 7547, 7548, 7557 to 7560
LRESULT vurCmdFile(tagHOSACMD* command);                // 7574
BOOL vurOneOperand(int code);

// Module start and end.
DWORD vurModuleInit(HINSTANCE instance);
void vurModuleExit();
// The module's file types with the host (once, at the templates' creation).
BOOL vurRegisterFileTypes();
