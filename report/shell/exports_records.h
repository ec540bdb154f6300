#pragma once
// The record exports of the report module: a record (or field) group of the
// open report stored as a component template, and a record template put
// onto the current page as a new record.
#include <windows.h>

class CZylReportGroupComponent;

extern "C" {

// Stores `group`, or without one the single selected record of an editable
// page, as the component template `templateName`: 0, or 1001 when there is
// no group to store. Errors of the storing are raised as the module's
// exception (1001 for a missing name).
LONG WINAPI repSaveRecord(LPCSTR templateName, CZylReportGroupComponent* group);
// A new record built from the record template `templateName`, placed at
// the top left of what the report window shows and put onto the page, which
// is marked changed: 0, or
// 1001 when no record could be made. Errors of the loading are raised as
// the module's exception.
LONG WINAPI repLoadRecord(LPCSTR templateName);

}  // extern "C"
