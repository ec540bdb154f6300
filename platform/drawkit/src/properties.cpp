/*
 * Compares, stores and loads the property records that components carry, from single values to
 * groups such as font or line settings. Equality goes through sameClass, which settles class and
 * id before a subclass compares its own fields. Serialize runs in both directions: the base
 * handles the id first, then the subclass its fields through the small helpers, which look at the
 * archive's direction themselves. The order of those calls is the stored layout, so changing it
 * makes existing drawings unreadable.
 */
#include "drawkit/properties.h"

#include "drawkit/exception.h"
#include "stored_form.h"

#include <afx/archive.h>

// The two IMPLEMENT_DYNAMIC classes have type information but no CreateObject, so a stored tag
// naming one of them yields no object. The IMPLEMENT_SERIAL classes can be created from their tag;
// their names are part of stored drawings.
IMPLEMENT_DYNAMIC(CODProperty, CObject)
IMPLEMENT_DYNAMIC(CODValueProperty, CODProperty)
IMPLEMENT_SERIAL(CODIntProperty, CODValueProperty, 1)
IMPLEMENT_SERIAL(CODBoolProperty, CODValueProperty, 1)
IMPLEMENT_SERIAL(CODColorProperty, CODValueProperty, 1)
IMPLEMENT_SERIAL(CODStringProperty, CODValueProperty, 1)
IMPLEMENT_SERIAL(CODEditProperties, CODProperty, 1)
IMPLEMENT_SERIAL(CODFontProperties, CODProperty, 1)
IMPLEMENT_SERIAL(CODLineProperties, CODProperty, 1)
IMPLEMENT_SERIAL(CODFillProperties, CODProperty, 1)
IMPLEMENT_SERIAL(CODOrientationProperties, CODProperty, 1)
IMPLEMENT_SERIAL(CODValueListProperty, CODProperty, 1)

namespace {

// Returns `other` as a T when it has exactly the class and the id of `self`, otherwise null. The
// runtime classes must be identical, not merely related, which is what makes the static_cast valid
// as long as T is the caller's own class. An int record and a bool record with the same id and
// number are therefore unequal.
template <class T>
const T* sameClass(const CODProperty& self, const CODProperty& other) {
    return self.GetRuntimeClass() == other.GetRuntimeClass() && self.GetId() == other.GetId()
               ? static_cast<const T*>(&other)
               : nullptr;
}

// Stored as a DWORD of 0 or 1. On reading, every nonzero number becomes 1, so a stored 5 loads as
// 1.
void serializeBool(CArchive& ar, BOOL& value) {
    if (ar.IsStoring()) {
        ar << DWORD(value ? 1 : 0);
    } else {
        DWORD stored;
        ar >> stored;
        value = stored != 0;
    }
}

template <class T>
void serializeValue(CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// The value travels through a LONG local, so the stored width is that of LONG. When storing, the
// assignment back leaves the value as it was.
void serializeInt(CArchive& ar, int& value) {
    LONG stored = value;
    serializeValue(ar, stored);
    value = int(stored);
}

}  // namespace

// Class and id are all the base can compare; a subclass with data has to override this, or two
// records with different values would count as equal.
BOOL CODProperty::IsEqual(const CODProperty& other) const {
    return sameClass<CODProperty>(*this, other) != nullptr;
}

// The id comes first in every record that calls this before its own fields, and readers rely on
// that order.
void CODProperty::Serialize(CArchive& ar) { serializeValue(ar, m_id); }

// Default for value records without a text form: the conversion fails with an exception that
// carries the property id, instead of returning an empty text.
CString CODValueProperty::GetText() const { throw new CODPropertyConversionException(m_id); }
void CODValueProperty::SetText(const CString&) { throw new CODPropertyConversionException(m_id); }

BOOL CODIntProperty::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODIntProperty>(*this, other);
    return o && o->m_value == m_value;
}

void CODIntProperty::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeInt(ar, m_value);
}

BOOL CODBoolProperty::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODBoolProperty>(*this, other);
    return o && o->m_value == m_value;
}

void CODBoolProperty::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    // The helper takes a BOOL reference, so the member goes through a local and comes back as true
    // or false.
    BOOL value = m_value;
    serializeBool(ar, value);
    m_value = value != 0;
}

BOOL CODColorProperty::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODColorProperty>(*this, other);
    return o && o->m_value == m_value;
}

void CODColorProperty::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeValue(ar, m_value);
}

// The counterpart of the base's text conversions: a string record refuses numbers and does not try
// to parse its text.
int CODStringProperty::GetInt() const { throw new CODPropertyConversionException(m_id); }
void CODStringProperty::SetInt(int) { throw new CODPropertyConversionException(m_id); }

BOOL CODStringProperty::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODStringProperty>(*this, other);
    return o && o->m_value == m_value;
}

void CODStringProperty::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeValue(ar, m_value);
}

BOOL CODEditProperties::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODEditProperties>(*this, other);
    return o && o->m_switches == m_switches;
}

void CODEditProperties::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeValue(ar, m_switches);
}

BOOL CODFontProperties::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODFontProperties>(*this, other);
    // A new font field must be added here and in Serialize, or a change to it would go unnoticed
    // in comparisons or be lost in storage.
    return o && o->m_faceName == m_faceName && o->m_pointSize == m_pointSize && o->m_weight == m_weight &&
           o->m_italic == m_italic && o->m_underline == m_underline && o->m_color == m_color;
}

void CODFontProperties::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeValue(ar, m_faceName);
    serializeInt(ar, m_pointSize);
    serializeInt(ar, m_weight);
    serializeBool(ar, m_italic);
    serializeBool(ar, m_underline);
    serializeValue(ar, m_color);
}

BOOL CODLineProperties::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODLineProperties>(*this, other);
    return o && o->m_color == m_color && o->m_width == m_width && o->m_style == m_style;
}

void CODLineProperties::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeValue(ar, m_color);
    serializeInt(ar, m_width);
    serializeInt(ar, m_style);
}

BOOL CODFillProperties::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODFillProperties>(*this, other);
    return o && o->m_color == m_color && o->m_filled == m_filled;
}

void CODFillProperties::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeValue(ar, m_color);
    serializeBool(ar, m_filled);
}

BOOL CODOrientationProperties::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODOrientationProperties>(*this, other);
    return o && o->m_angle == m_angle;
}

void CODOrientationProperties::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    serializeInt(ar, m_angle);
}

// Writes one entry and grows the list as needed. A negative index is ignored. With three values,
// SetAt(5, 9) resizes to six: entries 3 and 4 become 0 and entry 5 becomes 9.
void CODValueListProperty::SetAt(int index, int value) {
    if (index < 0) return;
    if (index >= GetCount()) m_values.resize(size_t(index) + 1, 0);
    m_values[size_t(index)] = value;
}

BOOL CODValueListProperty::IsEqual(const CODProperty& other) const {
    const auto* o = sameClass<CODValueListProperty>(*this, other);
    return o && o->m_values == m_values;
}

void CODValueListProperty::Serialize(CArchive& ar) {
    CODProperty::Serialize(ar);
    // When loading, the list is first sized with zeros and the loop below then fills it; when
    // storing, the same loop writes the entries. readCount is given sizeof(LONG) because
    // serializeInt stores each entry as a LONG, so an impossible count is refused before the list
    // is allocated.
    if (ar.IsStoring()) ar.WriteCount(m_values.size());
    else m_values.assign(drawkit::readCount(ar, sizeof(LONG)), 0);
    for (int& value : m_values) serializeInt(ar, value);
}
