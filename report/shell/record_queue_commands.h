#pragma once
// Record and field groups saved as component templates: 1581 puts the
// selected group into the page's record queue, 1582 works the queue off
// (each waiting group named and saved), 1618 saves the one selected
// record or field at once under a name the person gives.
#include <windows.h>

LRESULT repRecordTemplateState(UINT id);
// 1581: 1; 1582: 0; 1618: 1 when saved, 2 when the naming was cancelled.
LRESULT repRunRecordTemplateCommand(UINT id);
