#pragma once
// The processing history: recorded macro lines of the commands that the
// user assigned to it, handed to the spectra touched since the previous
// recorded command.
#include <windows.h>

#include <map>

#include "hosa/hooks.h"
#include <string>

struct HistoryEntry {
    DWORD key = 0;
    DWORD assigned = 0;
    std::string name;
};

struct HistoryState {
    std::map<DWORD, HistoryEntry> commands;  // the command map
    bool built = false;
    std::string pending;
    BOOL enabled = TRUE;
    DWORD unassignment = 2;
    DWORD available = 0;
    HHOSAHOOK sheetHook = nullptr;  // event 14024, joined at start
};

HistoryState& vurHistory();

// Module start and end (hooks 14024 and 14008 joined and left, settings
// written at the end).
void vurHistoryInit();
void vurHistoryExit();
// Builds the command map once (the host's commands and custom commands).
void vurBuildCommandMap();
// Hook 14041: one recorded line.
LRESULT CALLBACK vurOnRecorderLine(LPARAM argument);
// Command 7561: the history settings dialog.
LRESULT vurCmdHistorySettings(struct tagHOSACMD* command);
// Hook 14024: the history page of the spectrum information sheet.
LRESULT CALLBACK vurOnHistorySheet(LPARAM argument);
