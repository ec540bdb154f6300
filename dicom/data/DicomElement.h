#pragma once
// One data element: VR, value length, value bytes and, for sequences, items.

#include "data/DicomTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDicomDataSet;

// The items of a sequence element, in order.
using CDicomSequence = std::vector<CDicomPtr<CDicomDataSet>>;

// A backslash-separated text and the offsets at which its values begin
// (offset 0, the offset after each backslash, and the length plus one).
class CDicomValueList {
public:
    explicit CDicomValueList(std::string text);
    size_t Count() const { return m_offsets.size() - 1; }
    std::string Value(size_t index) const;  // empty beyond the last value

private:
    std::string m_text;
    std::vector<size_t> m_offsets;
};

class CDicomElement {
public:
    explicit CDicomElement(DicomVrCode vr);
    CDicomElement(DicomVrCode vr, uint32_t length, std::vector<uint8_t> value);
    CDicomElement(DicomVrCode vr, std::string_view text);  // padded to even length
    explicit CDicomElement(CDicomSequence items);
    // Elements of one number.
    static CDicomPtr<CDicomElement> MakeUS(uint16_t value);
    static CDicomPtr<CDicomElement> MakeSS(int16_t value);
    static CDicomPtr<CDicomElement> MakeUL(uint32_t value);
    static CDicomPtr<CDicomElement> MakeSL(int32_t value);
    static CDicomPtr<CDicomElement> MakeFL(float value);
    static CDicomPtr<CDicomElement> MakeFD(double value);

    // Setters of the decoders.
    void SetValue(DicomVrCode vr, uint32_t length, std::vector<uint8_t> value);
    void SetSequence(CDicomSequence items);

    DicomVrCode Vr() const { return m_vr; }
    uint32_t Length() const { return m_length; }
    const std::vector<uint8_t>& Value() const { return m_value; }
    bool HasItems() const { return m_items != nullptr; }
    CDicomSequence* Items() const { return m_items.get(); }

    // Typed values by index; 0 (or false) when the index is out of range.
    uint16_t GetUS(size_t index = 0) const;
    int16_t GetSS(size_t index = 0) const;
    uint32_t GetUL(size_t index = 0) const;
    int32_t GetSL(size_t index = 0) const;
    float GetFL(size_t index = 0) const;
    double GetFD(size_t index = 0) const;
    bool GetUS(uint16_t& out, size_t index) const;
    bool GetSS(int16_t& out, size_t index) const;
    bool GetUL(uint32_t& out, size_t index) const;
    bool GetSL(int32_t& out, size_t index) const;
    bool GetFL(float& out, size_t index) const;
    bool GetFD(double& out, size_t index) const;

    // The value as text, trimmed as the named VR asks.
    void GetString(std::string& out, DicomVrCode vr) const;
    void GetStringValue(std::string& out, size_t index, DicomVrCode vr) const;

private:
    bool ReadNumber(void* out, size_t size, size_t index) const;

    DicomVrCode m_vr;
    uint32_t m_length = 0;
    std::vector<uint8_t> m_value;
    std::unique_ptr<CDicomSequence> m_items;
};
