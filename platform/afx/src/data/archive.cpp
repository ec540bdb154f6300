/*
 * Stores and loads basic values, counts, strings and object graphs through a buffer over a CFile,
 * with numbers in little-endian order. Storing numbers classes and objects in one sequence as they
 * first appear and writes a later occurrence as a short tag. Loading rebuilds the same sequence in
 * parallel arrays, so both sides must enter a class, then its object, then the object's contents
 * in the same order. Nested ReadObject() calls share the current schema and slot, which each call
 * saves and restores. Close() or Flush() must run for buffered data to reach the file with errors
 * reported.
 */
#include "afx/archive.h"

#include "afx/collections.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {
constexpr WORD kNullTag = 0;
// Never clashes with a class tag: short indexes stay below 0x7FFF, so the largest is 0x8000 |
// 0x7FFE = 0xFFFE.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// Announces that the index follows in 32 bits.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_file(file),
      m_loading(mode & load),
      m_flushOnDelete(!(mode & bNoFlushOnDelete)),
      m_buffer(size_t(bufferSize > 0 ? bufferSize : 4096)) {
    // Slot 0 stands for the null object, so real entries start at 1 as in the store map. The four
    // arrays must always grow together.
    m_loadArray.push_back(nullptr);
    m_loadIsClass.push_back(false);
    m_loadSchema.push_back(0);
    m_loadParent.push_back(0);
}

CArchive::~CArchive() {
    if (m_closed) return;
    if (!m_loading && m_flushOnDelete) {
        try {
            Flush();
        } catch (CException* e) {
            e->Delete();  // a destructor must not throw; Close() reports the failure
        }
    }
    m_closed = true;
}

void CArchive::fail(int cause) const {
    AfxThrowArchiveException(cause, m_file ? m_file->GetFilePath().GetString() : nullptr);
}

void CArchive::Flush() {
    if (!m_file) return;
    if (m_loading) {
        // The file is ahead of the reader by what is still in the buffer. With 4096 bytes buffered
        // and 100 used it goes back 3996, so that others continue at the right place.
        if (m_end > m_pos) m_file->Seek(-LONGLONG(m_end - m_pos), CFile::current);
        m_pos = m_end = 0;
    } else {
        if (m_pos) m_file->Write(m_buffer.data(), UINT(m_pos));
        m_pos = 0;
    }
}

void CArchive::Close() {
    if (m_closed) return;
    Flush();
    m_closed = true;
}

// Drops what is still buffered: once closed, neither Close() nor the destructor flushes.
void CArchive::Abort() { m_closed = true; }

void CArchive::fill() {
    m_pos = 0;
    m_end = m_file->Read(m_buffer.data(), UINT(m_buffer.size()));
}

// Returns fewer bytes than asked only when the file gives no more; callers that need them all
// compare the result.
UINT CArchive::Read(void* buffer, UINT count) {
    if (!m_loading) fail(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        // Buffered bytes are used up first, so a direct read starts exactly where the buffer
        // ended.
        if (m_pos == m_end) {
            // Large reads go straight to the file.
            if (count - done >= m_buffer.size()) {
                UINT n = m_file->Read(out + done, count - done);
                done += n;
                break;
            }
            fill();
            if (m_end == 0) break;
        }
        const size_t n = std::min<size_t>(count - done, m_end - m_pos);
        memcpy(out + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += UINT(n);
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count) {
    if (m_loading) fail(CArchiveException::readOnly);
    const auto* in = static_cast<const BYTE*>(buffer);
    // A block that fills the buffer goes directly to the file, after a flush that keeps the
    // earlier bytes in front of it.
    if (count >= m_buffer.size()) {
        Flush();
        m_file->Write(in, count);
        return;
    }
    if (m_pos + count > m_buffer.size()) Flush();
    memcpy(m_buffer.data() + m_pos, in, count);
    m_pos += count;
}

CArchive& CArchive::putLE(ULONGLONG value, int bytes) {
    BYTE b[8];
    // Lowest byte first on any machine: 0x1234 in two bytes becomes 34 12. bytes may be at most 8,
    // the size of the local buffer.
    for (int i = 0; i < bytes; ++i) b[i] = BYTE(value >> (8 * i));
    Write(b, UINT(bytes));
    return *this;
}

ULONGLONG CArchive::getLE(int bytes) {
    BYTE b[8];
    if (Read(b, UINT(bytes)) != UINT(bytes)) fail(CArchiveException::endOfFile);
    ULONGLONG v = 0;
    for (int i = 0; i < bytes; ++i) v |= ULONGLONG(b[i]) << (8 * i);
    return v;
}

CArchive& CArchive::operator<<(float v) {
    // Copies the bit pattern instead of converting the number, so the value comes back exactly.
    DWORD bits;
    memcpy(&bits, &v, 4);
    return putLE(bits, 4);
}

CArchive& CArchive::operator<<(double v) {
    ULONGLONG bits;
    memcpy(&bits, &v, 8);
    return putLE(bits, 8);
}

CArchive& CArchive::operator>>(float& v) {
    DWORD bits = DWORD(getLE(4));
    memcpy(&v, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    ULONGLONG bits = getLE(8);
    memcpy(&v, &bits, 8);
    return *this;
}

// Takes 2, 6 or 14 bytes, where an all-ones field means that a wider one follows. 70000 is written
// as FF FF 70 11 01 00. The marker values themselves need the wider form, hence the strict
// comparisons.
void CArchive::WriteCount(DWORD_PTR count) {
    if (count < 0xFFFF) {
        putLE(count, 2);
        return;
    }
    putLE(0xFFFF, 2);
    if (count < 0xFFFFFFFF) {
        putLE(count, 4);
        return;
    }
    putLE(0xFFFFFFFF, 4);
    putLE(count, 8);
}

DWORD_PTR CArchive::ReadCount() {
    ULONGLONG count = getLE(2);
    if (count != 0xFFFF) return DWORD_PTR(count);
    count = getLE(4);
    if (count != 0xFFFFFFFF) return DWORD_PTR(count);
    return DWORD_PTR(getLE(8));
}

namespace {
// The length prefix of a stored string: 1, 3 or 7 bytes.
void putStringLength(CArchive& ar, size_t length) {
    if (length < 255) {
        ar << BYTE(length);
    } else if (length < 0xFFFE) {
        // A length of 300 becomes FF 2C 01. The limit is 0xFFFE and not 0xFFFF because 0xFFFE in
        // this place marks a UTF-16 string.
        ar << BYTE(0xFF) << WORD(length);
    } else {
        ar << BYTE(0xFF) << WORD(0xFFFF) << DWORD(length);
    }
}
}  // namespace

CArchive& CArchive::operator<<(const CString& s) {
    bool lossy = false;
    // Text that code page 1252 can hold without loss is stored in one byte per character; other
    // text follows as UTF-16 after a marker.
    const std::string ansi = winCodePageFromUtf8(1252, s.str(), &lossy);
    if (!lossy) {
        putStringLength(*this, ansi.size());
        Write(ansi.data(), UINT(ansi.size()));
        return *this;
    }
    const std::u16string wide = winUtf16FromUtf8(s.str());
    *this << BYTE(0xFF) << WORD(0xFFFE);
    // Counts 16-bit units, not bytes; the reader doubles it.
    putStringLength(*this, wide.size());
    for (char16_t c : wide) putLE(c, 2);
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    bool wide = false;
    // Undoes putStringLength(). FF FE FF 03 reads 0xFF, then the marker 0xFFFE, then starts over
    // with a length of 3 units, which is 6 bytes.
    ULONGLONG length = getLE(1);
    for (;;) {
        if (length < 0xFF) break;
        length = getLE(2);
        if (length == 0xFFFE) {  // UTF-16 follows; its length comes next
            wide = true;
            length = getLE(1);
            continue;
        }
        if (length == 0xFFFF) length = getLE(4);
        break;
    }
    // Never trust a stored length with memory: read in bounded pieces.
    std::string bytes;
    const size_t unit = wide ? 2 : 1;
    ULONGLONG remaining = length * unit;
    char chunk[4096];
    while (remaining > 0) {
        const UINT n = UINT(std::min<ULONGLONG>(remaining, sizeof chunk));
        // A length larger than the file ends here with an exception, after at most the bytes
        // really present were collected.
        if (Read(chunk, n) != n) fail(CArchiveException::endOfFile);
        bytes.append(chunk, n);
        remaining -= n;
    }
    if (!wide) {
        s = CString(winUtf8FromCodePage(1252, bytes));
    } else {
        std::u16string units(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = char16_t(BYTE(bytes[2 * i]) | (BYTE(bytes[2 * i + 1]) << 8));
        s = CString(winUtf8FromUtf16(units));
    }
    return *this;
}

void CArchive::WriteString(const char* line) {
    // Neither a length nor a line end is added; ReadString() needs the caller to write the
    // newline.
    if (line) Write(line, UINT(strlen(line)));
}

BOOL CArchive::ReadString(CString& line) {
    std::string text;
    char c;
    // Tells an empty line, which returns TRUE, from the end of the file, which returns FALSE.
    bool any = false;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n') break;
        text += c;
    }
    // Accepts both line endings by dropping the carriage return in front of the newline.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = CString(text);
    return any;
}

void CArchive::writeTag(DWORD index, bool isClass) {
    // Index 3 is written as 0x0003 for an object and 0x8003 for a class. From 0x7FFF on, the
    // marker and 32 bits are used.
    if (index < kBigObjectTag) {
        *this << WORD(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << DWORD(isClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
    if (cls->m_wSchema == 0xFFFF) fail(CArchiveException::badClass);  // not serializable
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        writeTag(it->second, true);
        return;
    }
    const size_t nameLength = strlen(cls->m_lpszClassName);
    *this << kNewClassTag << WORD(cls->m_wSchema & ~VERSIONABLE_SCHEMA) << WORD(nameLength);
    Write(cls->m_lpszClassName, UINT(nameLength));
    // Null is never in the map, so adding 1 gives the same number as the slot in the load array.
    const DWORD index = DWORD(m_storeMap.size() + 1);
    if (index > kMaxMapCount) fail(CArchiveException::badIndex);
    m_storeMap.emplace(cls, index);
}

void CArchive::WriteObject(const CObject* object) {
    if (!object) {
        *this << kNullTag;
        return;
    }
    // Objects are recognized by address, so a stored object must stay alive until storing ends;
    // another one at the same address would be taken for it.
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        writeTag(it->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    const DWORD index = DWORD(m_storeMap.size() + 1);
    if (index > kMaxMapCount) fail(CArchiveException::badIndex);
    // Entered before Serialize(), so an object that refers back to itself is written as a tag
    // instead of without end, and its contents get higher numbers.
    m_storeMap.emplace(object, index);
    const_cast<CObject*>(object)->Serialize(*this);
}

void CArchive::readTag(WORD& tag, DWORD& index) {
    *this >> tag;
    // Moves the class bit of a short tag to bit 31, so both forms look alike afterwards: 0x8003
    // becomes 0x80000003. For a new class the index means nothing, and callers test the tag first.
    index = tag == kBigObjectTag ? DWORD(getLE(4)) : ((DWORD(tag) & kClassTag) << 16) | (tag & 0x7FFF);
}

const CRuntimeClass* CArchive::classFromTag(WORD tag, DWORD index, const CRuntimeClass* expected, UINT* schema) {
    if (tag == kNewClassTag) {
        WORD storedSchema, nameLength;
        *this >> storedSchema >> nameLength;
        // The limit matches the local buffer, which keeps one byte for the terminating zero.
        if (nameLength == 0 || nameLength > 64) fail(CArchiveException::badClass);
        char name[65] = {};
        if (Read(name, nameLength) != nameLength) fail(CArchiveException::endOfFile);
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        // A file names only serializable classes: whatever its schema mark,
        // it must not make the framework create windows or device contexts.
        if (!cls || cls->m_wSchema == 0xFFFF) fail(CArchiveException::badClass);
        // A versionable class accepts any stored schema and can ask for it through
        // GetObjectSchema(); for others it must match exactly.
        if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && WORD(cls->m_wSchema) != storedSchema)
            fail(CArchiveException::badSchema);
        m_loadArray.push_back(cls);
        m_loadIsClass.push_back(true);
        m_loadSchema.push_back(storedSchema);
        m_loadParent.push_back(m_loadingIndex);
        index = DWORD(m_loadArray.size() - 1);
    } else {
        if (!(index & kBigClassTag)) fail(CArchiveException::badIndex);
        index &= ~kBigClassTag;
        // The flag check matters because the array holds untyped pointers: an object's slot must
        // not be read as a class.
        if (index == 0 || index >= m_loadArray.size() || !m_loadIsClass[index]) fail(CArchiveException::badIndex);
    }
    const auto* cls = static_cast<const CRuntimeClass*>(m_loadArray[index]);
    if (expected && !cls->IsDerivedFrom(expected)) fail(CArchiveException::badClass);
    if (schema) *schema = m_loadSchema[index];
    return cls;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema) {
    if (!m_loading) fail(CArchiveException::writeOnly);
    WORD tag;
    DWORD index;
    readTag(tag, index);
    return classFromTag(tag, index, expected, schema);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
    if (!m_loading) fail(CArchiveException::writeOnly);
    WORD tag;
    DWORD index;
    readTag(tag, index);
    if (tag != kNewClassTag && !(index & kBigClassTag)) {  // none, or an object read before
        if (index == 0) return nullptr;
        // A null slot belongs to an object whose load failed and which discardFailedLoad() has
        // deleted.
        if (index >= m_loadArray.size() || m_loadIsClass[index] || !m_loadArray[index])
            fail(CArchiveException::badIndex);
        auto* object = static_cast<CObject*>(const_cast<void*>(m_loadArray[index]));
        if (expected && !object->IsKindOf(expected)) fail(CArchiveException::badClass);
        return object;
    }
    UINT schema = 0;
    const CRuntimeClass* cls = classFromTag(tag, index, expected, &schema);
    CObject* object = cls->CreateObject();
    if (!object) fail(CArchiveException::badClass);
    const size_t slot = m_loadArray.size();
    // Entered before Serialize(), matching WriteObject(), so that references back to this object
    // resolve while it is still loading.
    m_loadArray.push_back(object);
    m_loadIsClass.push_back(false);
    m_loadSchema.push_back(0);
    // Records which object was being read at the time, 0 for none; discardFailedLoad() builds the
    // ownership tree from it.
    m_loadParent.push_back(m_loadingIndex);
    const UINT savedSchema = m_schema;
    const size_t savedIndex = m_loadingIndex;
    m_schema = schema;
    m_loadingIndex = slot;
    try {
        object->Serialize(*this);
    } catch (...) {
        m_schema = savedSchema;
        m_loadingIndex = savedIndex;
        // Inner failures arrive here first. Their slots are null by the time an outer object is
        // discarded, so nothing is deleted twice.
        discardFailedLoad(slot);
        throw;
    }
    m_schema = savedSchema;
    m_loadingIndex = savedIndex;
    return object;
}

namespace {

// Deletes an object of a failed load. A collection of object pointers does
// not own its elements, and nobody else holds those it read: they go with
// it (the elements of collections among them too).
void deleteObjectOfFailedLoad(size_t slot, const std::vector<const void*>& objects,
                  const std::unordered_map<size_t, std::vector<size_t>>& readBy) {
    auto* object = static_cast<CObject*>(const_cast<void*>(objects[slot]));
    const bool holdsElements =
        object->IsKindOf(RUNTIME_CLASS(CObList)) || object->IsKindOf(RUNTIME_CLASS(CObArray));
    // Elements are deleted only for these collections. Objects read by other classes are left to
    // the destructor of the object that read them.
    if (auto elements = readBy.find(slot); holdsElements && elements != readBy.end())
        for (size_t element : elements->second) deleteObjectOfFailedLoad(element, objects, readBy);
    delete object;
}

}  // namespace

// The object at `slot` failed to load: it is deleted (see deleteObjectOfFailedLoad),
// and every object read from it on is forgotten, so that a later reference
// to one of them fails instead of handing out a deleted object.
void CArchive::discardFailedLoad(size_t slot) {
    std::unordered_map<size_t, std::vector<size_t>> readBy;
    // A repeated reference gets no slot of its own, so each object is listed once, under the one
    // that first read it.
    for (size_t i = slot + 1; i < m_loadArray.size(); ++i)
        if (!m_loadIsClass[i] && m_loadArray[i]) readBy[m_loadParent[i]].push_back(i);
    deleteObjectOfFailedLoad(slot, m_loadArray, readBy);
    // Class entries stay valid, and the slots are kept rather than removed so that later indexes
    // still match the stored numbers.
    for (size_t i = slot; i < m_loadArray.size(); ++i)
        if (!m_loadIsClass[i]) m_loadArray[i] = nullptr;
}

UINT CArchive::GetObjectSchema() {
    // Gives the schema once for each object being loaded; a second call gets -1. ReadObject()
    // restores the outer value after a nested object.
    const UINT schema = m_schema;
    m_schema = UINT(-1);
    return schema;
}
