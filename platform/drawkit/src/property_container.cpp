/*
 * Holds a component's property records by id, at most one for each id, and owns them. Typed
 * getters and setters go through valueRecord, which tells a missing record (null) from one that
 * holds several values (an exception). Getters report a missing record with FALSE, while setters
 * create one of the matching class. Copying clones each record, so two containers never share one.
 */
#include "drawkit/property_container.h"

#include "drawkit/exception.h"
#include "stored_form.h"

#include <afx/archive.h>

CODPropertyContainer::CODPropertyContainer(const CODPropertyContainer& other) { *this = other; }

CODPropertyContainer& CODPropertyContainer::operator=(const CODPropertyContainer& other) {
    // Without this check, assigning a container to itself would clear the records it is about to
    // clone.
    if (this == &other) return *this;
    m_records.clear();
    for (const auto& [id, record] : other.m_records) m_records[id].reset(record->Clone());
    return *this;
}

void CODPropertyContainer::AddProperty(CODProperty* property) {
    // Takes ownership of the record; one already stored under the same id is deleted, so pointers
    // obtained earlier from GetProperty for that id become invalid. Null is ignored.
    if (property) m_records[property->GetId()].reset(property);
}

// The container still owns the returned record; callers must not delete it.
CODProperty* CODPropertyContainer::GetProperty(DWORD id) const {
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : it->second.get();
}

CODValueProperty* CODPropertyContainer::valueRecord(DWORD id) const {
    CODProperty* record = GetProperty(id);
    if (!record) return nullptr;
    // A record of several values (a font, say) is no single value.
    if (!record->IsKindOf(RUNTIME_CLASS(CODValueProperty))) throw new CODPropertyConversionException(id);
    return static_cast<CODValueProperty*>(record);
}

// On FALSE `value` is left as it was, so callers can preset a default. A text record throws from
// GetInt instead of giving FALSE.
BOOL CODPropertyContainer::GetValue(DWORD id, int& value) const {
    CODValueProperty* record = valueRecord(id);
    if (!record) return FALSE;
    value = record->GetInt();
    return TRUE;
}

BOOL CODPropertyContainer::GetValue(DWORD id, CString& value) const {
    CODValueProperty* record = valueRecord(id);
    if (!record) return FALSE;
    value = record->GetText();
    return TRUE;
}

BOOL CODPropertyContainer::GetColor(DWORD id, COLORREF& value) const {
    // Colours are read through the int path, so a plain int record also serves as a colour.
    int number = 0;
    if (!GetValue(id, number)) return FALSE;
    value = COLORREF(number);
    return TRUE;
}

void CODPropertyContainer::SetValue(DWORD id, int value) {
    // An existing record keeps its class and only gets a new number: a colour record set here
    // stays a colour record. The int record is made only when the id is new.
    if (CODValueProperty* record = valueRecord(id))
        record->SetInt(value);
    else
        AddProperty(new CODIntProperty(id, value));
}

void CODPropertyContainer::SetBool(DWORD id, BOOL value) {
    if (CODValueProperty* record = valueRecord(id))
        record->SetInt(value ? 1 : 0);
    else
        AddProperty(new CODBoolProperty(id, value));
}

void CODPropertyContainer::SetValue(DWORD id, const CString& value) {
    if (CODValueProperty* record = valueRecord(id))
        record->SetText(value);
    else
        AddProperty(new CODStringProperty(id, value));
}

void CODPropertyContainer::SetColor(DWORD id, COLORREF value) {
    if (CODValueProperty* record = valueRecord(id))
        record->SetInt(int(value));
    else
        AddProperty(new CODColorProperty(id, value));
}

BOOL CODPropertyContainer::IsEqual(const CODPropertyContainer& other) const {
    // With equal sizes and unique ids, finding each of our ids in the other container proves that
    // it has no extra ones.
    if (m_records.size() != other.m_records.size()) return FALSE;
    for (const auto& [id, record] : m_records) {
        const CODProperty* theirs = other.GetProperty(id);
        if (!theirs || !record->IsEqual(*theirs)) return FALSE;
    }
    return TRUE;
}

void CODPropertyContainer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_records.size());
        for (const auto& [id, record] : m_records) drawkit::writeProperty(ar, record.get());
        return;
    }
    // Old records go first, so loading replaces and does not merge. If a later record throws,
    // those read before it remain.
    m_records.clear();
    // A record takes at least its class tag and its id.
    const DWORD count = drawkit::readCount(ar, 2 + 4);
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<CODProperty> record(drawkit::readProperty(ar));
        const DWORD id = record->GetId();
        // The ids in m_records are unique, so the writer never produces a repeat; accepting one
        // would silently replace the earlier record.
        if (m_records.count(id)) ODThrowException("A property id stored twice.");
        m_records[id] = std::move(record);
    }
}
