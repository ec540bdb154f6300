#pragma once
// The automation VARIANT as the engine exchanges field values: the tag and
// the value forms the engine's fields take. Texts (BSTR) are UTF-8 and are
// allocated with SysAllocStringLen; binary values are byte SAFEARRAYs.
#include <windows.h>

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using DATE = double;  // days since 1899-12-30, the time as the fraction
using BSTR = char*;

enum : VARTYPE {
    VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_DATE = 7, VT_BSTR = 8,
    VT_BOOL = 11, VT_UI1 = 17, VT_ARRAY = 0x2000
};
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    PVOID pvData;
    SAFEARRAYBOUND rgsabound[1];
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        LONG lVal;
        SHORT iVal;
        BYTE bVal;
        FLOAT fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        DATE date;
        BSTR bstrVal;
        SAFEARRAY* parray;
    };
};

extern "C" {
void VariantInit(VARIANT* v);
// Frees what the variant owns and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
// Clears destination and makes it a copy of source, with copies of the text
// and byte array it owns.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
BSTR SysAllocStringLen(const char* text, UINT bytes);
void SysFreeString(BSTR text);
UINT SysStringByteLen(BSTR text);
// A one-dimensional array of `count` bytes (VT_UI1 only).
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
}

// The same as VariantClear, in line for a value that owns nothing: walks
// clear every cell of every row they read, most of them numbers or nulls.
inline void VariantClearInline(VARIANT* v) {
    if (v->vt == VT_BSTR || v->vt == (VT_ARRAY | VT_UI1)) VariantClear(v);
    else *v = VARIANT{};
}
