#pragma once
// The attributes of one text made the defaults of new texts: kept in the
// profile section "Report" under "TextDefault..." keys, -4711 meaning no
// default.
#include <drawkit/drawkit.h>

// Every default: font, alignments, word break, multi-line, line and fill.
inline constexpr DWORD kRepAllTextDefaults = 0x3F0F07FF;
// Face and style of the font only (the texts of image frames).
inline constexpr DWORD kRepTextFaceAndStyle = 0x79;
inline constexpr int kRepNoTextDefault = -4711;

class CZylTextDefaults {
public:
    explicit CZylTextDefaults(CODComponent* component) : m_component(component) {}
    virtual ~CZylTextDefaults() = default;

    // A report text (automatic texts too).
    bool IsTextComponent() const;
    // Gives the text the stored defaults of the bits in `mask`, for the
    // attributes it has.
    void Apply(DWORD mask);
    // Stores every attribute of the text that has a value.
    void Save();

private:
    CODComponent* m_component;
};
