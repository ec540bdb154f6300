#pragma once
// Objects with run-time classes: class name, base class, schema and dynamic
// creation. Other code classifies objects by the class name as written in
// the source, so the macros below record exactly that name.
#include <windows.h>

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or NULL when it has no dynamic creation.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // Every class declared with the macros below, by its exact name.
    static const CRuntimeClass* FromName(const char* className);
};

// Adds a class to the by-name register at load time.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* newClass);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                         \
public:                                                     \
    static const CRuntimeClass class##class_name;           \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)  \
    DECLARE_DYNCREATE(class_name)   \
    friend CArchive& operator>>(CArchive& ar, class_name*& object);

#define ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)              \
    const CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), \
                                                         schema, create,                       \
                                                         RUNTIME_CLASS(base_class_name)};      \
    static const AFX_CLASSINIT orvClassInit_##class_name(&class_name::class##class_name);      \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                     \
    CObject* class_name::CreateObject() { return new class_name; }           \
    ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                              \
    CObject* class_name::CreateObject() { return new class_name; }                         \
    ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject) \
    CArchive& operator>>(CArchive& ar, class_name*& object) {                              \
        object = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));       \
        return ar;                                                                         \
    }

// Schema flag: the loader accepts any schema and lets Serialize ask for it.
#define VERSIONABLE_SCHEMA 0x80000000u

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define DYNAMIC_DOWNCAST(class_name, object)                                       \
    ((object) && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name*>(object) \
                                                                  : nullptr)
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
