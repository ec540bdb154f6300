#pragma once
// CArchive: the framework's binary serialisation. Stored files written by
// earlier versions of the workbench rely on these exact byte forms:
//  - numbers little-endian at their natural width;
//  - counts as a WORD, or 0xFFFF and a DWORD, or 0xFFFF, 0xFFFFFFFF and a QWORD;
//  - strings as a length prefix of 1 byte (< 255), 3 bytes (0xFF and a WORD,
//    < 0xFFFE) or 7 bytes (0xFF, 0xFFFF and a DWORD) followed by Windows-1252
//    text; text that 1252 cannot hold is stored as UTF-16 after the marker
//    0xFF 0xFFFE, with its length prefix counting UTF-16 units;
//  - objects as a tag: 0 for none, an index for an object already stored, or
//    a class (0xFFFF, schema WORD, name length WORD, name; or 0x8000 | index
//    for a class already stored) followed by the object's own data. Classes
//    and objects share one index space starting at 1; indexes from 0x7FFF on
//    are written as 0x7FFF and a DWORD.
#include "afx/file.h"

#include <cstdint>
#include <map>
#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    BOOL IsBufferEmpty() const { return m_pos == m_end; }
    CFile* GetFile() const { return m_file; }
    // Writes out what is buffered (store) or puts the file back at the
    // logical position (load), so the file can be used directly.
    void Flush();
    void Close();
    // Closes without writing or throwing.
    void Abort();

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

    void WriteString(const char* line);         // text as it is, no terminator
    BOOL ReadString(CString& line);             // up to a newline, which is dropped
    void WriteObject(const CObject* object);
    // Reads an object; throws CArchiveException::badClass when it is not of the expected class.
    CObject* ReadObject(const CRuntimeClass* expected);
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);

    // The schema of the object being loaded, once; -1 (as UINT) after that.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_schema = schema; }

    CArchive& operator<<(BYTE v) { return putLE(v, 1); }
    CArchive& operator<<(char v) { return putLE(BYTE(v), 1); }
    CArchive& operator<<(WORD v) { return putLE(v, 2); }
    CArchive& operator<<(SHORT v) { return putLE(WORD(v), 2); }
    CArchive& operator<<(LONG v) { return putLE(DWORD(v), 4); }
    CArchive& operator<<(DWORD v) { return putLE(v, 4); }
    CArchive& operator<<(LONGLONG v) { return putLE(ULONGLONG(v), 8); }
    CArchive& operator<<(ULONGLONG v) { return putLE(v, 8); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(bool v) { return putLE(DWORD(v ? 1 : 0), 4); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* object) { WriteObject(object); return *this; }

    CArchive& operator>>(BYTE& v) { v = BYTE(getLE(1)); return *this; }
    CArchive& operator>>(char& v) { v = char(getLE(1)); return *this; }
    CArchive& operator>>(WORD& v) { v = WORD(getLE(2)); return *this; }
    CArchive& operator>>(SHORT& v) { v = SHORT(getLE(2)); return *this; }
    CArchive& operator>>(LONG& v) { v = LONG(getLE(4)); return *this; }
    CArchive& operator>>(DWORD& v) { v = DWORD(getLE(4)); return *this; }
    CArchive& operator>>(LONGLONG& v) { v = LONGLONG(getLE(8)); return *this; }
    CArchive& operator>>(ULONGLONG& v) { v = getLE(8); return *this; }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(bool& v) { v = getLE(4) != 0; return *this; }
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& object) { object = ReadObject(nullptr); return *this; }

    CDocument* m_pDocument = nullptr;

private:
    CArchive& putLE(ULONGLONG value, int bytes);
    ULONGLONG getLE(int bytes);
    void fill();
    void writeTag(DWORD index, bool isClass);
    void readTag(WORD& tag, DWORD& index);
    const CRuntimeClass* classFromTag(WORD tag, DWORD index, const CRuntimeClass* expected, UINT* schema);
    void discardFailedLoad(size_t slot);
    [[noreturn]] void fail(int cause) const;

    CFile* m_file;
    bool m_loading;
    bool m_flushOnDelete;
    bool m_closed = false;
    std::vector<BYTE> m_buffer;
    size_t m_pos = 0;  // next byte in the buffer
    size_t m_end = 0;  // load: bytes in the buffer
    UINT m_schema = UINT(-1);
    // Store: indexes given to classes and objects. Load: what each index
    // names, and for each object the index of the object whose Serialize
    // read it (0 for the caller's own reads).
    std::map<const void*, DWORD> m_storeMap;
    std::vector<const void*> m_loadArray;  // [0] is the null entry
    std::vector<bool> m_loadIsClass;
    std::vector<UINT> m_loadSchema;
    std::vector<size_t> m_loadParent;
    size_t m_loadingIndex = 0;  // the object being read, 0 for none
};
