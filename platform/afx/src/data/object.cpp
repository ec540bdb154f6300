/*
 * Keeps a register of runtime classes by name and answers questions about an object's type.
 * AFX_CLASSINIT objects enter their class when constructed and FromName finds it again, while
 * IsKindOf follows the base class pointers instead of the register.
 */
#include "afx/object.h"

#include <cstring>
#include <map>
#include <string>

namespace {
// Class names are unique within the process; a later registration of the
// same name (a library loaded twice) keeps the first.
std::map<std::string, const CRuntimeClass*>& classRegister() {
    // Created on first use, because registrations run during static initialisation in no fixed
    // order across source files, and never deleted, so lookups still work while the program exits.
    static auto* reg = new std::map<std::string, const CRuntimeClass*>;
    return *reg;
}
}  // namespace

// Schema 0xFFFF marks a class as not serializable, which IsSerializable tests; the null base
// pointer ends the walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const AFX_CLASSINIT g_objectClassInit(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* newClass) {
    classRegister().emplace(newClass->m_lpszClassName, newClass);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className) return nullptr;
    auto it = classRegister().find(className);
    return it == classRegister().end() ? nullptr : it->second;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
