#pragma once
// Texts as an RTF document holds them. The program's texts are narrow
// (Windows-1252) text; every character beyond ASCII is written as a
// Unicode escape "\uN" followed by the byte itself as "\'xx", which
// readers without Unicode show instead (one fallback byte, RTF's default).
#include <afx/file.h>
#include <afx/string.h>

// Backslashes doubled, braces preceded by a backslash, characters beyond
// ASCII escaped.
CString rtfEscape(LPCSTR text);
// rtfEscape, and every ":" written as "\:" (document variable values).
CString rtfEscapeVariable(LPCSTR text);
// rtfEscape, and every CRLF pair written as "\par " (text box texts).
CString rtfEscapeParagraphs(LPCSTR text);
// A face name as the font table can hold it: control characters, ";"
// (which ends a table entry), braces and backslashes left out.
CString rtfCleanFaceName(LPCSTR faceName);

// Writes the text's bytes; printf-style formatting.
void rtfWrite(CFile& file, LPCSTR text);
void rtfWriteFormat(CFile& file, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
// Two bytes 13, 10.
void rtfWriteLineEnd(CFile& file);
