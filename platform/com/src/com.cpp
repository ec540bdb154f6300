/*
 * Keeps one process-wide table that maps class ids to creation functions, and offers the COM start
 * and stop calls, object creation, string and variant helpers and the exception for failed calls
 * around it. CoCreateInstance finds the function registered through comRegisterClass and hands the
 * request to it, but only while the start count is above zero. One mutex guards both the table and
 * that count; the variant and error code uses neither.
 */
#include "com/com.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <mutex>
#include <tuple>

#include "com/com_error.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace com_registry {

// A strict order over ids, as the map needs for its keys: the three integer fields first, then the
// eight bytes of Data4.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const {
        if (std::tie(a.Data1, a.Data2, a.Data3) != std::tie(b.Data1, b.Data2, b.Data3))
            return std::tie(a.Data1, a.Data2, a.Data3) < std::tie(b.Data1, b.Data2, b.Data3);
        return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
    }
};

struct Entry {
    DWORD contexts;
    ComCreateFunction create;
};

struct State {
    std::mutex lock;
    int starts = 0;
    std::map<CLSID, Entry, GuidLess> classes;
};

// Allocated on first use and never deleted, so calls from destructors of static objects at exit
// still find it.
State& state() {
    static State* s = new State;
    return *s;
}

}  // namespace com_registry

HRESULT CoInitialize(void*) {
    auto& s = com_registry::state();
    std::lock_guard<std::mutex> hold(s.lock);
    return ++s.starts == 1 ? S_OK : S_FALSE;
}

void CoUninitialize(void) {
    auto& s = com_registry::state();
    std::lock_guard<std::mutex> hold(s.lock);
    // A surplus call leaves the count at 0, so the next CoInitialize still reaches 1 and answers
    // S_OK.
    if (s.starts > 0) --s.starts;
}

HRESULT OleInitialize(void* reserved) { return CoInitialize(reserved); }
void OleUninitialize(void) { CoUninitialize(); }

void comRegisterClass(REFCLSID clsid, DWORD contexts, ComCreateFunction create) {
    auto& s = com_registry::state();
    std::lock_guard<std::mutex> hold(s.lock);
    if (create) s.classes[clsid] = {contexts, create};
    else s.classes.erase(clsid);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return E_INVALIDARG;  // no aggregation
    ComCreateFunction create = nullptr;
    {
        auto& s = com_registry::state();
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.starts == 0) return CO_E_NOTINITIALIZED;
        const auto at = s.classes.find(clsid);
        // One shared context bit is enough for a match.
        if (at == s.classes.end() || (at->second.contexts & context) == 0) return REGDB_E_CLASSNOTREG;
        create = at->second.create;
    }
    // Runs after the lock is released: the mutex is not recursive, so a creation function that
    // itself calls CoCreateInstance would otherwise deadlock.
    return create(iid, object);
}

BSTR SysAllocString(const char* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char>::length(text)));
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, USHORT, VARTYPE type) {
    if (!destination || !source) return E_INVALIDARG;
    LONG number = 0;
    bool numeric = true;
    switch (source->vt) {
    case VT_EMPTY: number = 0; break;
    case VT_I4: number = source->lVal; break;
    case VT_I2: number = source->iVal; break;
    case VT_UI1: number = source->bVal; break;
    case VT_BOOL: number = source->boolVal ? -1 : 0; break;
    case VT_R4: number = static_cast<LONG>(source->fltVal); break;
    case VT_R8: number = static_cast<LONG>(source->dblVal); break;
    case VT_BSTR: {
        // Text to text needs no number, so "abc" must not reach the parsing below and fail there.
        if (type == VT_BSTR) break;
        char* end = nullptr;
        const char* text = source->bstrVal ? source->bstrVal : "";
        // Base 0 takes the prefix into account: "0x10" gives 16 and "010" gives 8, while "12a" is
        // refused for its rest.
        number = static_cast<LONG>(std::strtol(text, &end, 0));
        if (end == text || *end) return static_cast<HRESULT>(0x80020005u);  // type mismatch
        break;
    }
    default: numeric = false;
    }
    VARIANT result;
    VariantInit(&result);
    if (type == VT_I4 && numeric) {
        result.vt = VT_I4;
        result.lVal = number;
    } else if (type == VT_BOOL && numeric) {
        result.vt = VT_BOOL;
        result.boolVal = number ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_BSTR && source->vt == VT_BSTR) {
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocStringLen(source->bstrVal, SysStringByteLen(source->bstrVal));
        if (!result.bstrVal) return E_OUTOFMEMORY;
    } else if (type == VT_BSTR && numeric) {
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocString(std::to_string(number).c_str());
        if (!result.bstrVal) return E_OUTOFMEMORY;
    } else {
        return static_cast<HRESULT>(0x80020005u);
    }
    // Cleared only once the result is complete, so source and destination may be the same variant,
    // and a failed conversion leaves the destination unchanged.
    VariantClear(destination);
    *destination = result;
    return S_OK;
}

ComError::ComError(HRESULT result, IUnknown* object, const IID& iid) : result_(result), object_(object), iid_(iid) {
    if (object_) object_->AddRef();
}

// Delegates so that each copy takes a reference of its own, which its destructor gives back.
ComError::ComError(const ComError& other) : ComError(other.result_, other.object_, other.iid_) {}

ComError::~ComError() {
    if (object_) object_->Release();
}

void comIssueError(HRESULT result, IUnknown* object, const IID& iid) { throw ComError(result, object, iid); }
