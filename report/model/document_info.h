#pragma once
// The document information of the current report: its three time stamps
// (created, last saved, last printed), author, company, the users who
// saved and printed it last, its title, and the numbers auto texts show.
// A stamp that was never set reads as empty: zero fields.
#include <afx/string.h>
#include <windows.h>

#include <ctime>

void repSetCreatedTime(time_t t);
void repSetSavedTime(time_t t);
void repSetPrintedTime(time_t t);
// Local time where the stamp was taken.
void repGetCreatedTime(struct tm* out);
void repGetSavedTime(struct tm* out);
void repGetPrintedTime(struct tm* out);
void repGetCreatedSystemTime(SYSTEMTIME* out);
void repGetSavedSystemTime(SYSTEMTIME* out);
void repGetPrintedSystemTime(SYSTEMTIME* out);
// UTC.
void repGetCreatedFileTime(FILETIME* out);
void repGetSavedFileTime(FILETIME* out);
void repGetPrintedFileTime(FILETIME* out);

// TRUE when the report carries the text (`out` is empty otherwise).
BOOL repGetAuthor(CString& out);
BOOL repGetCompany(CString& out);
BOOL repGetLastSavedBy(CString& out);
void repSetAuthor(LPCSTR text);
void repSetCompany(LPCSTR text);
void repSetLastSavedBy(LPCSTR text);
void repSetLastPrintedBy(LPCSTR text);
void repSetReportTitle(LPCSTR text);
// The title a container of the report carries.
void repFormatContainerTitle(CString& out);

int repGetPageCount();
// The options' first page number (first automatic number) minus one.
int repGetPageNumberOffset();
int repGetAutoNumberOffset();

// "UserName" or "CompanyName" of the application's registry key; empty
// when missing.
CString repReadRegisteredName(LPCSTR valueName);
