#pragma once
// The page exports of the report module: other modules, macros and scripts
// move between the open report's pages, add pages and store or load pages,
// page templates and the report's globals. TRUE and FALSE are 1 and 0;
// errors of the model reach the caller as the module's exception.
#include <windows.h>

extern "C" {

// TRUE when n lies within the report's pages and became current.
BOOL WINAPI repGotoPage(LONG pageNumber);
// `where` 0 inserts before the current page, 1 appends after the last;
// the template (null: the template for new pages) must be one of the
// report's. FALSE without a report, for another `where` or an unknown
// template.
BOOL WINAPI repNewPage(int where, LPCSTR templateName);
// These raise error 1001 without a report.
void WINAPI repSetPageTemplate(LPCSTR templateName, LONG templateId);
// -1 keeps the current page's number; another number must be one of the
// report's pages (error 1011 otherwise), whose file the page then replaces.
void WINAPI repSavePage(LONG pageNumber);
void WINAPI repLoadPage(LONG pageNumber);
void WINAPI repSavePageAsTemplate(LPCSTR templateName);
void WINAPI repSaveGlobals(void);
void WINAPI repLoadGlobals(void);

}  // extern "C"
