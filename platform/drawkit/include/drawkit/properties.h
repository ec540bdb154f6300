#pragma once
// Property records: a value or a group of values under a 32-bit id. The
// kit's own ids are below 0x10000; programs add theirs from 0x10000 on.
#include <afx/object.h>
#include <afx/string.h>

#include <vector>

enum : DWORD {
    OD_PROP_LINE = 10,
    OD_PROP_FILL = 20,
    OD_PROP_FONT = 30,
    OD_PROP_EDIT = 40,
    OD_PROP_HIT_TESTED = 42,  // integer: 0 keeps a component from being hit or banded (absent: hit)
    OD_PROP_PAGE = 50,  // the model's page: its background fill
    OD_PROP_ROTATION_CENTRE = 60,  // CODValueListProperty: mode (0 middle, 1 point), x, y
    OD_PROP_TEXT_DIRECTION = 260,  // CODValueListProperty: vertical switch, character angle
    OD_PROP_ORIENTATION = 270,
    OD_PROP_USER = 0x10000,  // the first id of a program's own records
};

class CODProperty : public CObject {
    DECLARE_DYNAMIC(CODProperty)
public:
    DWORD GetId() const { return m_id; }
    virtual CODProperty* Clone() const = 0;
    // Same class, id and values.
    virtual BOOL IsEqual(const CODProperty& other) const;
    void Serialize(CArchive& ar) override;

protected:
    explicit CODProperty(DWORD id) : m_id(id) {}
    DWORD m_id;
};

// A single value. Integer, boolean and colour values convert into each
// other; text converts into nothing else.
class CODValueProperty : public CODProperty {
    DECLARE_DYNAMIC(CODValueProperty)
public:
    virtual BOOL IsText() const { return FALSE; }
    virtual int GetInt() const = 0;
    virtual void SetInt(int value) = 0;
    virtual CString GetText() const;  // throws CODPropertyConversionException unless IsText
    virtual void SetText(const CString& value);

protected:
    using CODProperty::CODProperty;
};

class CODIntProperty : public CODValueProperty {
    DECLARE_SERIAL(CODIntProperty)
public:
    explicit CODIntProperty(DWORD id = 0, int value = 0) : CODValueProperty(id), m_value(value) {}
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    int GetInt() const override { return m_value; }
    void SetInt(int value) override { m_value = value; }
    CODProperty* Clone() const override { return new CODIntProperty(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;

private:
    int m_value;
};

class CODBoolProperty : public CODValueProperty {
    DECLARE_SERIAL(CODBoolProperty)
public:
    explicit CODBoolProperty(DWORD id = 0, BOOL value = FALSE) : CODValueProperty(id), m_value(value != 0) {}
    BOOL GetValue() const { return m_value; }
    void SetValue(BOOL value) { m_value = value != 0; }
    int GetInt() const override { return m_value ? 1 : 0; }
    void SetInt(int value) override { m_value = value != 0; }
    CODProperty* Clone() const override { return new CODBoolProperty(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;

private:
    bool m_value;
};

class CODColorProperty : public CODValueProperty {
    DECLARE_SERIAL(CODColorProperty)
public:
    explicit CODColorProperty(DWORD id = 0, COLORREF value = 0) : CODValueProperty(id), m_value(value) {}
    COLORREF GetValue() const { return m_value; }
    void SetValue(COLORREF value) { m_value = value; }
    int GetInt() const override { return int(m_value); }
    void SetInt(int value) override { m_value = COLORREF(value); }
    CODProperty* Clone() const override { return new CODColorProperty(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;

private:
    COLORREF m_value;
};

class CODStringProperty : public CODValueProperty {
    DECLARE_SERIAL(CODStringProperty)
public:
    explicit CODStringProperty(DWORD id = 0, const CString& value = CString()) : CODValueProperty(id), m_value(value) {}
    const CString& GetValue() const { return m_value; }
    void SetValue(const CString& value) { m_value = value; }
    BOOL IsText() const override { return TRUE; }
    int GetInt() const override;  // throws CODPropertyConversionException
    void SetInt(int value) override;  // throws CODPropertyConversionException
    CString GetText() const override { return m_value; }
    void SetText(const CString& value) override { m_value = value; }
    CODProperty* Clone() const override { return new CODStringProperty(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CString m_value;
};

// A short list of whole numbers under one id; a record without a value
// reads 0 for it.
class CODValueListProperty : public CODProperty {
    DECLARE_SERIAL(CODValueListProperty)
public:
    explicit CODValueListProperty(DWORD id = 0, int count = 0) : CODProperty(id), m_values(size_t(count), 0) {}
    int GetCount() const { return int(m_values.size()); }
    int GetAt(int index) const { return index >= 0 && index < GetCount() ? m_values[size_t(index)] : 0; }
    void SetAt(int index, int value);  // grows the list to hold `index`
    CODProperty* Clone() const override { return new CODValueListProperty(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;

private:
    std::vector<int> m_values;
};

// Record 40: what may be done to a component or a page. Nine switches;
// the model runs no command on a read-only page.
class CODEditProperties : public CODProperty {
    DECLARE_SERIAL(CODEditProperties)
public:
    enum Switch : DWORD {
        ReadOnly = 1u << 0,
        CanSelect = 1u << 1,
        CanMove = 1u << 2,
        CanResize = 1u << 3,
        CanRotate = 1u << 4,
        CanEditText = 1u << 5,
        CanDelete = 1u << 6,
        CanConnect = 1u << 7,
        CanGroup = 1u << 8,
    };
    static constexpr DWORD kDefaults = CanSelect | CanMove | CanResize | CanRotate | CanEditText | CanDelete |
                                       CanConnect | CanGroup;

    CODEditProperties() : CODProperty(OD_PROP_EDIT) {}
    BOOL IsReadOnly() const { return Get(ReadOnly); }
    void SetReadOnly(BOOL on) { Set(ReadOnly, on); }
    BOOL Get(Switch which) const { return (m_switches & which) != 0; }
    void Set(Switch which, BOOL on) { m_switches = on ? (m_switches | which) : (m_switches & ~DWORD(which)); }
    DWORD GetSwitches() const { return m_switches; }
    CODProperty* Clone() const override { return new CODEditProperties(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;

private:
    DWORD m_switches = kDefaults;
};

// Record 30: the font of texts; the height in points.
class CODFontProperties : public CODProperty {
    DECLARE_SERIAL(CODFontProperties)
public:
    CODFontProperties() : CODProperty(OD_PROP_FONT) {}
    CString m_faceName = "Sans";
    int m_pointSize = 10;
    int m_weight = 400;
    BOOL m_italic = FALSE;
    BOOL m_underline = FALSE;
    COLORREF m_color = 0;
    CODProperty* Clone() const override { return new CODFontProperties(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;
};

// Record 10: the pen of outlines and lines; the width in logical units.
class CODLineProperties : public CODProperty {
    DECLARE_SERIAL(CODLineProperties)
public:
    CODLineProperties() : CODProperty(OD_PROP_LINE) {}
    COLORREF m_color = 0;
    int m_width = 1;
    int m_style = 0;  // PS_SOLID, PS_DASH, ... PS_NULL
    CODProperty* Clone() const override { return new CODLineProperties(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;
};

// Record 20 on components and 50 on the model (the page's background).
class CODFillProperties : public CODProperty {
    DECLARE_SERIAL(CODFillProperties)
public:
    explicit CODFillProperties(DWORD id = OD_PROP_FILL) : CODProperty(id) {}
    COLORREF m_color = RGB(255, 255, 255);
    BOOL m_filled = TRUE;  // FALSE: hollow
    CODProperty* Clone() const override { return new CODFillProperties(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;
};

// Record 270: the direction of a text, tenths of a degree counter-clockwise.
class CODOrientationProperties : public CODProperty {
    DECLARE_SERIAL(CODOrientationProperties)
public:
    CODOrientationProperties() : CODProperty(OD_PROP_ORIENTATION) {}
    int m_angle = 0;
    CODProperty* Clone() const override { return new CODOrientationProperties(*this); }
    BOOL IsEqual(const CODProperty& other) const override;
    void Serialize(CArchive& ar) override;
};
