/*
 * Wraps a std::string in a text class that callers can use like a plain C string. Constructors,
 * assignments and appends here take a null pointer as empty text, so a null never reaches
 * std::string. The inline members work straight on the wrapped string, and the comparisons with a
 * plain pointer go through Compare. Text leaves as a pointer into that same string, so a pointer
 * obtained earlier must not be used after the text changes.
 */
#pragma once
// CString: the framework's text type, UTF-8 in memory. Lengths and
// positions count bytes, as the framework's 8-bit build counts chars.
#include <windows.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    // Copies exactly length bytes, zero bytes included, so text must have that many readable;
    // length must not be negative.
    CString(const char* text, int length) : m_text(text ? std::string(text, size_t(length)) : std::string()) {}
    // A repeat of zero or less gives empty text; without the test a negative count would become a
    // huge size_t.
    CString(char ch, int repeat = 1) : m_text(size_t(repeat > 0 ? repeat : 0), ch) {}
    CString(std::string text) : m_text(std::move(text)) {}

    // Bytes, not characters: "né" has length 3, because é takes two bytes in UTF-8.
    int GetLength() const { return int(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // Valid indexes run from 0 to GetLength() - 1; others, negative ones included, make at() throw
    // std::out_of_range.
    char GetAt(int index) const { return m_text.at(size_t(index)); }
    void SetAt(int index, char ch) { m_text.at(size_t(index)) = ch; }
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return m_text.c_str(); }
    // Use this for a %s argument: a CString passed through "..." is not converted to a pointer.
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    CString& operator=(const char* text) { m_text = text ? text : ""; return *this; }
    CString& operator=(char ch) { m_text.assign(1, ch); return *this; }
    CString& operator+=(const CString& s) { m_text += s.m_text; return *this; }
    CString& operator+=(const char* s) { if (s) m_text += s; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_text + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_text); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_text + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_text); }

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;  // ASCII letters fold; other bytes compare as they are
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // Without the pointer overloads, comparing with a literal would be ambiguous, since each side
    // converts to the other's type.
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    // Orders by unsigned byte value, so "Zebra" (0x5A) comes before "apple" (0x61).
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_text > b.m_text; }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);
    CString& Trim() { TrimRight(); return TrimLeft(); }
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // The attribute counts the implicit this as argument 1, so the format is 2 and the values
    // start at 3.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    // Loads a string resource from the current resource module.
    BOOL LoadString(UINT id);

    // Direct access for functions that fill a character buffer.
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    // Ends direct access; -1 takes the length up to the first zero byte.
    void ReleaseBuffer(int newLength = -1);

private:
    // Keeps its own length, so embedded zero bytes count in GetLength, though readers of the plain
    // pointer stop at the first.
    std::string m_text;
};
