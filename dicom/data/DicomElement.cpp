/*
 * Holds a value either as bytes or as sequence items, and turns the bytes into numbers or text on
 * request. SetValue and SetSequence each drop the other form, so the two are not filled together.
 * Numbers are copied in and out of the byte vector unchanged and therefore sit in the machine's
 * own byte order. Text is trimmed by GetString and, when a single value is wanted, then split by
 * CDicomValueList.
 */
#include "data/DicomElement.h"

#include "data/DicomDataSet.h"

#include <cstring>

namespace {

// Copies the number as it lies in memory: on a little-endian machine the 16-bit value 0x0102
// becomes the bytes 02 01.
template <class T>
std::vector<uint8_t> BytesOf(T value) {
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

bool TrimsLeadingSpaces(DicomVrCode vr) {
    using namespace dicomvr;
    return vr == SH || vr == AE || vr == IS || vr == LO || vr == CS || vr == DS;
}

// PN, DA, TM, LT and ST lose only trailing spaces; the VRs that trim at the front trim at both
// ends.
bool TrimsTrailingSpaces(DicomVrCode vr) {
    using namespace dicomvr;
    return vr == PN || vr == DA || vr == TM || vr == LT || vr == ST || TrimsLeadingSpaces(vr);
}

}  // namespace

// For the text A\B the offsets are 0, 2 and 4, which makes two values. An empty text has the
// offsets 0 and 1 and so counts as one empty value, and a trailing backslash adds an empty last
// value.
CDicomValueList::CDicomValueList(std::string text) : m_text(std::move(text)) {
    size_t offset = 0;
    m_offsets.push_back(0);
    while (offset < m_text.size()) {
        size_t backslash = m_text.find('\\', offset);
        if (backslash == std::string::npos) break;
        offset = backslash + 1;
        m_offsets.push_back(offset);
    }
    // Acts as if one more backslash followed the text, so that Value can use the same length
    // formula for the last value.
    m_offsets.push_back(m_text.size() + 1);
}

std::string CDicomValueList::Value(size_t index) const {
    if (index >= Count()) return {};
    // The 1 taken off is the backslash: in A\B, value 1 starts at 2 and has 4 - 2 - 1 = 1
    // character.
    return m_text.substr(m_offsets[index], m_offsets[index + 1] - m_offsets[index] - 1);
}

CDicomElement::CDicomElement(DicomVrCode vr) : m_vr(vr) {}

CDicomElement::CDicomElement(DicomVrCode vr, uint32_t length, std::vector<uint8_t> value)
    : m_vr(vr) {
    SetValue(vr, length, std::move(value));
}

// Empty text leaves length 0 and no bytes. Odd text grows by one padding byte, which the length
// includes: a UI of "1.2" is stored as four bytes ending in 00.
CDicomElement::CDicomElement(DicomVrCode vr, std::string_view text) : m_vr(vr) {
    if (text.empty()) return;
    m_value.assign(text.begin(), text.end());
    if (m_value.size() % 2 != 0) {
        bool nullPadded = vr == dicomvr::OB || vr == dicomvr::UI || vr == dicomvr::UN;
        m_value.push_back(nullPadded ? 0x00 : ' ');
    }
    m_length = uint32_t(m_value.size());
}

// For items the length is a marker and not a byte count. An empty list gets length 0 but still
// creates m_items, so HasItems is true for it.
CDicomElement::CDicomElement(CDicomSequence items) : m_vr(dicomvr::SQ) {
    m_length = items.empty() ? 0 : kDicomUndefinedLength;
    m_items = std::make_unique<CDicomSequence>(std::move(items));
}

CDicomPtr<CDicomElement> CDicomElement::MakeUS(uint16_t value) {
    return std::make_shared<CDicomElement>(dicomvr::US, 2, BytesOf(value));
}
CDicomPtr<CDicomElement> CDicomElement::MakeSS(int16_t value) {
    return std::make_shared<CDicomElement>(dicomvr::SS, 2, BytesOf(value));
}
CDicomPtr<CDicomElement> CDicomElement::MakeUL(uint32_t value) {
    return std::make_shared<CDicomElement>(dicomvr::UL, 4, BytesOf(value));
}
CDicomPtr<CDicomElement> CDicomElement::MakeSL(int32_t value) {
    return std::make_shared<CDicomElement>(dicomvr::SL, 4, BytesOf(value));
}
CDicomPtr<CDicomElement> CDicomElement::MakeFL(float value) {
    return std::make_shared<CDicomElement>(dicomvr::FL, 4, BytesOf(value));
}
CDicomPtr<CDicomElement> CDicomElement::MakeFD(double value) {
    return std::make_shared<CDicomElement>(dicomvr::FD, 8, BytesOf(value));
}

// The length decides, not the vector: two bytes with length 4 are filled up with two zero bytes,
// and surplus bytes are cut off.
void CDicomElement::SetValue(DicomVrCode vr, uint32_t length, std::vector<uint8_t> value) {
    m_vr = vr;
    m_value = std::move(value);
    // The value always holds exactly the length it claims.
    m_value.resize(length);
    m_length = length;
    // Without this a former sequence would still report items, and ReadNumber would refuse the new
    // value.
    m_items.reset();
}

// Sets the undefined length even for an empty list, whereas the constructor gives an empty list
// length 0.
void CDicomElement::SetSequence(CDicomSequence items) {
    m_vr = dicomvr::SQ;
    m_length = kDicomUndefinedLength;
    m_value.clear();
    m_items = std::make_unique<CDicomSequence>(std::move(items));
}

// The whole number must lie within the value, otherwise out stays untouched. With 6 bytes and size
// 4, index 0 needs 4 bytes and succeeds, while index 1 needs 8 and fails. Copying bytes avoids any
// alignment demand on the vector's data.
bool CDicomElement::ReadNumber(void* out, size_t size, size_t index) const {
    if (m_items || (index + 1) * size > m_value.size()) return false;
    std::memcpy(out, m_value.data() + index * size, size);
    return true;
}

bool CDicomElement::GetUS(uint16_t& out, size_t index) const { return ReadNumber(&out, 2, index); }
bool CDicomElement::GetSS(int16_t& out, size_t index) const { return ReadNumber(&out, 2, index); }
bool CDicomElement::GetUL(uint32_t& out, size_t index) const { return ReadNumber(&out, 4, index); }
bool CDicomElement::GetSL(int32_t& out, size_t index) const { return ReadNumber(&out, 4, index); }
bool CDicomElement::GetFL(float& out, size_t index) const { return ReadNumber(&out, 4, index); }
bool CDicomElement::GetFD(double& out, size_t index) const { return ReadNumber(&out, 8, index); }

uint16_t CDicomElement::GetUS(size_t index) const { uint16_t v = 0; return GetUS(v, index) ? v : 0; }
int16_t CDicomElement::GetSS(size_t index) const { int16_t v = 0; return GetSS(v, index) ? v : 0; }
uint32_t CDicomElement::GetUL(size_t index) const { uint32_t v = 0; return GetUL(v, index) ? v : 0; }
int32_t CDicomElement::GetSL(size_t index) const { int32_t v = 0; return GetSL(v, index) ? v : 0; }
float CDicomElement::GetFL(size_t index) const { float v = 0; return GetFL(v, index) ? v : 0; }
double CDicomElement::GetFD(size_t index) const { double v = 0; return GetFD(v, index) ? v : 0; }

// The vr passed in chooses the trimming, not the element's own. UI loses trailing zero bytes but
// keeps spaces; a VR in neither list comes out unchanged. A value of nothing but padding becomes
// an empty string, as both loops stop where begin meets end.
void CDicomElement::GetString(std::string& out, DicomVrCode vr) const {
    size_t begin = 0;
    size_t end = m_value.size();
    if (TrimsLeadingSpaces(vr)) {
        while (begin < end && m_value[begin] == ' ') ++begin;
    }
    if (vr == dicomvr::UI) {
        while (end > begin && m_value[end - 1] == 0x00) --end;
    } else if (TrimsTrailingSpaces(vr)) {
        while (end > begin && m_value[end - 1] == ' ') --end;
    }
    out.assign(m_value.begin() + begin, m_value.begin() + end);
}

// Trimming happens before the split, so it affects only the ends of the whole text and leaves
// spaces beside an inner backslash in place.
void CDicomElement::GetStringValue(std::string& out, size_t index, DicomVrCode vr) const {
    std::string text;
    GetString(text, vr);
    out = CDicomValueList(std::move(text)).Value(index);
}
