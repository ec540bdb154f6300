/*
 * Implements the text operations of a string class over one std::string, m_text, which holds bytes
 * rather than characters. Positions and counts are clamped to the text by clampIndex in the
 * slicing and editing methods, while the searches answer -1 when nothing matches. Extraction
 * methods build a new CString; trimming and case changes edit in place and return the object so
 * that calls can be chained. Formatting funnels through FormatV. Direct writing goes through
 * GetBuffer, then ReleaseBuffer, which sets the length again.
 */
#include "afx/string.h"

#include "afx/extension.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Requires size >= 0. Callers that clamp a start and then a count pass the remaining length as the
// second size, so the two together never run past the end.
int clampIndex(int i, int size) { return std::clamp(i, 0, size); }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
// Compares by hand instead of calling isspace, so the result does not depend on the locale and
// bytes above 127 need no cast.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

int CString::Compare(const char* other) const {
    // Null compares as empty text, and strcmp's arbitrary magnitude is reduced to -1, 0 or 1.
    int r = strcmp(m_text.c_str(), other ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const {
    const char* a = m_text.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        // Folding to lower case affects order as well as equality: '_' (95) sorts before 'B',
        // which is compared as 'b' (98). The unsigned cast puts bytes above 127 after ASCII.
        unsigned char x = static_cast<unsigned char>(lowerAscii(*a));
        unsigned char y = static_cast<unsigned char>(lowerAscii(*b));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // The order matters, as the count is limited by what remains after the clamped start. With
    // "hello", Mid(3, 10) becomes start 3, count 2 and gives "lo"; Mid(9, 1) gives empty text.
    first = clampIndex(first, GetLength());
    count = clampIndex(count, GetLength() - first);
    return CString(m_text.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const { return CString(m_text.substr(0, size_t(clampIndex(count, GetLength())))); }

CString CString::Right(int count) const {
    count = clampIndex(count, GetLength());
    return CString(m_text.substr(m_text.size() - size_t(count)));
}

CString CString::SpanIncluding(const char* charSet) const {
    return Left(int(strspn(m_text.c_str(), charSet ? charSet : "")));
}

CString CString::SpanExcluding(const char* charSet) const {
    return Left(int(strcspn(m_text.c_str(), charSet ? charSet : "")));
}

int CString::Find(char ch, int start) const {
    // A start equal to the length is refused here but accepted by the substring overload, where an
    // empty substring can still match at the end.
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = m_text.find(ch, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* sub, int start) const {
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t p = m_text.find(sub, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = m_text.rfind(ch);
    return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* charSet) const {
    size_t p = m_text.find_first_of(charSet ? charSet : "");
    return p == std::string::npos ? -1 : int(p);
}

CString& CString::MakeUpper() {
    for (char& c : m_text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_text) c = lowerAscii(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString& CString::TrimLeft() {
    size_t n = 0;
    while (n < m_text.size() && isSpace(m_text[n])) ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char target) {
    const char set[2] = {target, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(const char* targets) {
    // An empty set strips nothing, since the first character is already outside it. If all
    // characters belong to the set, npos turns into erasing the whole text.
    size_t p = m_text.find_first_not_of(targets ? targets : "");
    m_text.erase(0, p == std::string::npos ? m_text.size() : p);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_text.empty() && isSpace(m_text.back())) m_text.pop_back();
    return *this;
}

CString& CString::TrimRight(char target) {
    const char set[2] = {target, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(const char* targets) {
    size_t p = m_text.find_last_not_of(targets ? targets : "");
    // The character at p is kept, hence p + 1; npos means nothing survives.
    m_text.erase(p == std::string::npos ? 0 : p + 1);
    return *this;
}

int CString::Replace(char oldCh, char newCh) {
    int n = 0;
    for (char& c : m_text)
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at each position, so it counts as no replacement.
    if (!oldText || !*oldText) return 0;
    const std::string from = oldText, to = newText ? newText : "";
    int n = 0;
    // The search resumes behind the inserted text, so a replacement containing the search text is
    // not replaced again: "a" to "aa" in "aba" gives "aabaa" and returns 2.
    for (size_t p = m_text.find(from); p != std::string::npos; p = m_text.find(from, p + to.size())) {
        m_text.replace(p, from.size(), to);
        ++n;
    }
    return n;
}

int CString::Remove(char ch) {
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return int(before - m_text.size());
}

int CString::Insert(int index, char ch) {
    m_text.insert(size_t(clampIndex(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    m_text.insert(size_t(clampIndex(index, GetLength())), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    index = clampIndex(index, GetLength());
    count = clampIndex(count, GetLength() - index);
    m_text.erase(size_t(index), size_t(count));
    return GetLength();
}

void CString::FormatV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // second pass.
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        m_text.clear();
        return;
    }
    // Output goes to a separate buffer with room for the terminator; m_text changes only
    // afterwards, so an argument may point into this string's own text.
    std::vector<char> buf(size_t(n) + 1);
    vsnprintf(buf.data(), buf.size(), format, args);
    m_text.assign(buf.data(), size_t(n));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    // Formats into a temporary because FormatV replaces the whole text of its object.
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    m_text += more.m_text;
}

BOOL CString::LoadString(UINT id) {
    // String table entries are limited to 4097 UTF-16 units; UTF-8 needs at most 3 bytes each.
    char buffer[4097 * 3 + 1];
    // The current resource module first, then the program and extension libraries.
    int n = ::LoadString(AfxFindStringResourceHandle(id), id, buffer, int(sizeof buffer));
    if (n <= 0) {
        m_text.clear();
        return FALSE;
    }
    m_text.assign(buffer, size_t(n));
    return TRUE;
}

char* CString::GetBuffer(int minLength) {
    // Only grows the text. The length is then minLength until ReleaseBuffer restores a true one,
    // and the pointer lasts until the text is next resized.
    if (minLength > GetLength()) m_text.resize(size_t(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
    m_text.resize(size_t(length > 0 ? length : 0));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means up to the first terminator, searched within the current size. The
    // clamp below lets this call shorten the text but not extend it.
    if (newLength < 0) newLength = int(strnlen(m_text.data(), m_text.size()));
    m_text.resize(size_t(clampIndex(newLength, GetLength())));
}
