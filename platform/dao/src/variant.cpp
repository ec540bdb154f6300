/*
 * Implements the VARIANT, BSTR and SAFEARRAY calls on top of malloc and free, for byte strings and
 * one-dimensional byte arrays. A VARIANT owns its string or array: VariantCopy duplicates it and
 * VariantClear releases it. VariantInit must come first on raw memory, since VariantClear and
 * VariantCopy act on the type they find in it.
 */
#include "dao/variant.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr HRESULT kOk = 0;
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057);
}  // namespace

void VariantInit(VARIANT* v) {
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return kInvalidArgument;
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    if (v->vt == (VT_ARRAY | VT_UI1)) SafeArrayDestroy(v->parray);
    // Back to VT_EMPTY, so a second clear frees nothing.
    VariantInit(v);
    return kOk;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
    if (!destination || !source) return kInvalidArgument;
    // Must precede the clear, which would free the very data to be copied.
    if (destination == source) return kOk;
    VariantClear(destination);
    *destination = *source;
    // The plain assignment above shares the source's pointer; it is replaced here so that each
    // side frees its own block.
    if (source->vt == VT_BSTR && source->bstrVal) {
        destination->bstrVal = SysAllocStringLen(source->bstrVal, SysStringByteLen(source->bstrVal));
    } else if (source->vt == (VT_ARRAY | VT_UI1) && source->parray) {
        const ULONG bytes = source->parray->rgsabound[0].cElements;
        destination->parray = SafeArrayCreateVector(VT_UI1, source->parray->rgsabound[0].lLbound, bytes);
        if (destination->parray) std::memcpy(destination->parray->pvData, source->parray->pvData, bytes);
    }
    return kOk;
}

// The byte length is kept in the four bytes before the text, which ends
// with a zero.
BSTR SysAllocStringLen(const char* text, UINT bytes) {
    // For "abc" this takes 4 + 3 + 1 = 8 bytes, and the caller's pointer is 4 bytes into the
    // block. SysFreeString must step back by the same amount.
    auto* block = static_cast<char*>(std::malloc(sizeof(UINT) + bytes + 1));
    if (!block) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    char* s = block + sizeof(UINT);
    if (text) std::memcpy(s, text, bytes);
    else std::memset(s, 0, bytes);
    s[bytes] = 0;
    return s;
}

void SysFreeString(BSTR text) {
    if (text) std::free(text - sizeof(UINT));
}

UINT SysStringByteLen(BSTR text) {
    UINT bytes = 0;
    if (text) std::memcpy(&bytes, text - sizeof(UINT), sizeof bytes);
    return bytes;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
    if (type != VT_UI1) return nullptr;
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (!array) return nullptr;
    array->cDims = 1;
    array->cbElements = 1;
    // An empty array still gets one byte, as calloc may return null for a size of zero.
    array->pvData = std::calloc(count ? count : 1, 1);
    array->rgsabound[0] = {count, lowerBound};
    return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array) return kInvalidArgument;
    std::free(array->pvData);
    std::free(array);
    return kOk;
}
