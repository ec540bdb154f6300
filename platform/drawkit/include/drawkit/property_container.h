#pragma once
// The records of a component or a model, by id, in id order. The
// container owns its records.
#include "drawkit/properties.h"

#include <map>
#include <memory>

class CODPropertyContainer {
public:
    CODPropertyContainer() = default;
    CODPropertyContainer(const CODPropertyContainer& other);
    CODPropertyContainer& operator=(const CODPropertyContainer& other);

    // Takes the record; one of the same id goes.
    void AddProperty(CODProperty* property);
    CODProperty* GetProperty(DWORD id) const;  // null: none
    BOOL HasProperty(DWORD id) const { return m_records.count(id) != 0; }
    BOOL RemoveProperty(DWORD id) { return m_records.erase(id) != 0; }
    int GetCount() const { return int(m_records.size()); }
    void RemoveAll() { m_records.clear(); }

    // Single values. Get: FALSE when there is no record; a record of
    // another kind that cannot convert throws CODPropertyConversionException.
    // Set: changes the record of that id or adds one of the value's kind.
    BOOL GetValue(DWORD id, int& value) const;
    BOOL GetValue(DWORD id, CString& value) const;
    BOOL GetColor(DWORD id, COLORREF& value) const;
    void SetValue(DWORD id, int value);
    void SetBool(DWORD id, BOOL value);
    void SetValue(DWORD id, const CString& value);
    void SetColor(DWORD id, COLORREF value);

    // Record by record: same ids and equal records.
    BOOL IsEqual(const CODPropertyContainer& other) const;
    void Serialize(CArchive& ar);

private:
    CODValueProperty* valueRecord(DWORD id) const;
    std::map<DWORD, std::unique_ptr<CODProperty>> m_records;
};
