/*
 * Saves and loads the array and list classes through a CArchive, and gives them and the maps their
 * runtime type records. A stored container is a count followed by its elements in order, and both
 * branches of a Serialize method must agree on that layout. Arrays load through loadArray, which
 * replaces the old contents, while lists append what they read.
 */
#include "afx/collections.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CUIntArray, CObject, 0)
IMPLEMENT_SERIAL(CPtrArray, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

namespace {

// Counts come from files: grow step by step instead of trusting them with memory.
template <class Array, class ReadOne>
void loadArray(CArchive& ar, Array& array, ReadOne readOne) {
    // The count is read before the array is cleared, so an exception from ReadCount leaves the old
    // elements in place. One thrown later, by readOne, leaves the elements added so far.
    const DWORD_PTR count = ar.ReadCount();
    array.RemoveAll();
    for (DWORD_PTR i = 0; i < count; ++i) array.Add(readOne());
}

template <class Array, class Value>
void serializeNumbers(CArchive& ar, Array& array) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(array.GetSize()));
        // The cast to Value fixes the width in the archive, so it must match the type read back
        // below; CUIntArray, for one, travels as DWORD.
        for (INT_PTR i = 0; i < array.GetSize(); ++i) ar << Value(array[i]);
    } else {
        loadArray(ar, array, [&] {
            Value v;
            ar >> v;
            return v;
        });
    }
}

}  // namespace

void CByteArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetSize()));
        // The bytes go out as one block, yet can be read back singly because nothing stands
        // between the elements.
        ar.Write(GetData(), UINT(GetSize()));
    } else {
        loadArray(ar, *this, [&] {
            BYTE b;
            ar >> b;
            return b;
        });
    }
}

void CWordArray::Serialize(CArchive& ar) { serializeNumbers<CWordArray, WORD>(ar, *this); }
void CDWordArray::Serialize(CArchive& ar) { serializeNumbers<CDWordArray, DWORD>(ar, *this); }
void CUIntArray::Serialize(CArchive& ar) { serializeNumbers<CUIntArray, DWORD>(ar, *this); }

// Addresses have no meaning in a file.
void CPtrArray::Serialize(CArchive&) { AfxThrowNotSupportedException(); }

void CObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
    } else {
        loadArray(ar, *this, [&] {
            CObject* o;
            ar >> o;
            return o;
        });
    }
}

void CStringArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
    } else {
        loadArray(ar, *this, [&] {
            CString s;
            ar >> s;
            return s;
        });
    }
}

void CObList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetCount()));
        for (POSITION p = GetHeadPosition(); p;) ar << GetNext(p);
    } else {
        // There is no RemoveAll here: loading three objects into a list of two gives five, with
        // the new ones at the tail in their stored order.
        for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
            CObject* o;
            ar >> o;
            AddTail(o);
        }
    }
}

void CStringList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetCount()));
        for (POSITION p = GetHeadPosition(); p;) ar << GetNext(p);
    } else {
        for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
            CString s;
            ar >> s;
            AddTail(s);
        }
    }
}
