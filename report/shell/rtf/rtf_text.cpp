// Texts as an RTF document holds them.
#include "rtf_text.h"

#include <windows.h>

#include <cstdarg>
#include <cstring>

namespace {

// Prepares narrow text for RTF and writes text to a file. One loop, escape, serves the three
// public escaping functions, which differ in the flag they pass from this enum. The face name
// function first drops what a table entry cannot hold and sends the rest through the same loop.
// The write functions put bytes out as given, so callers escape their text beforehand.
enum EscapeExtras : unsigned {
    kColons = 1,
    kParagraphs = 2,
};

// The Unicode escape of a byte beyond ASCII, with the byte as fallback;
// only the fallback for a byte the code page leaves undefined.
void appendWide(CString& out, unsigned char byte)
{
    const char narrow = char(byte);
    WCHAR wide = 0;
    if (MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1) == 1 && wide >= 0x80)
        out.AppendFormat("\\u%d", int(short(wide)));
    out.AppendFormat("\\'%.2x", unsigned(byte));
}

CString escape(LPCSTR text, unsigned extras)
{
    CString out;
    if (text == nullptr)
        return out;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == ':' && (extras & kColons)) {
            out += "\\:";
        } else if (c == '\r' && p[1] == '\n' && (extras & kParagraphs)) {
            // The extra step passes over the LF, so a pair gives one paragraph break. A CR or LF
            // standing alone is copied as it is.
            out += "\\par ";
            ++p;
        } else if (c >= 0x80) {
            appendWide(out, c);
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

CString rtfEscape(LPCSTR text) { return escape(text, 0); }

CString rtfEscapeVariable(LPCSTR text) { return escape(text, kColons); }

CString rtfEscapeParagraphs(LPCSTR text) { return escape(text, kParagraphs); }

CString rtfCleanFaceName(LPCSTR faceName)
{
    CString kept;
    if (faceName == nullptr)
        return kept;
    for (const char* p = faceName; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != 0x7F && c != ';' && c != '{' && c != '}' && c != '\\')
            kept += char(c);
    }
    // Backslashes and braces are gone by now, so this changes just the bytes from 0x80 up.
    return rtfEscape(kept);
}

void rtfWrite(CFile& file, LPCSTR text) { file.Write(text, UINT(std::strlen(text))); }

void rtfWriteFormat(CFile& file, LPCSTR format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    file.Write(static_cast<LPCSTR>(text), UINT(text.GetLength()));
}

void rtfWriteLineEnd(CFile& file) { file.Write("\r\n", 2); }
