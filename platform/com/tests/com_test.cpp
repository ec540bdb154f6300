// OLE start, class registration, strings, variants and COM errors.
#include <gtest/gtest.h>

#include <cstring>

#include "com/com.h"
#include "com/com_error.h"
#include "com/vault.h"

namespace {

// A plain object that counts the live instances.
struct Counted : IUnknown {
    static inline int alive = 0;
    // The first reference belongs to whoever calls new.
    ULONG references = 1;
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        const ULONG left = --references;
        if (!left) delete this;
        return left;
    }
};

HRESULT makeCounted(REFIID iid, void** object) {
    auto* made = new Counted;
    // On success the count goes 1, 2, 1 and the caller keeps the one reference; for an interface
    // the object lacks, Release takes it from 1 to 0 and deletes it.
    const HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
}

TEST(Com, CreatesRegisteredClassesOnlyWhileStarted) {
    ComPtr<IVaultFileSystem> fs;
    EXPECT_EQ(CoCreateInstance(CLSID_VaultFileSystem, nullptr, CLSCTX_INPROC_SERVER, IID_IVaultFileSystem,
                               fs.PutVoid()),
              CO_E_NOTINITIALIZED);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    // The OLE start already counts as a COM start, so this one answers S_FALSE, yet it needs its
    // own CoUninitialize at the end.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // counted
    EXPECT_EQ(CoCreateInstance(CLSID_VaultFileSystem, nullptr, CLSCTX_INPROC_SERVER, IID_IVaultFileSystem,
                               fs.PutVoid()),
              S_OK);
    ASSERT_TRUE(fs);
    // An interface the object lacks, and an unknown class.
    ComPtr<IVaultSession> session;
    EXPECT_EQ(fs->QueryInterface(IID_IVaultSession, session.PutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(session);
    const CLSID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, session.PutVoid()),
              REGDB_E_CLASSNOTREG);
    // A class served in other contexts only, and one taken out again.
    const CLSID local = {0xABC, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};
    // Only the local server context is registered, so an in-process request finds nothing; with
    // both flags given, the one that matches is enough.
    comRegisterClass(local, CLSCTX_LOCAL_SERVER, &makeCounted);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(local, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.PutVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(local, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IUnknown,
                               object.PutVoid()),
              S_OK);
    EXPECT_TRUE(object);
    // Dropped before the count is read: 0 shows that neither the factory nor CoCreateInstance kept
    // a reference.
    object.Reset();
    EXPECT_EQ(Counted::alive, 0);
    // Context 0 with a null factory takes the class out.
    comRegisterClass(local, 0, nullptr);
    EXPECT_EQ(CoCreateInstance(local, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, object.PutVoid()),
              REGDB_E_CLASSNOTREG);
    CoUninitialize();
    OleUninitialize();
}

TEST(Com, StringsAndVariantConversions) {
    BSTR text = SysAllocString("Bild");
    ASSERT_NE(text, nullptr);
    // Characters take one byte here, so four letters are four bytes and the text compares as a
    // plain C string.
    EXPECT_EQ(SysStringByteLen(text), 4u);
    EXPECT_STREQ(text, "Bild");
    VARIANT value, number;
    VariantInit(&value);
    VariantInit(&number);
    value.vt = VT_BSTR;
    value.bstrVal = text;
    ASSERT_EQ(VariantChangeType(&number, &value, 0, VT_I4), static_cast<HRESULT>(0x80020005u));  // not a number
    // text is freed by hand while value still points at it; the next line must replace the pointer
    // before value is used again. From there VariantClear frees the new string.
    SysFreeString(text);
    value.bstrVal = SysAllocString("5");
    ASSERT_EQ(VariantChangeType(&number, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 5);
    // In place, from a short.
    VariantClear(&value);
    value.vt = VT_I2;
    value.iVal = -7;
    // Source and destination are the same variant, so the short must be read before the long
    // overwrites it, and the sign must survive the widening.
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(value.lVal, -7);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(Com, ErrorsCarryResultObjectAndInterface) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ComPtr<IVaultSession> session;
    ASSERT_EQ(CoCreateInstance(CLSID_VaultSession, nullptr, CLSCTX_LOCAL_SERVER, IID_IVaultSession, session.PutVoid()),
              S_OK);
    try {
        comCheck(E_OUTOFMEMORY, session.Get(), IID_IVaultSession);
        FAIL() << "no error raised";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Error(), E_OUTOFMEMORY);
        EXPECT_EQ(error.Object(), session.Get());
        EXPECT_TRUE(error.Interface() == IID_IVaultSession);
    }
    // A success code comes back as it is, S_FALSE included; only failures are thrown.
    EXPECT_EQ(comCheck(S_FALSE, nullptr, IID_IUnknown), S_FALSE);
    OleUninitialize();
}

}  // namespace
