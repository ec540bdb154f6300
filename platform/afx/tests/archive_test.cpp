/*
 * Checks CArchive over memory and disk files: the exact bytes it writes for strings, numbers,
 * counts and object graphs, and the exception causes it reports for damaged or refused input.
 * Format tests write through stored(), which returns the bytes and leaves the file rewound, so the
 * same file can be loaded from next. Failure tests load byte vectors that are written by hand or
 * cut short and compare m_cause. Objects and classes are numbered in one sequence as they first
 * appear in an archive, and the hand-written bytes depend on that numbering.
 */
#include <afx/afx.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace archive_test {

class CShape : public CObject {
    DECLARE_SERIAL(CShape)
public:
    CString m_name;
    LONG m_size = 0;
    // Not owned: no destructor deletes it, so two shapes can point at each other and the test
    // frees each one once.
    CShape* m_partner = nullptr;
    // Stays 0 unless the object was loaded from an archive.
    UINT m_loadedSchema = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // Storing the partner as an object writes a reference if it is already in the archive,
            // else its whole content, so this call can nest.
            ar << m_name << m_size << static_cast<CObject*>(m_partner);
        } else {
            // Read before the fields, because loading the partner runs through the same archive
            // and brings a schema of its own.
            m_loadedSchema = ar.GetObjectSchema();
            // The partner is read with its type, so an object of a class not derived from CShape
            // raises badClass.
            ar >> m_name >> m_size >> m_partner;
        }
    }
};

// Rewinds twice: once to read from the start, and again so that the caller can open a loading
// archive on the file.
std::vector<BYTE> bytesOf(CMemFile& file) {
    std::vector<BYTE> out(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(out.data(), UINT(out.size()));
    file.SeekToBegin();
    return out;
}

template <class Store>
std::vector<BYTE> stored(Store store, CMemFile& file) {
    {
        // The archive buffers its output, so it must be closed before the file is read back. The
        // inner scope also ends its life before bytesOf moves the file position.
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    return bytesOf(file);
}

// The schema 2 is what the byte vectors below contain as 0x02, 0x00; changing it here breaks them.
IMPLEMENT_SERIAL(CShape, CObject, 2)

// Counts its live instances, so that a test sees what a failed load left.
class CCounted : public CObject {
    DECLARE_SERIAL(CCounted)
public:
    CCounted() { ++live; }
    ~CCounted() override { --live; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_value;
        else ar >> m_value;
    }
    // Shared by all instances, so a test must bring it back to 0 before it can read anything from
    // it.
    static int live;
    LONG m_value = 0;
};
int CCounted::live = 0;
IMPLEMENT_SERIAL(CCounted, CObject, 1)

// Loads an object from the bytes and expects the archive exception.
int loadFailure(std::vector<BYTE> bytes) {
    // The vector was taken by value, so its buffer outlives both the file and the archive that
    // read from it.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive in(&file, CArchive::load);
    try {
        // Typed as CObject so that the pointer itself does not restrict which class may be loaded.
        CObject* object = nullptr;
        in >> object;
        delete object;
    } catch (CArchiveException* e) {
        // Copied first, since Delete frees the exception that holds it.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}
}  // namespace archive_test
using namespace archive_test;


// Covers each change of prefix form. Lengths up to 254 take one byte, 255 needs 0xFF and a WORD,
// and the longest form adds 0xFFFF and a DWORD. 65534 already takes the longest form, because
// 0xFFFE in the WORD marks UTF-16 text. 70000 is 0x11170, hence 0x70, 0x11, 0x01, 0x00.
TEST(Archive, StringLengthPrefixes) {
    struct Case {
        size_t length;
        std::vector<BYTE> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const CString text(std::string(c.length, 'q'));
        CMemFile file;
        auto bytes = stored([&](CArchive& ar) { ar << text; }, file);
        // The letter q takes one byte, so the size is prefix plus length. The assertion also makes
        // the iterator range on the next line valid.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + long(c.prefix.size())), c.prefix);
        CArchive in(&file, CArchive::load);
        CString back;
        in >> back;
        EXPECT_EQ(back, text);
    }
}

TEST(Archive, TextIsWindows1252OrUtf16WhenNeeded) {
    CMemFile file;
    auto bytes = stored([](CArchive& ar) { ar << CString("Größe µm") << CString("Ω"); }, file);
    // The 8 counts Windows-1252 bytes. The second string has no such encoding, so it starts with
    // the mark 0xFF, 0xFE, 0xFF; its length 1 counts UTF-16 units, and 0x03A9 follows low byte
    // first.
    const std::vector<BYTE> expected = {8, 'G', 'r', 0xF6, 0xDF, 'e', ' ', 0xB5, 'm',
                                        0xFF, 0xFE, 0xFF, 1, 0xA9, 0x03};
    EXPECT_EQ(bytes, expected);
    CArchive in(&file, CArchive::load);
    CString a, b;
    in >> a >> b;
    EXPECT_EQ(a, "Größe µm");
    EXPECT_EQ(b, "Ω");
}

TEST(Archive, NumbersAndCountsRoundTrip) {
    CMemFile file;
    auto bytes = stored(
        [](CArchive& ar) {
            // The casts choose the stored width, and the reads below must use the same types in
            // the same order.
            ar << BYTE(0xAB) << WORD(0x1234) << LONG(-2) << DWORD(0xDEADBEEF) << SHORT(-3) << 1.5f << -2.25
               << LONGLONG(-5) << ULONGLONG(1) << true;
            ar.WriteCount(0xFFFE);
            ar.WriteCount(0xFFFF);
            ar.WriteCount(0x12345678);
        },
        file);
    // 0xFFFE still fits the two-byte form. 0xFFFF is the escape to the long form, so the value
    // 0xFFFF itself needs the escape and a DWORD. That makes 2 + 6 + 6 = 14 bytes at the end of
    // the file.
    const std::vector<BYTE> counts = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                                      0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
    ASSERT_GE(bytes.size(), counts.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - long(counts.size()), bytes.end()), counts);
    EXPECT_EQ(bytes[1], 0x34);  // little-endian WORD
    CArchive in(&file, CArchive::load);
    BYTE b;
    WORD w;
    LONG l;
    DWORD d;
    SHORT s;
    float f;
    double g;
    LONGLONG ll;
    ULONGLONG ull;
    bool flag;
    in >> b >> w >> l >> d >> s >> f >> g >> ll >> ull >> flag;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(g, -2.25);
    EXPECT_EQ(ll, -5);
    EXPECT_EQ(ull, 1u);
    EXPECT_TRUE(flag);
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
    EXPECT_EQ(in.ReadCount(), 0x12345678u);
    // The reads so far must have used up exactly what was written, so one more byte runs into the
    // end.
    BYTE past;
    try {
        in >> past;
        FAIL() << "read past the end";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(Archive, ObjectsWithClassTagsSchemaAndSharedReferences) {
    CShape a, b;
    a.m_name = "a";
    a.m_size = 1;
    a.m_partner = &b;
    b.m_name = "b";
    b.m_size = 2;
    b.m_partner = &a;  // a cycle: b refers back to a
    CMemFile file;
    // Storing a stores b within it, as its partner. The class takes index 1, a takes 2 and b takes
    // 3; b's own partner is then just the reference 2, which ends the cycle. The second write
    // finds b already stored and adds only the reference 3.
    auto bytes = stored([&](CArchive& ar) { ar << static_cast<CObject*>(&a) << static_cast<CObject*>(&b); }, file);
    // New class: 0xFFFF, schema 2, name length 6, "CShape"; a is index 2.
    const std::vector<BYTE> head = {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e',
                                    0x01, 'a', 0x01, 0x00, 0x00, 0x00,
                                    0x01, 0x80,  // b: class already stored (index 1)
                                    0x01, 'b', 0x02, 0x00, 0x00, 0x00,
                                    0x02, 0x00,  // b's partner: object 2 (a)
                                    0x03, 0x00}; // second top-level write: object 3 (b)
    EXPECT_EQ(bytes, head);

    CArchive in(&file, CArchive::load);
    CShape* loaded = nullptr;
    CObject* second = nullptr;
    in >> loaded >> second;
    // Ownership is taken before the assertions, so an early return still frees both objects.
    std::unique_ptr<CShape> ownA(loaded), ownB(static_cast<CShape*>(second));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_name, "a");
    EXPECT_EQ(loaded->m_loadedSchema, 2u);
    ASSERT_NE(loaded->m_partner, nullptr);
    // Compares addresses: the reference must lead to the object already loaded, not to a second
    // copy.
    EXPECT_EQ(loaded->m_partner, second);
    EXPECT_EQ(loaded->m_partner->m_partner, loaded);
}

TEST(Archive, DamagedInputThrowsArchiveExceptions) {
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    // The cases fail at different steps. Schema 7 meets a class of schema 2; 0x0005 and 0x8009
    // refer to an object and a class in a still empty archive. The truncated name claims 5 letters
    // and has one. The huge string claims 0x7FFFFFFF characters with none behind it, and must end
    // as endOfFile too.
    const Case cases[] = {
        {"unknown class", {0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00, 'C', 'N', 'o', 'p'}, CArchiveException::badClass},
        {"wrong schema", {0xFF, 0xFF, 0x07, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e'}, CArchiveException::badSchema},
        {"object index never stored", {0x05, 0x00}, CArchiveException::badIndex},
        {"class index never stored", {0x09, 0x80}, CArchiveException::badIndex},
        {"truncated object", {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e', 0x05, 'a'},
         CArchiveException::endOfFile},
        {"huge string length", {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e', 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0x7F},
         CArchiveException::endOfFile},
        {"class name of length 0", {0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}, CArchiveException::badClass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // CMemFile takes a writable buffer, but this archive only loads from it.
        CMemFile file(const_cast<BYTE*>(c.bytes.data()), UINT(c.bytes.size()));
        CArchive in(&file, CArchive::load);
        try {
            CShape* shape = nullptr;
            in >> shape;
            delete shape;
            ADD_FAILURE() << "no exception";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, c.cause);
            e->Delete();
        }
    }
}

TEST(Archive, DiskFileFlushPutsFileAtLogicalPosition) {
    const std::string path = (orvtest::tempDir() / "data.bin").string();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << DWORD(7) << CString("seven");
        ar.Close();
        file.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    // Four bytes for the DWORD, one for the length and five letters.
    EXPECT_EQ(file.GetLength(), 10u);
    CArchive ar(&file, CArchive::load);
    DWORD seven;
    ar >> seven;
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 4u);  // the buffer read ahead; Flush steps back
    char raw[7] = {};  // length byte, five letters, terminator
    EXPECT_EQ(file.Read(raw, 6), 6u);
    EXPECT_STREQ(raw + 1, "seven");

    CFileException error;
    CFile missing;
    // The directory is missing as well as the file, and the expected cause is still fileNotFound.
    // Open reports it through error and returns false instead of throwing.
    EXPECT_FALSE(missing.Open((orvtest::tempDir() / "none" / "x").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST(Archive, FailedCollectionLoadDeletesTheObjectsItRead) {
    auto counted = [](LONG value) {
        auto* c = new CCounted;
        c->m_value = value;
        return c;
    };
    // The collections live on the stack and only point at their elements. The array holds 4 and
    // the list, the list holds inner and 3, and inner holds 1 and 2, so object 3 is stored last.
    CObList inner;
    inner.AddTail(counted(1));
    inner.AddTail(counted(2));
    CObList list;
    list.AddTail(&inner);
    list.AddTail(counted(3));
    CObArray array;
    array.Add(counted(4));
    array.Add(&list);
    CMemFile file;
    auto bytes = stored([&](CArchive& ar) { ar << static_cast<CObject*>(&array); }, file);
    // The collections do not delete their elements, so the four counted objects are freed by hand
    // once they are stored.
    for (CObject* o : {inner.GetHead(), inner.GetTail(), list.GetTail(), array.GetAt(0)}) delete o;
    ASSERT_EQ(CCounted::live, 0);

    // Cut inside the last counted object: every object read so far must go,
    // the elements of the nested collections too.
    for (size_t cut = 1; cut <= 4; ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(loadFailure(std::vector<BYTE>(bytes.begin(), bytes.end() - long(cut))),
                  CArchiveException::endOfFile);
        EXPECT_EQ(CCounted::live, 0);
    }
}

TEST(Archive, ObjectsOfAFailedLoadCannotBeReferredToLater) {
    // A (index 2) with partner B (index 3), whose partner names the class
    // CObList (index 4) where a shape must stand: B and A fail to load.
    std::vector<BYTE> bytes = {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e',
                               0x01, 'a', 0x01, 0x00, 0x00, 0x00,
                               0x01, 0x80, 0x01, 'b', 0x02, 0x00, 0x00, 0x00,
                               0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C', 'O', 'b', 'L', 'i', 's', 't'};
    // Four more reads follow the failed one: object 2, object 3, class 4 with its 0x8000 bit, and
    // a null object.
    const std::vector<BYTE> after = {0x02, 0x00, 0x03, 0x00, 0x04, 0x80, 0x00, 0x00};
    bytes.insert(bytes.end(), after.begin(), after.end());
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive in(&file, CArchive::load);
    auto cause = [&](auto read) {
        try {
            read();
        } catch (CArchiveException* e) {
            const int c = e->m_cause;
            e->Delete();
            return c;
        }
        // The cast gives both return statements the type int, which the deduced return type
        // requires.
        return int(CArchiveException::none);
    };
    CShape* shape = nullptr;
    // The failure arises while B reads its partner and passes out through B and A.
    EXPECT_EQ(cause([&] { in >> shape; }), CArchiveException::badClass);
    // Reading goes on: the deleted objects are unknown, the class is not.
    CObject* object = nullptr;
    EXPECT_EQ(cause([&] { in >> object; }), CArchiveException::badIndex);
    EXPECT_EQ(cause([&] { in >> object; }), CArchiveException::badIndex);
    const CRuntimeClass* cls = nullptr;
    EXPECT_EQ(cause([&] { cls = in.ReadClass(); }), CArchiveException::none);
    EXPECT_EQ(cls, RUNTIME_CLASS(CObList));
    EXPECT_EQ(cause([&] { in >> object; }), CArchiveException::none);
    EXPECT_EQ(object, nullptr);
}

TEST(Archive, ClassesThatAreNotSerializableAreRefused) {
    // Their schema mark 0xFFFF in the file matches theirs; still no window,
    // device context or menu may come out of a file.
    for (const char* name : {"CWnd", "CFrameWnd", "CDC", "CMenu", "CGdiObject", "CObject"}) {
        SCOPED_TRACE(name);
        // New class tag, schema 0xFFFF, then the name's length as a WORD whose high byte is 0.
        std::vector<BYTE> bytes = {0xFF, 0xFF, 0xFF, 0xFF, BYTE(strlen(name)), 0x00};
        bytes.insert(bytes.end(), name, name + strlen(name));
        EXPECT_EQ(loadFailure(bytes), CArchiveException::badClass);
        // The class is read on its own as well, since ReadClass must refuse it even when no object
        // is asked for.
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive in(&file, CArchive::load);
        try {
            in.ReadClass();
            ADD_FAILURE() << "class accepted";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::badClass);
            e->Delete();
        }
    }
}
